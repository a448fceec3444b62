#include "ini_settings_store.h"

#include "platform/files/program_folder.h"
#include "platform/files/regular_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno {

namespace {

const QString kNoun = QStringLiteral("設定ファイル");
const QString kCannotSave = QStringLiteral("設定を保存できません。");
// How many copies of damaged stores are looked through for a free name.
constexpr int kMaxCopies = 1000;

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

bool exists(const QString& path)
{
    struct stat info = {};
    return ::lstat(nativeName(path).constData(), &info) == 0;
}

// <file>.bad, then <file>.bad.1 and on.
QString copyName(const QString& path, int n)
{
    return n == 0 ? path + QStringLiteral(".bad") : path + QStringLiteral(".bad.%1").arg(n);
}

QString freeCopyName(const QString& path)
{
    for (int n = 0; n < kMaxCopies; ++n) {
        if (!exists(copyName(path, n)))
            return copyName(path, n);
    }
    return copyName(path, kMaxCopies);
}

// A file is read-only when its permission bits let nobody write it, which
// holds for root too, or when this user may not write it.
bool isReadOnly(const QString& path, const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::access(nativeName(path).constData(), W_OK) != 0;
}

// Writes the bytes to a new file, never over one that exists, and flushes
// them to the disk. Gives the name it took.
Result<QString> writeCopy(const QString& path, const QByteArray& bytes)
{
    for (int n = 0; n < kMaxCopies; ++n) {
        const QString name = copyName(path, n);
        const int fd = ::open(nativeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return failure(Failure::Reason::NotWritten, name);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t written =
                ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                break;
            done += written;
        }
        const bool ok = done == bytes.size() && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) {
            ::unlink(nativeName(name).constData());
            return failure(Failure::Reason::NotWritten, name);
        }
        return name;
    }
    return failure(Failure::Reason::NotWritten, copyName(path, kMaxCopies));
}

// Renames a file to a free copy name (the preferred one when it is still
// free), never over a file that exists. Gives the name it took.
Result<QString> moveAside(const QString& path, const QString& preferred)
{
    QStringList names{preferred};
    for (int n = 0; n < kMaxCopies; ++n)
        names.append(copyName(path, n));
    for (const QString& name : names) {
        if (::renameat2(AT_FDCWD, nativeName(path).constData(), AT_FDCWD,
                        nativeName(name).constData(), RENAME_NOREPLACE) == 0)
            return name;
        if (errno != EEXIST)
            break;
    }
    return failure(Failure::Reason::NotWritten, path);
}

// The file a write replaces: the store itself, or what its symbolic link
// names, so that the link stays.
QString writeTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// Makes a rename in the folder durable.
void syncFolder(const QString& folder)
{
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

IniSettingsStore::IniSettingsStore(QString configRoot, Access access, QString storeName)
    : m_root(std::move(configRoot)), m_access(access), m_storeName(std::move(storeName))
{
}

IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::defaultConfigRoot()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString IniSettingsStore::folderPath(const QString& application) const
{
    return m_root + QLatin1Char('/') + application;
}

QString IniSettingsStore::pathBeside(const QString& application, QStringView suffix) const
{
    return folderPath(application) + QLatin1Char('/') +
           (m_storeName.isEmpty() ? application : m_storeName) + suffix.toString();
}

QString IniSettingsStore::filePath(const QString& application) const
{
    return pathBeside(application, u".ini");
}

QString IniSettingsStore::storeNameForGame(const QString& application, const QString& gameFolder,
                                           const QString& programFolder)
{
    const QString game = canonicalFolder(gameFolder);
    if (game == canonicalFolder(programFolder))
        return application;

    QString name;
    int characters = 0;
    for (const char32_t c : QFileInfo(game).fileName().toUcs4()) {
        if (characters++ == kStoreNameCharacters)
            break;
        const bool shown = QChar::isPrint(c) && c != QChar::ReplacementCharacter;
        name += shown ? QString::fromUcs4(&c, 1) : QStringLiteral("_");
    }
    // Never a hidden file, never one named by blanks alone.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("game");
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(game), QCryptographicHash::Sha256);
    return name + QLatin1Char('-') + QString::fromLatin1(hash.first(4).toHex());
}

IniSettingsStore::StoreFile& IniSettingsStore::open(const QString& application)
{
    auto found = m_files.find(application);
    if (found != m_files.end())
        return found->second;
    StoreFile& file = m_files[application];
    file.path = filePath(application);
    load(file);
    return file;
}

