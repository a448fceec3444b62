#pragma once

#include "platform/store/settings_store.h"
#include "state/game_state.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace lumieno::testing {

// A settings store in memory, for the tests of what reads and writes the
// store: every value by its section and key, and every write in order. The
// program speaks to one application, which the store checks.
class MemoryStore : public SettingsStore
{
public:
    QString readSetting(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue) override
    {
        EXPECT_EQ(application, kApplication);
        const auto found = values.find({section, key});
        return found == values.end() ? defaultValue : found->second;
    }
    void writeSetting(const QString& application, const QString& section, const QString& key,
                      const QString& value) override
    {
        EXPECT_EQ(application, kApplication);
        values[{section, key}] = value;
        writes << section + QLatin1Char('/') + key + QLatin1Char('=') + value;
    }
    Status writeSettings(const QString& application, const QString& section,
                         const SettingValues& settings) override
    {
        QStringList keys;
        for (const auto& setting : settings)
            keys.append(setting.first);
        batches.append(keys.join(QLatin1Char(' ')));
        return SettingsStore::writeSettings(application, section, settings);
    }
    SettingValues readSection(const QString& application, const QString& section) override
    {
        EXPECT_EQ(application, kApplication);
        SettingValues found;
        for (const auto& [where, value] : values) {
            if (where.first == section)
                found.emplace_back(where.second, value);
        }
        return found;
    }

    // A value of the section "setting", where the game keeps its own.
    QString& setting(const QString& key) { return values[{kSection, key}]; }
    // The keys written, in order, whatever their section.
    QStringList writtenKeys() const
    {
        QStringList keys;
        for (const QString& write : writes)
            keys << write.section(QLatin1Char('/'), 1).section(QLatin1Char('='), 0, 0);
        return keys;
    }

    std::map<std::pair<QString, QString>, QString> values;
    // "section/key=value" for every write.
    QStringList writes;
    // The keys of every write of several at once, joined by a space.
    QStringList batches;
};

} // namespace lumieno::testing
