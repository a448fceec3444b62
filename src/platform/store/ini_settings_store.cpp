/*
 * Keeps the settings of each application in an INI file under the config root, loaded on first use
 * and answered from memory afterwards. Reads and writes both go through open; a write changes the
 * text in memory and then, with write access, save replaces the whole file. What load finds
 * decides what save may do: a file that could not be read, or whose damaged original could not be
 * copied, blocks saving, and one that is too large is moved aside first. A kind of problem is
 * reported once, while each refused save still returns its failure.
 */
#include "ini_settings_store.h"

#include "platform/files/file_folder.h"
#include "platform/files/native_path.h"
#include "platform/files/program_folder.h"
#include "platform/files/regular_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno {

namespace {

const QString kNoun = QStringLiteral("設定ファイル");
const QString kCannotSave = QStringLiteral("設定を保存できません。");
// A store the program makes is the reader's alone, as the record beside it.
constexpr mode_t kNewStoreMode = 0600;

// A file is read-only when its permission bits let nobody write it, which
// holds for root too, or when this user may not write it.
bool isReadOnly(const QString& path, const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::access(nativePath(path).constData(), W_OK) != 0;
}

// The file a write replaces: the store itself, or what its symbolic link
// names, so that the link stays.
QString writeTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    // The canonical path is empty when the link names a file that is not there; the link's own
    // target is then used, so that a save creates the file it names.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

} // namespace

IniSettingsStore::IniSettingsStore(QString configRoot, Access access, QString storeName)
    : m_root(std::move(configRoot)), m_access(access), m_storeName(std::move(storeName))
{
}

IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::defaultConfigRoot()
{
    // A relative XDG_CONFIG_HOME is passed over, as the XDG base directory specification asks; the
    // store would otherwise move with the current directory.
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
    // With the application "app" and no store name, ".ini" gives app/app.ini under the root; with
    // the store name "tale" it gives app/tale.ini.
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
    // Both folders are compared in canonical form, so that a link to the program's folder counts
    // as that folder. A game there uses the application's own store name.
    if (game == canonicalFolder(programFolder))
        return application;

    QString name;
    int characters = 0;
    // A folder whose name is not UTF-8 is named as it reads in code page 932;
    // the hash is of the path's very bytes.
    for (const char32_t c : readablePath(game.section(QLatin1Char('/'), -1)).toUcs4()) {
        // Characters are counted as code points, so the cut cannot split a surrogate pair. The
        // count comes before the leading dots and spaces are removed, so the name may end up
        // shorter than the limit.
        if (characters++ == kStoreNameCharacters)
            break;
        const bool shown = QChar::isPrint(c) && c != QChar::ReplacementCharacter;
        // Characters that do not print become "_": "..a", a tab and "b" turn into "..a_b" here,
        // and into "a_b" once the dots are gone.
        name += shown ? QString::fromUcs4(&c, 1) : QStringLiteral("_");
    }
    // Never a hidden file, never one named by blanks alone.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("game");
    // Folders of the same name in different places are told apart by the first 4 bytes of the
    // hash, added as 8 hex digits. Moving or renaming the game's folder therefore gives it another
    // store.
    const QByteArray hash = QCryptographicHash::hash(nativePath(game), QCryptographicHash::Sha256);
    return name + QLatin1Char('-') + QString::fromLatin1(hash.first(4).toHex());
}

IniSettingsStore::StoreFile& IniSettingsStore::open(const QString& application)
{
    auto found = m_files.find(application);
    if (found != m_files.end())
        return found->second;
    // The entry is made before loading, so a file that fails to load is not tried again and later
    // changes on disk are not seen.
    StoreFile& file = m_files[application];
    file.path = filePath(application);
    load(file);
    return file;
}

