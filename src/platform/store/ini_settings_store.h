#pragma once

#include "ini_text.h"
#include "settings_store.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace lumieno {

// The settings store as one INI file per application:
// <configRoot>/<application>/<application>.ini, each section an INI section,
// in the format Qt's QSettings reads and writes (see IniText). A store may
// have a name of its own (one for each game, see storeNameForGame): its file
// is then <configRoot>/<application>/<name>.ini, and every file that belongs
// to it lies beside it under the same name (pathBeside).
//
// The file is read once, at the first use of its application, and only if it
// is a regular file (a symbolic link is followed): a named pipe, a folder or a
// device in its place is never opened, never read and never replaced. Every
// write replaces the whole file atomically through FileFolder (a new file
// written beside it, flushed to the disk, renamed over it), so a crash never
// leaves it half-written, and what a player killed in a write left beside it
// is removed at the first read; a store that is a symbolic link stays one,
// its target being rewritten. A store the program makes is the reader's
// alone (mode 0600, as the record and the lock beside it); one that is there
// keeps the mode its reader gave it. What was written is kept in memory even
// when it could not be saved, so the game plays on with it; a write the
// system refuses is told with the system's reason ("No space left on
// device").
//
// It is no QSettings, though it reads and writes QSettings' format (IniText):
// QSettings opens its file blocking and reads it whole, so a named pipe at
// the store's name would hold the player for good, and it neither bounds what
// it reads nor says where a file is damaged.
//
// A store that is damaged (not UTF-8 text, a NUL byte, a line that does not
// parse) is first copied aside (<file>.bad, then .bad.1 and on) so that
// nothing the player had is lost; one larger than kMaxFileBytes is not read
// and is moved aside by rename when the store is first written. Each kind of
// problem is reported once per store through the problem handler, in
// Japanese, for the player, naming the file.
class IniSettingsStore : public SettingsStore
{
public:
    enum class Access
    {
        ReadWrite,
        // Reads the store as it is and never changes anything on disk: no copy
        // aside, no write; what is written is only kept in memory. For tools
        // that look at a player's settings (the scenario checker).
        ReadOnly,
    };

    // The largest store file that is read. The game's own store is about
    // 150 bytes (six short keys, a name of at most 16 characters); 64 KiB
    // leaves room for any hand-edited store while keeping the read, and the
    // copy of a damaged store, small and quick.
    static constexpr qint64 kMaxFileBytes = 64 * 1024;

    // storeName: the name of the store's file without ".ini"; the
    // application's own name when empty.
    explicit IniSettingsStore(QString configRoot = defaultConfigRoot(),
                              Access access = Access::ReadWrite, QString storeName = QString());
    ~IniSettingsStore() override;

    // $XDG_CONFIG_HOME, or ~/.config when it is unset or empty.
    static QString defaultConfigRoot();

    // The name of the store of the game in gameFolder: for the game beside
    // the program, the application's own name, so that its store stays the
    // file it has always been (lumieno.ini); for a game folder anywhere else,
    // the folder's own name and a short hash of its canonical path
    // ("mygame-1a2b3c4d"), so that a person can tell whose file it is and two
    // copies of a game never share one. A folder's name that is not UTF-8 is
    // taken as it reads in code page 932 ("ゲーム-…"), its hash from the
    // path's bytes as they are. The folder's name is kept to
    // kStoreNameCharacters, each character that is no printable one of a file
    // name made "_".
    static QString storeNameForGame(const QString& application, const QString& gameFolder,
                                    const QString& programFolder);
    static constexpr int kStoreNameCharacters = 32;

    QString folderPath(const QString& application) const;
    // <folder>/<store name><suffix>: the store's own file (".ini") and each
    // file that belongs beside it, named after it: the one player's lock and
    // socket (".lock", ".socket") and whatever else is kept for that game.
    QString pathBeside(const QString& application, QStringView suffix) const;
    QString filePath(const QString& application) const;

    QString readSetting(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue) override;
    void writeSetting(const QString& application, const QString& section, const QString& key,
                      const QString& value) override;
    SettingValues readSection(const QString& application, const QString& section) override;
    Status writeSettings(const QString& application, const QString& section,
                         const SettingValues& values) override;

    void setProblemHandler(std::function<void(const QString& message)> handler)
    {
        m_onProblem = std::move(handler);
    }

private:
    // What the player is told about, once per kind.
    enum class Problem
    {
        Damaged,
        NotAFile,
        Unreadable,
        CannotSave,
    };

    struct StoreFile
    {
        QString path;
        IniText text;
        // Why the file on disk must be left as it is, told to the player once.
        std::optional<Problem> keep;
        Failure keepFailure;
        // An oversized store is moved to this name before the first write.
        QString setAsideAs;
    };

    StoreFile& open(const QString& application);
    void load(StoreFile& file);
    Status save(StoreFile& file);
    Status refuse(Problem kind, Failure::Reason reason, const QString& message);
    void report(Problem kind, const QString& message);

    QString m_root;
    Access m_access;
    QString m_storeName;
    std::map<QString, StoreFile> m_files;
    std::function<void(const QString&)> m_onProblem;
    std::set<Problem> m_reported;
};

} // namespace lumieno
