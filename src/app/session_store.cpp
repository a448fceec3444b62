/*
 * Lays a map of this run's writes over an optional store below. A read tries the map, then the
 * store below, then the caller's default; a write goes to the map alone.
 */
#include "session_store.h"

namespace lumieno {

QString SessionStore::address(const QString& application, const QString& section,
                              const QString& key)
{
    return application + QLatin1Char('/') + section + QLatin1Char('/') + key;
}

QString SessionStore::readSetting(const QString& application, const QString& section,
                                  const QString& key, const QString& defaultValue)
{
    const auto written = m_written.find(address(application, section, key));
    // A value written as empty still counts as found and hides the one below.
    if (written != m_written.end())
        return written->second;
    return m_below ? m_below->readSetting(application, section, key, defaultValue) : defaultValue;
}

void SessionStore::writeSetting(const QString& application, const QString& section,
                                const QString& key, const QString& value)
{
    m_written[address(application, section, key)] = value;
}

} // namespace lumieno
