#include "ini_settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace lumieno {

namespace {

const QString kProblemWrite = QStringLiteral("write");
const QString kProblemDamaged = QStringLiteral("damaged");

QSettings* openIni(const QString& path)
{
    // QSettings writes through QSaveFile: a new file is written beside the old
    // one and renamed over it, and only then (atomic sync is required by
    // default and must stay so).
    return new QSettings(path, QSettings::IniFormat);
}

// A free name for the copy of a damaged store: <file>.bad, then .bad.1 and on.
QString freeCopyName(const QString& path)
{
    QString candidate = path + QStringLiteral(".bad");
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".bad.%1").arg(n);
    return candidate;
}

} // namespace

IniSettingsStore::IniSettingsStore(QString configRoot) : m_root(std::move(configRoot)) {}

IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::defaultConfigRoot()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString IniSettingsStore::filePath(const QString& application) const
{
    return m_root + QLatin1Char('/') + application + QLatin1Char('/') + application +
           QStringLiteral(".ini");
}

QSettings& IniSettingsStore::open(const QString& application)
{
    auto found = m_files.find(application);
    if (found != m_files.end())
        return *found->second;

    const QString path = filePath(application);
    // Qt takes a lock file beside the store for every write. A process killed
    // right after creating it leaves it empty, naming no owner, and Qt then
    // holds every write back for half a minute before it calls the lock stale.
    const QFileInfo lock(path + QStringLiteral(".lock"));
    if (lock.isFile() && lock.size() == 0)
        QFile::remove(lock.filePath());
    std::unique_ptr<QSettings> settings(openIni(path));
    if (settings->status() == QSettings::FormatError && QFileInfo(path).isFile()) {
        // What could be parsed stays in use, but the next write would replace
        // the file, and with it whatever the parser did not understand; the
        // player's file is kept as it was first.
        const QString copy = freeCopyName(path);
        if (QFile::copy(path, copy))
            report(
                kProblemDamaged,
                QStringLiteral("設定ファイルが壊れていたため、元のファイルを写して残しました: %1")
                    .arg(copy));
        else
            report(
                kProblemDamaged,
                QStringLiteral("設定ファイルが壊れています。写しを残せませんでした: %1").arg(path));
        // QSettings keeps the first error it met, which would hide a later
        // failed write; a fresh object takes the parsed file from Qt's cache
        // and starts without it.
        settings.reset();
        settings.reset(openIni(path));
    }
    return *m_files.emplace(application, std::move(settings)).first->second;
}

QString IniSettingsStore::readSetting(const QString& application, const QString& section,
                                      const QString& key, const QString& defaultValue)
{
    const QVariant value = open(application).value(section + QLatin1Char('/') + key);
    if (!value.isValid())
        return defaultValue;
    // Qt reads an unquoted value with commas as a list; a hand-edited
    // "a, b" most likely meant the text it shows.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void IniSettingsStore::writeSetting(const QString& application, const QString& section,
                                    const QString& key, const QString& value)
{
    QSettings& settings = open(application);
    // Always a QString, so Qt quotes a value with commas instead of taking
    // it apart as a list.
    settings.setValue(section + QLatin1Char('/') + key, QVariant(value));
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        report(kProblemWrite,
               QStringLiteral("設定を保存できません。設定フォルダに書き込めません: %1")
                   .arg(QFileInfo(filePath(application)).absolutePath()));
}

void IniSettingsStore::report(const QString& kind, const QString& message)
{
    if (m_reported.contains(kind))
        return;
    m_reported.append(kind);
    if (m_onProblem)
        m_onProblem(message);
}

} // namespace lumieno