void IniSettingsStore::load(StoreFile& file)
{
    const QString& path = file.path;
    const bool mayWrite = m_access == Access::ReadWrite;
    if (mayWrite) {
        // Earlier versions took a lock file beside the store for every
        // write; one killed right after creating it left it empty.
        const QFileInfo lock(path + QStringLiteral(".lock"));
        if (lock.isFile() && lock.size() == 0)
            QFile::remove(lock.filePath());
    }
    const auto keepAsItIs = [&](Problem kind, Failure::Reason reason, const QString& what) {
        file.keep = kind;
        file.keepFailure = failure(reason, kCannotSave + what);
        report(kind, file.keepFailure.message + QStringLiteral("\n設定も読み込みません。"));
    };

    struct stat info = {};
    if (::stat(nativeName(path).constData(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            keepAsItIs(Problem::Unreadable, Failure::Reason::Unreadable,
                       QStringLiteral("設定ファイルを読めません: ") + path);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        keepAsItIs(Problem::NotAFile, Failure::Reason::NotAFile,
                   QStringLiteral("設定ファイルが通常のファイルではありません（%1）: %2")
                       .arg(kindOfFile(info.st_mode), path));
        return;
    }

    const Result<QByteArray> bytes = readRegularFile(path, kNoun, kMaxFileBytes);
    if (!bytes && bytes.reason() == Failure::Reason::TooLarge) {
        const QString tooLarge =
            QStringLiteral("設定ファイルが大きすぎるため（%1 KiB まで）、読みませんでした: %2")
                .arg(kMaxFileBytes / 1024)
                .arg(path);
        if (!mayWrite) {
            report(Problem::Damaged, tooLarge);
            return;
        }
        // Set aside by rename, never copied: whatever its size, that costs
        // nothing and keeps the file as it was.
        file.setAsideAs = freeCopyName(writeTarget(path));
        report(Problem::Damaged,
               tooLarge + QStringLiteral("\n次に保存するとき、元のファイルを移して残します: ") +
                   file.setAsideAs);
        return;
    }
    if (!bytes) {
        keepAsItIs(bytes.reason() == Failure::Reason::NotAFile ? Problem::NotAFile
                                                               : Problem::Unreadable,
                   bytes.reason(), bytes.error());
        return;
    }

    IniText::Parsed parsed = IniText::parse(bytes.value());
    // What could be read stays in use.
    file.text = std::move(parsed.text);
    if (parsed.damage.ok())
        return;
    const QString damaged =
        QStringLiteral("設定ファイルが壊れていました: %1\n%2").arg(path, parsed.damage.error());
    if (!mayWrite) {
        report(Problem::Damaged, damaged);
        return;
    }
    // The next write would replace the file, and with it whatever could not
    // be read; the player's file is kept as it was first.
    if (const Result<QString> copy = writeCopy(path, bytes.value())) {
        report(Problem::Damaged,
               damaged + QStringLiteral("\n元のファイルを写して残しました: ") + copy.value());
        return;
    }
    file.keep = Problem::Damaged;
    file.keepFailure =
        failure(Failure::Reason::Damaged,
                kCannotSave + QStringLiteral("壊れた設定ファイルの写しを残せません: ") + path);
    report(Problem::Damaged, damaged + QLatin1Char('\n') + file.keepFailure.message);
}

QString IniSettingsStore::readSetting(const QString& application, const QString& section,
                                      const QString& key, const QString& defaultValue)
{
    return open(application).text.value(section, key).value_or(defaultValue);
}

SettingValues IniSettingsStore::readSection(const QString& application, const QString& section)
{
    const IniText& text = open(application).text;
    SettingValues values;
    const auto found = text.sections().find(section);
    if (found == text.sections().end())
        return values;
    for (const auto& [key, value] : found->second) {
        if (const std::optional<QString> shown = text.value(section, key))
            values.append({key, *shown});
    }
    return values;
}

void IniSettingsStore::writeSetting(const QString& application, const QString& section,
                                    const QString& key, const QString& value)
{
    // A failure has been told to the player already.
    (void)writeSettings(application, section, {{key, value}});
}

Status IniSettingsStore::writeSettings(const QString& application, const QString& section,
                                       const SettingValues& values)
{
    StoreFile& file = open(application);
    for (const auto& [key, value] : values)
        file.text.setValue(section, key, value);
    if (m_access == Access::ReadOnly)
        return {};
    return save(file);
}

Status IniSettingsStore::save(StoreFile& file)
{
    if (file.keep)
        return refuse(*file.keep, file.keepFailure.reason, file.keepFailure.message);

    const QString folder = QFileInfo(file.path).absolutePath();
    if (!QDir().mkpath(folder))
        return refuse(Problem::CannotSave, Failure::Reason::NotWritten,
                      kCannotSave + QStringLiteral("設定フォルダに書き込めません: ") + folder);
    const QString target = writeTarget(file.path);
    struct stat info = {};
    if (::stat(nativeName(target).constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return refuse(Problem::NotAFile, Failure::Reason::NotAFile,
                          kCannotSave +
                              QStringLiteral("設定ファイルが通常のファイルではありません（%1）: %2")
                                  .arg(kindOfFile(info.st_mode), file.path));
        if (isReadOnly(target, info))
            return refuse(Problem::CannotSave, Failure::Reason::NotWritten,
                          kCannotSave + QStringLiteral("設定ファイルが読み取り専用です: ") +
                              file.path);
        if (!file.setAsideAs.isEmpty()) {
            if (!moveAside(target, file.setAsideAs))
                return refuse(Problem::CannotSave, Failure::Reason::NotWritten,
                              kCannotSave +
                                  QStringLiteral("大きすぎる設定ファイルを移して残せません: ") +
                                  file.path);
            file.setAsideAs.clear();
        }
    }

    // Unbuffered: a write that fails fails here, and the commit with it; the
    // new file is then removed and the old one stays.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return refuse(Problem::CannotSave, Failure::Reason::NotWritten,
                      kCannotSave + QStringLiteral("設定フォルダに書き込めません: ") +
                          QFileInfo(target).absolutePath());
    const QByteArray bytes = file.text.toBytes();
    if (out.write(bytes) != bytes.size() || !out.commit())
        return refuse(Problem::CannotSave, Failure::Reason::NotWritten,
                      kCannotSave + QStringLiteral("設定ファイルを書き込めませんでした: ") +
                          file.path);
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

Status IniSettingsStore::refuse(Problem kind, Failure::Reason reason, const QString& message)
{
    report(kind, message);
    return failure(reason, message);
}

void IniSettingsStore::report(Problem kind, const QString& message)
{
    if (!m_reported.insert(kind).second)
        return;
    if (m_onProblem)
        m_onProblem(message);
}

} // namespace lumieno
