#pragma once

#include "platform/store/settings_store.h"

#include <QString>
#include <map>

namespace lumieno {

// A settings store that never writes: what is written is kept for this run
// only, in memory, and read back from there; everything else is read from
// the store below it, if any, which is only ever read. The author's windows
// (lumieno --at) read the player's progress, name and settings through one
// and leave the player's store as it was; the page pictures of
// lumieno-check --pages play on one with nothing below it.
class SessionStore : public SettingsStore
{
public:
    explicit SessionStore(SettingsStore* readFrom = nullptr) : m_below(readFrom) {}

    QString readSetting(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue) override;
    void writeSetting(const QString& application, const QString& section, const QString& key,
                      const QString& value) override;

private:
    static QString address(const QString& application, const QString& section, const QString& key);

    SettingsStore* m_below;
    std::map<QString, QString> m_written;
};

} // namespace lumieno
