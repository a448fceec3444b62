#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

namespace lumieno {

// Games for this player were made on Windows, where a name finds a file
// whatever the case of its letters and whatever trailing spaces and dots
// each of its elements carries. A game folder copied from there keeps the
// names its author gave the files ("IMG/BACK01", "Snd/Door.wav"), while the
// scenarios name them as they please ("door.wav ", "se\door.wav"). Every
// name the program looks up below a game folder is found the way Windows
// finds it:
//
// - "\" and "/" separate folders alike; empty elements and "." are left out.
// - The name as written is tried first, with a single stat.
// - Failing that, each element in turn is looked for in its folder's entries:
//   the element as written, then with its trailing spaces and dots dropped,
//   then an entry that differs from that only in case. Case is compared as
//   Windows compares it, each UTF-16 unit through its simple upper case: all
//   of Unicode's letters, full-width ones included, but no letter that
//   becomes two ("ß" is not "SS"). Where several entries differ only in case,
//   the first in code order is taken.
// - An entry whose name on disk is not UTF-8 is compared as its bytes read in
//   code page 932: a game unzipped from a Japanese Windows without its names
//   converted keeps them so, and "ドア.wav" finds "\x83\x68\x83\x41.wav". An
//   entry named as written wins over it. Its path carries those bytes as
//   native_path.h tells.
// - A folder of more than kMaxFolderEntries entries is not looked through at
//   all: its names are found only as written, the same whatever order the
//   system lists them in, and the lookup says so (GameFile::unlisted).
//
// A folder's entries are read at most once while the folder stays as it was
// (one stat of the folder tells), so a burst of lookups reads each folder
// once and a rename, one of case alone too, is seen at the next lookup. The
// cache belongs to the one thread that looks names up.
// How many entries of a folder are looked through for a name not found as
// written. A game folder holds a few hundred; the entries of this many take
// 27 MB and 70 ms to read (README, "Benchmarks"), twice as many twice that.
constexpr int kMaxFolderEntries = 100'000;

enum class NameMatch
{
    Exact, // every element as written
    // some element only by its case, without its trailing spaces and dots, or
    // by its name on disk read as code page 932
    Loose,
    Missing, // nothing matches
    Outside, // the name leaves the folder it is looked up in; nothing is looked up
};

struct GameFile
{
    // What to open: the file or folder found; when nothing matches, the name
    // as written below the folder (the messages name it as the game does).
    // Empty for a name that leaves the folder.
    QString path;
    // The name found below the folder, its elements joined by "/"
    // ("snd/se/DOOR.WAV"); the name as written when nothing matches.
    QString relative;
    NameMatch match = NameMatch::Missing;
    // Where nothing matches because a folder on the way has more entries than
    // are looked through: that folder, below the game folder ("snd"; "." for
    // the game folder itself), whose names are found only as written.
    QString unlisted;

    bool found() const { return match == NameMatch::Exact || match == NameMatch::Loose; }
};

// What the player is told of a folder whose names are found only as written
// (GameFile::unlisted), in Japanese: "snd フォルダのファイルが多すぎます…".
QString unlistedFolderText(const QString& folder);

// The elements of a name written in a game. Nothing when the name would leave
// the folder it names a file in: an absolute path, a drive letter (any ":"),
// an element of dots alone (".." and beyond) or a NUL. A name of no element at
// all gives an empty list.
std::optional<QStringList> gameNameElements(const QString& name);

// Finds a name below a game folder, given in parts as the game writes them:
// findGameFile(folder, {"snd", "se\\door.wav"}). The folder itself is taken
// as it is.
GameFile findGameFile(const QString& folder, std::initializer_list<QString> parts);

// Two entries of one folder that differ only in case, where the first was
// found for a name: both as names below the game folder ("snd/door.wav" and
// "snd/DOOR.WAV"). Windows holds only one of them.
struct CaseTwin
{
    QString found;
    QString twin;
};
// The twins of every element of a name found by findGameFile (its relative).
QList<CaseTwin> caseTwins(const QString& folder, const QString& relative);

// How many times a folder's entries have been read in this process: for the
// benchmark and the tests of the cache.
int gameFolderListings();

} // namespace lumieno
