/*
 * Stores each bookmark as a mark file and a picture file, and holds in memory what it has read.
 * Reading and keeping both go through load, which settles a slot's state once, failures included;
 * later changes on disk are not noticed. keep relies on that state to refuse a slot whose file
 * must not be replaced. The check inside the mark ties the two files together, so a picture left
 * from another bookmark is not shown. Slots are changed without a lock, so calls must not overlap.
 */
#include "bookmark_shelf.h"

#include "platform/files/atomic_file.h"
#include "platform/files/file_folder.h"
#include "platform/files/regular_file.h"
#include "sealed_bytes.h"

namespace lumieno {

namespace {

const QString kMarkSuffix = QStringLiteral(".mark");
const QString kPictureSuffix = QStringLiteral(".png");

// The reason becomes NotWritten whatever went wrong; the cause survives in the message and the
// detail.
Failure cannotKeep(const Failure& why, const QString& path)
{
    return failure(
        Failure::Reason::NotWritten,
        QStringLiteral("%1を保存できません（%2）: %3").arg(BookmarkShelf::kNoun, why.message, path),
        why.detail);
}

// A replacement of the file written whole, not yet in place.
Result<FileFolder::Replacement> written(const FileFolder& folder, const QString& name,
                                        const QByteArray& bytes)
{
    // Mode 0600 lets only the file's owner read and write it. Putting the file in place is left to
    // the caller's commit.
    Result<FileFolder::Replacement> file = folder.replace(name, 0600);
    if (!file)
        return file.failure();
    if (const Status done = file->write(bytes); !done)
        return done.failure();
    return file;
}

} // namespace

BookmarkShelf::BookmarkShelf(QString folder) : m_folder(std::move(folder)) {}

QString BookmarkShelf::slotName(int slot)
{
    return slot == kQuickSlot ? QStringLiteral("quick")
                              : QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0'));
}

QString BookmarkShelf::slotTitle(int slot)
{
    return slot == kQuickSlot ? QStringLiteral("クイックしおり")
                              : QStringLiteral("しおり %1").arg(slot);
}

QString BookmarkShelf::markPath(int slot) const
{
    return m_folder + QLatin1Char('/') + slotName(slot) + kMarkSuffix;
}

QString BookmarkShelf::picturePath(int slot) const
{
    return m_folder + QLatin1Char('/') + slotName(slot) + kPictureSuffix;
}

std::optional<Bookmark> BookmarkShelf::at(int slot)
{
    if (!isSlot(slot))
        return std::nullopt;
    return load(slot).bookmark;
}

QByteArray BookmarkShelf::pictureOf(int slot)
{
    if (!isSlot(slot))
        return {};
    return load(slot).picture;
}

BookmarkShelf::Slot& BookmarkShelf::load(int slot)
{
    // The index is not checked here: callers test isSlot first.
    Slot& kept = m_slots[static_cast<size_t>(slot)];
    if (kept.loaded)
        return kept;
    // Set before anything is read, so that each way out below is final and a problem is not told
    // again at the next call.
    kept.loaded = true;
    const QString mark = markPath(slot);
    const QString title = slotTitle(slot);
    // A write cut short by a kill left its parts; the files themselves are
    // the last writes that were whole.
    removeLeftParts(mark);
    removeLeftParts(picturePath(slot));
    const Result<QByteArray> bytes = readRegularFile(mark, title, kMaxBookmarkBytes);
    if (!bytes) {
        // A missing file is an ordinary empty slot and is not told. One too large goes on to be
        // set aside like a damaged one. Other failures close the slot to writing as well.
        switch (bytes.reason()) {
        case Failure::Reason::Missing:
            return kept;
        case Failure::Reason::TooLarge:
            break;
        default:
            // Not ours to read or to replace.
            kept.keptOff = true;
            kept.keptOffReason = bytes.error();
            tell(bytes.error() + QStringLiteral("\nこのしおりは使いません。"));
            return kept;
        }
    }
    // A file that was too large has no bytes to decode, so its failure is made here and shares the
    // path for damaged files.
    const Result<Bookmark> decoded =
        bytes
            ? decodeBookmark(bytes.value())
            : Result<Bookmark>(failure(Failure::Reason::TooLarge, QStringLiteral("大きすぎます")));
    if (decoded) {
        kept.bookmark = decoded.value();
        const Result<QByteArray> picture =
            readRegularFile(picturePath(slot), title, kMaxPictureBytes);
        // A picture that is missing, unreadable or does not match is dropped without a message;
        // the bookmark stands without it.
        if (picture && !kept.bookmark->picture.isEmpty() &&
            checkOf(picture.value()) == kept.bookmark->picture)
            kept.picture = picture.value();
        return kept;
    }
    // The file is kept as it was, under another name; the slot is empty.
    const Result<QString> aside = setFileAside(mark);
    // The damaged file still stands at its name, and a later keep would overwrite it, so the slot
    // is closed.
    if (!aside) {
        kept.keptOff = true;
        kept.keptOffReason = aside.error();
    }
    tell(QStringLiteral("%1が壊れていたため、使いません（%2）: %3\n")
             .arg(title, decoded.error(), mark) +
         (aside ? QStringLiteral("元のファイルは %1 に移しました。").arg(aside.value())
                : QStringLiteral("元のファイルを移せないため、このしおりには保存しません。")));
    return kept;
}

Status BookmarkShelf::keep(int slot, Bookmark bookmark, const QByteArray& picture)
{
    if (!isSlot(slot))
        return failure(Failure::Reason::Invalid, QStringLiteral("しおりの番号が正しくありません"));
    // Loaded even though it is about to be replaced: this sets a damaged file aside first and
    // finds out whether the slot may be written.
    Slot& kept = load(slot);
    if (kept.keptOff)
        return cannotKeep(failure(Failure::Reason::NotWritten, kept.keptOffReason), markPath(slot));
    // Replaces whatever check the caller passed; it has to be in place before the bookmark is
    // validated and encoded.
    bookmark.picture = picture.isEmpty() ? QByteArray() : checkOf(picture);
    if (!bookmark.isValid())
        return failure(Failure::Reason::Invalid,
                       QStringLiteral("このページはしおりに残せません（値が正しくありません）"));
    const Result<FileFolder> folder = FileFolder::open(m_folder);
    if (!folder)
        return cannotKeep(folder.failure(), m_folder);
    // Both files are written whole before either is put in place.
    std::optional<FileFolder::Replacement> pictureFile;
    if (!picture.isEmpty()) {
        Result<FileFolder::Replacement> made =
            written(folder.value(), slotName(slot) + kPictureSuffix, picture);
        if (!made)
            return cannotKeep(made.failure(), picturePath(slot));
        pictureFile.emplace(std::move(made).value());
    }
    Result<FileFolder::Replacement> markFile =
        written(folder.value(), slotName(slot) + kMarkSuffix, encodeBookmark(bookmark));
    // Returning here leaves the finished picture uncommitted, so the old pair stays in place.
    if (!markFile)
        return cannotKeep(markFile.failure(), markPath(slot));
    // The mark goes first. Stopped between the two commits, the new mark does not match the old
    // picture, and load shows none. In the other order, a failed mark would leave the old bookmark
    // with a picture that is not its own.
    if (const Status committed = markFile->commit(); !committed)
        return cannotKeep(committed.failure(), markPath(slot));
    // Memory changes only after the commit, so after a failed keep the slot still gives its old
    // bookmark.
    kept.bookmark = std::move(bookmark);
    // The old picture does not belong to the new bookmark. When none is given, the old file stays
    // on disk, but the mark's empty check keeps load from using it.
    kept.picture.clear();
    // A picture that cannot be put in place leaves the new bookmark without one.
    if (pictureFile && pictureFile->commit())
        kept.picture = picture;
    return {};
}

void BookmarkShelf::tell(const QString& message)
{
    // Without a handler the message is lost, and load tells only once, so the handler should be
    // set before the first slot is asked for.
    if (m_onProblem)
        m_onProblem(message);
}

} // namespace lumieno
