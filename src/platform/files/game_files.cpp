#include "game_files.h"

#include "native_path.h"
#include "platform/text/cp932.h"

#include <QHash>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

namespace lumieno {

namespace {

// The entries of at most this many folders, and at most this many entries in
// all, are kept; more, and all are let go. Two folders at the bound fit.
constexpr int kMaxFolders = 64;
constexpr qsizetype kMaxHeldEntries = 2 * qsizetype(kMaxFolderEntries);
// A folder whose entries changed less than this long before they were read
// (its time of modification tells) may change again within the same tick of
// the file system's clock, which would leave its stat as it was: its entries
// are then read anew at each lookup. Two seconds covers the coarsest clock
// (FAT's). Any later change to a folder read after that gives it a time of
// modification of its own, and its stat shows it.
constexpr qint64 kSettledNs = 2'000'000'000;

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// The element as Windows looks it up: trailing spaces and dots dropped.
QStringView trimmed(QStringView element)
{
    qsizetype end = element.size();
    while (end > 0 && (element[end - 1] == u' ' || element[end - 1] == u'.'))
        --end;
    return element.first(end);
}

// Names that Windows takes for one: each UTF-16 unit in its simple upper case.
QString caseKey(QStringView name)
{
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < name.size(); ++i)
        out[i] = name[i].toUpper();
    return key;
}

struct FolderStat
{
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FolderStat& other) const
    {
        return device == other.device && inode == other.inode &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FolderStat> statFolder(const QString& path)
{
    struct stat info = {};
    if (::stat(nativePath(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return FolderStat{info.st_dev, info.st_ino, info.st_mtim, info.st_ctim};
}

qint64 nanoseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// What a name on disk is compared as. A name that is not UTF-8 is read as
// code page 932, as the Windows that wrote it did; one that is not that
// either is compared as it is, and no name a game writes finds it.
QString readingOf(QByteArrayView onDisk, const QString& name)
{
    int invalid = 0;
    QString read = decodeCp932(onDisk, &invalid);
    return invalid == 0 ? read : name;
}

QString readingOf(const QString& name)
{
    return holdsForeignBytes(name) ? readingOf(nativePath(name), name) : name;
}

// A folder's entries by the case key of their reading; each list in code
// order. A folder of more entries than are looked through keeps none.
struct Listing
{
    FolderStat stat;
    bool settled = false;
    bool overfull = false;
    int count = 0; // entries kept
    QHash<QString, QStringList> byKey;

    // The entries that read as reading but for case.
    const QStringList* entries(QStringView reading) const
    {
        const auto found = byKey.constFind(caseKey(reading));
        return found == byKey.constEnd() ? nullptr : &found.value();
    }
};

int g_listings = 0;

QHash<QString, Listing>& cache()
{
    static QHash<QString, Listing> listings;
    return listings;
}

// The entries the listings in the cache keep.
qsizetype g_heldEntries = 0;

Listing readListing(const QString& path, const FolderStat& stat)
{
    ++g_listings;
    Listing listing;
    listing.stat = stat;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.settled = nanoseconds(now) - nanoseconds(stat.modified) >= kSettledNs;
    DIR* dir = ::opendir(nativePath(path).constData());
    if (!dir)
        return listing;
    int count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (++count > kMaxFolderEntries) {
            // Which of its names would be found by case would depend on
            // the order the system lists them in: none is.
            listing.overfull = true;
            listing.byKey.clear();
            break;
        }
        const QByteArrayView bytes(name);
        if (bytes.isValidUtf8()) {
            QString decoded = QString::fromUtf8(bytes);
            listing.byKey[caseKey(decoded)].append(std::move(decoded));
        } else {
            QString onDisk = pathFromNative(bytes);
            listing.byKey[caseKey(readingOf(bytes, onDisk))].append(std::move(onDisk));
        }
    }
    ::closedir(dir);
    listing.count = listing.overfull ? 0 : count;
    for (QStringList& names : listing.byKey) {
        if (names.size() > 1)
            std::sort(names.begin(), names.end());
    }
    return listing;
}

// The entries of a folder as it stands now (its stat), read anew only when
// it changed; nullptr when it is no folder. Valid until the next call.
const Listing* listingOf(const QString& path, const std::optional<FolderStat>& stat)
{
    QHash<QString, Listing>& listings = cache();
    auto found = listings.find(path);
    if (found != listings.end()) {
        if (stat && found->settled && found->stat == *stat)
            return &found.value();
        g_heldEntries -= found->count;
        listings.erase(found);
    }
    if (!stat)
        return nullptr;
    Listing read = readListing(path, *stat);
    if (listings.size() >= kMaxFolders || g_heldEntries + read.count > kMaxHeldEntries) {
        listings.clear();
        g_heldEntries = 0;
    }
    g_heldEntries += read.count;
    return &listings.insert(path, std::move(read)).value();
}

const Listing* listingOf(const QString& path)
{
    return listingOf(path, statFolder(path));
}

// The entry that an element names in a folder, or a null string: the entry
// named as written, else the one named so without its trailing spaces and
// dots, else one whose name on disk reads so, else the first that differs
// from that only in case.
QString pick(const Listing& listing, const QString& element)
{
    if (const QStringList* same = listing.entries(element); same && same->contains(element))
        return element;
    const QStringView plain = trimmed(element);
    const QStringList* alike = listing.entries(plain);
    if (!alike)
        return QString();
    for (const QString& name : *alike) {
        if (name == plain)
            return name;
    }
    for (const QString& name : *alike) {
        if (holdsForeignBytes(name) && readingOf(name) == plain)
            return name;
    }
    return alike->front();
}

QString joined(const QString& folder, const QStringList& elements)
{
    QString path = folder;
    for (const QString& element : elements) {
        path += u'/';
        path += element;
    }
    return path;
}

} // namespace

std::optional<QStringList> gameNameElements(const QString& name)
{
    if (!name.isEmpty() && isSeparator(name.front()))
        return std::nullopt;
    QStringList elements;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size()) {
            const QChar c = name[i];
            if (c == u':' || c.isNull())
                return std::nullopt;
            if (!isSeparator(c))
                continue;
        }
        const QStringView element = QStringView(name).sliced(start, i - start);
        start = i + 1;
        if (!trimmed(element).isEmpty())
            elements << element.toString();
        else if (element.contains(QLatin1String("..")))
            return std::nullopt;
        // An empty element, "." or blanks name the folder itself.
    }
    return elements;
}

GameFile findGameFile(const QString& folder, std::initializer_list<QString> parts)
{
    QStringList written;
    for (const QString& part : parts) {
        const std::optional<QStringList> elements = gameNameElements(part);
        if (!elements)
            return GameFile{QString(), QStringList(parts).join(u'/'), NameMatch::Outside, {}};
        written << *elements;
    }
    const QString plain = joined(folder, written);
    GameFile file{plain, written.join(u'/'), NameMatch::Missing, {}};
    struct stat info = {};
    if (::stat(nativePath(plain).constData(), &info) == 0) {
        file.match = NameMatch::Exact;
        return file;
    }
    // Folder by folder: a folder named as written is taken at once, and the
    // stat that finds it tells whether what was read of its entries still
    // holds; only a name that is not there as written is looked for among
    // its folder's entries.
    QStringList found;
    QString path = folder;
    // The stat of path, when the step before took it.
    std::optional<FolderStat> pathStat;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QString& element = written[i];
        std::optional<FolderStat> exact;
        if (i < written.size() - 1)
            exact = statFolder(path + u'/' + element);
        QString name = element;
        if (!exact) {
            const Listing* listing = pathStat ? listingOf(path, pathStat) : listingOf(path);
            if (listing && listing->overfull) {
                file.unlisted = i == 0 ? QStringLiteral(".") : found.join(u'/');
                return file;
            }
            name = listing ? pick(*listing, element) : QString();
            if (name.isNull())
                return file;
        }
        pathStat = exact;
        found << name;
        path += u'/';
        path += name;
    }
    file.path = path;
    file.relative = found.join(u'/');
    file.match = found == written ? NameMatch::Exact : NameMatch::Loose;
    return file;
}

QList<CaseTwin> caseTwins(const QString& folder, const QString& relative)
{
    QList<CaseTwin> twins;
    QString path = folder;
    QString below;
    for (const QString& element : relative.split(u'/', Qt::SkipEmptyParts)) {
        const Listing* listing = listingOf(path);
        if (!listing)
            break;
        const QString prefix = below.isEmpty() ? QString() : below + u'/';
        if (const QStringList* alike = listing->entries(readingOf(element))) {
            for (const QString& name : *alike) {
                if (name != element)
                    twins << CaseTwin{prefix + element, prefix + name};
            }
        }
        below = prefix + element;
        path += u'/';
        path += element;
    }
    return twins;
}

QString unlistedFolderText(const QString& folder)
{
    const QString named = folder == QLatin1String(".") ? QStringLiteral("ゲームフォルダ")
                                                       : folder + QStringLiteral(" フォルダ");
    return QStringLiteral("%1のファイルが多すぎます（%2 個まで）: その中の名前は、大文字と小文字"
                          "の違いも含めて書かれたとおりにしか見つかりません")
        .arg(named)
        .arg(kMaxFolderEntries);
}

int gameFolderListings()
{
    return g_listings;
}

} // namespace lumieno