void IniSettingsStore::load(StoreFile& file)
{
    const QString& path = file.path;
    // Without write access nothing on disk is touched: no clearing up here, no copy of a damaged
    // file below.
    const bool mayWrite = m_access == Access::ReadWrite;
    if (mayWrite) {
        // Earlier versions took a lock file beside the store for every
        // write; one killed right after creating it left it empty.
        const QFileInfo lock(path + QStringLiteral(".lock"));
        if (lock.isFile() && lock.size() == 0)
            QFile::remove(lock.filePath());
        // One player writes a store at a time (SingleInstance): what stands
        // beside it of a write cut short was left by a player killed in it.
        const QFileInfo target(writeTarget(path));
        if (const Result<FileFolder> folder = FileFolder::openExisting(target.absolutePath()))
            folder->removeLeftParts(target.fileName());
    }
    // For a file that must not be replaced: its text stays empty, so reads give their defaults,
    // and save refuses with the failure kept here.
    const auto keepAsItIs = [&](Problem kind, Failure::Reason reason, const QString& what) {
        file.keep = kind;
        file.keepFailure = failure(reason, kCannotSave + what);
        report(kind, file.keepFailure.message + QStringLiteral("\n設定も読み込みません。"));
    };

    struct stat info = {};
    if (::stat(nativePath(path).constData(), &info) != 0) {
        // A missing file, or a path that cannot lead to one, only means that nothing has been
        // saved yet. Any other error may hide an existing file, so saving is blocked.
        if (errno != ENOENT && errno != ENOTDIR)
            keepAsItIs(Problem::Unreadable, Failure::Reason::Unreadable,
                       QStringLiteral("設定ファイルを読めません: ") + path);
        return;
    }
    // Looked at before reading, so that the message can say what kind of file stands there.
    if (!S_ISREG(info.st_mode)) {
        keepAsItIs(Problem::NotAFile, Failure::Reason::NotAFile,
                   QStringLiteral("設定ファイルが通常のファイルではありません（%1）: %2")
                       .arg(kindOfFile(info.st_mode), path));
        return;
    }

    const Result<QByteArray> bytes = readRegularFile(path, kNoun, kMaxFileBytes);
    // Taken apart from the other read failures because it does not block saving: the file is moved
    // away at the next save instead.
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
        const QFileInfo target(writeTarget(path));
        const Result<FileFolder> folder = FileFolder::openExisting(target.absolutePath());
        // Only the name is chosen now, so that the message can give it; the move itself waits for
        // save. As the text stays empty, the file written then holds only what has been set in
        // this run.
        file.setAsideAs = folder ? folder->filePath(folder->freeAsideName(target.fileName()))
                                 : target.filePath() + QStringLiteral(".bad");
        report(Problem::Damaged,
               tooLarge + QStringLiteral("\n次に保存するとき、元のファイルを移して残します: ") +
                   file.setAsideAs);
        return;
    }
    if (!bytes) {
        // What stands at the path may have changed since the stat above, so this read can still
        // find something other than a regular file.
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
    const QFileInfo damagedFile(path);
    const Result<FileFolder> folder = FileFolder::openExisting(damagedFile.absolutePath());
    // The copy is made from the bytes just parsed, not from a second read, so it holds the very
    // contents the damage was found in. Once it exists, saving is allowed.
    if (const Result<QString> copy = folder
                                         ? folder->copyAside(damagedFile.fileName(), bytes.value())
                                         : Result<QString>(folder.failure())) {
        report(Problem::Damaged, damaged + QStringLiteral("\n元のファイルを写して残しました: ") +
                                     folder->filePath(copy.value()));
        return;
    }
    // With no copy the damaged file is the only one, so saving is blocked; the values that could
    // be read are still served.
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
        // The keys come from the section, but each value is asked for through value, so that it
        // reads the same here as in readSetting.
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
    // Memory is changed before anything can fail, so a new value holds for this run even when the
    // save is refused or the store is read-only. Read-only access counts as success.
    for (const auto& [key, value] : values)
        file.text.setValue(section, key, value);
    if (m_access == Access::ReadOnly)
        return {};
    return save(file);
}

