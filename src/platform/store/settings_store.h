#pragma once

#include "platform/host/result.h"

#include <QList>
#include <QString>
#include <utility>

namespace lumieno {

// Keys of one section with their texts, in the order they are written.
using SettingValues = QList<std::pair<QString, QString>>;

// A per-user store of text values addressed by application, section and key.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The stored text, or defaultValue when the key is absent. Never writes.
    virtual QString readSetting(const QString& application, const QString& section,
                                const QString& key, const QString& defaultValue) = 0;
    virtual void writeSetting(const QString& application, const QString& section,
                              const QString& key, const QString& value) = 0;
    // Every key of a section that holds a text, with the text, in the order
    // of the keys: for a section whose keys the reader chooses. Never
    // writes. This default lists none, for stores that cannot list.
    virtual SettingValues readSection(const QString& application, const QString& section)
    {
        (void)application;
        (void)section;
        return {};
    }
    // Writes several keys of one section as one write: whatever befalls the
    // program meanwhile, the store then holds all of the new texts or none of
    // them. This default writes them one by one, for stores held in memory.
    virtual Status writeSettings(const QString& application, const QString& section,
                                 const SettingValues& values)
    {
        for (const auto& [key, value] : values)
            writeSetting(application, section, key, value);
        return {};
    }
};

} // namespace lumieno
