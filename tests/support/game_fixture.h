#pragma once

#include "platform/host/sim_host.h"
#include "platform/store/ini_settings_store.h"
#include "state/game_state.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace lumieno::testing {

// A game of the test's own: a temporary game folder (dat/, img/, snd/), a
// temporary settings store, a simulated host and the game state.
class GameFixture
{
public:
    GameFixture();
    ~GameFixture();

    QString folder() const { return m_gameDir.path(); }
    SimHost& host() { return m_host; }
    IniSettingsStore& store() { return *m_store; }
    GameState& state() { return m_state; }

    // Writes dat/pNN as the player reads it: code page 932 with CR LF.
    void writeScenario(int chapter, const QStringList& lines);
    // Writes raw bytes to a file below the game folder ("dat/p00", "img/back01").
    void writeFile(const QString& relativePath, const QByteArray& bytes);
    // Writes a lossless picture (PNG) under img/ with no extension.
    void writePicture(const QString& name, const QImage& image);
    void writePicture(const QString& name, QSize size, QColor colour);
    // A short silent WAV clip of the given length under snd/.
    void writeSound(const QString& name, int durationMs);

    QString stored(const QString& key);
    void store(const QString& key, const QString& value);

private:
    QTemporaryDir m_gameDir;
    QTemporaryDir m_configDir;
    SimHost m_host;
    std::unique_ptr<IniSettingsStore> m_store;
    GameState m_state;
};

} // namespace lumieno::testing