Status IniSettingsStore::save(StoreFile& file)
{
    // The failure found while loading is returned for every save, though report tells the player
    // of its kind only once.
    if (file.keep)
        return refuse(*file.keep, file.keepFailure.reason, file.keepFailure.message);

    const auto cannotWriteIn = [this](const QString& folder, const QString& why) {
        return refuse(
            Problem::CannotSave, Failure::Reason::NotWritten,
            kCannotSave +
                QStringLiteral("設定フォルダに書き込めません%1: %2")
                    .arg(why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why), folder));
    };
    // The store's own folder is made; a link's target is written where it is.
    const QString ownFolder = QFileInfo(file.path).absolutePath();
    const QFileInfo target(writeTarget(file.path));
    Result<FileFolder> folder = FileFolder::open(ownFolder);
    if (!folder)
        return cannotWriteIn(ownFolder, QString());
    // They differ when the store is a link into another folder. That folder must already exist; it
    // is not made here.
    if (target.absolutePath() != folder->path()) {
        folder = FileFolder::openExisting(target.absolutePath());
        if (!folder)
            return cannotWriteIn(target.absolutePath(), folder.error());
    }

    // Stays empty for a new file and for one moved aside, which then get kNewStoreMode.
    std::optional<mode_t> keptMode;
    struct stat info = {};
    // Asked again at each save, since the file may have changed after it was loaded. When nothing
    // is found, the write makes a new file.
    if (::stat(nativePath(target.filePath()).constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return refuse(Problem::NotAFile, Failure::Reason::NotAFile,
                          kCannotSave +
                              QStringLiteral("設定ファイルが通常のファイルではありません（%1）: %2")
                                  .arg(kindOfFile(info.st_mode), file.path));
        // Replacing a file does not need write permission on the file itself, so a read-only store
        // has to be refused here.
        if (isReadOnly(target.filePath(), info))
            return refuse(Problem::CannotSave, Failure::Reason::NotWritten,
                          kCannotSave + QStringLiteral("設定ファイルが読み取り専用です: ") +
                              file.path);
        if (!file.setAsideAs.isEmpty()) {
            // The move has to come before the replacement, which would otherwise take the place of
            // the only original. The name is cleared only after the move has worked, so a failed
            // one is tried again at the next save.
            if (!folder->setAside(target.fileName(), QFileInfo(file.setAsideAs).fileName()))
                return refuse(Problem::CannotSave, Failure::Reason::NotWritten,
                              kCannotSave +
                                  QStringLiteral("大きすぎる設定ファイルを移して残せません: ") +
                                  file.path);
            file.setAsideAs.clear();
        } else {
            // The reader's own choice of who may read it stays.
            keptMode = info.st_mode & 07777;
        }
    }

    Result<FileFolder::Replacement> out = folder->replace(target.fileName(), kNewStoreMode);
    if (!out)
        return cannotWriteIn(folder->path(), out.error());
    // A store with mode 0640 keeps 0640. Each step runs only if the one before it worked, and
    // commit comes last, so a failed write does not reach the point of replacing the old file.
    Status written = keptMode ? out->keepMode(*keptMode) : Status();
    if (written)
        written = out->write(file.text.toBytes());
    if (written)
        written = out->commit();
    if (!written)
        return refuse(Problem::CannotSave, Failure::Reason::NotWritten,
                      kCannotSave + QStringLiteral("設定ファイルを書き込めませんでした（%1）: %2")
                                        .arg(written.error(), file.path));
    return {};
}

Status IniSettingsStore::refuse(Problem kind, Failure::Reason reason, const QString& message)
{
    report(kind, message);
    return failure(reason, message);
}

void IniSettingsStore::report(Problem kind, const QString& message)
{
    // The kind alone decides: a second problem of the same kind is not told, even with another
    // message or for another application. It counts as told even when no handler is set.
    if (!m_reported.insert(kind).second)
        return;
    if (m_onProblem)
        m_onProblem(message);
}

} // namespace lumieno
