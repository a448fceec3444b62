#pragma once

#include "settings_store.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QSettings;

namespace lumieno {

// The settings store as one INI file per application:
// <configRoot>/<application>/<application>.ini, each section an INI group.
// Every write reaches the disk at once and atomically (written to a temporary
// file that then replaces the store), so a crash never leaves it half-written.
//
// A store file that cannot be parsed is first copied aside (<file>.bad) so that
// nothing the player had is lost; a store that cannot be written is reported.
// Each kind of problem is reported once per store through the problem handler,
// in Japanese, for the player.
class IniSettingsStore : public SettingsStore
{
public:
    explicit IniSettingsStore(QString configRoot = defaultConfigRoot());
    ~IniSettingsStore() override;

    // $XDG_CONFIG_HOME, or ~/.config when it is unset or empty.
    static QString defaultConfigRoot();
    QString filePath(const QString& application) const;

    QString readSetting(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue) override;
    void writeSetting(const QString& application, const QString& section, const QString& key,
                      const QString& value) override;

    void setProblemHandler(std::function<void(const QString& message)> handler)
    {
        m_onProblem = std::move(handler);
    }

private:
    QSettings& open(const QString& application);
    void report(const QString& kind, const QString& message);

    QString m_root;
    std::map<QString, std::unique_ptr<QSettings>> m_files;
    std::function<void(const QString&)> m_onProblem;
    QStringList m_reported;
};

} // namespace lumieno
