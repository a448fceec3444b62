#pragma once

#include "platform/host/sim_host.h"
#include "platform/store/ini_settings_store.h"
#include "screens/windows/screen_context.h"
#include "state/game_state.h"

#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class QWidget;

namespace lumieno::testing {

// The settings store of a test: the real INI store in a temporary folder,
// with a log of every write that reaches it.
class RecordingStore : public SettingsStore
{
public:
    explicit RecordingStore(const QString& root) : m_store(root) {}

    QString readSetting(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue) override
    {
        return m_store.readSetting(application, section, key, defaultValue);
    }
    void writeSetting(const QString& application, const QString& section, const QString& key,
                      const QString& value) override
    {
        m_writes << key + QLatin1Char('=') + value;
        m_store.writeSetting(application, section, key, value);
    }
    Status writeSettings(const QString& application, const QString& section,
                         const SettingValues& values) override
    {
        for (const auto& [key, value] : values)
            m_writes << key + QLatin1Char('=') + value;
        return m_store.writeSettings(application, section, values);
    }

    // "Key=value" for every write, in order.
    const QStringList& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

private:
    IniSettingsStore m_store;
    QStringList m_writes;
};

// A simulated host, a temporary settings store and the game state, with the
// windows' context wired to them. Every test must leave no window open behind it.
class ScreenTest : public ::testing::Test
{
protected:
    ScreenTest();
    void TearDown() override;

    // Writes a value of the game's section as the program would.
    void store(const QString& key, const QString& value);
    // What a fresh store on the same folder reads: what reached the disk.
    QString storedOnDisk(const QString& key);

    QTemporaryDir m_configDir;
    SimHost m_host;
    RecordingStore m_store;
    GameState m_state;
    ScreenContext m_context;
};

// The player's hands. A click is a press and a release at the point (the
// middle of the widget unless given); a pointer movement goes to the widget
// under the point, as the window system would send it.
void click(QWidget& widget);
void click(QWidget& widget, QPoint at);
void movePointer(QWidget& window, QPoint at);

} // namespace lumieno::testing
