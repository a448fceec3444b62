#pragma once

#include "bookmark_file.h"
#include "platform/host/result.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace lumieno {

// The reader's bookmarks of one game: the quick bookmark (slot 0) and the
// slots 1 to kSlots of the bookmarks' window, each one file of its own (see
// Bookmark) and one picture of the page (PNG) in a folder beside the game's
// store, named after it: lumieno.bookmarks/ beside lumieno.ini, holding
// quick.mark and quick.png, 01.mark and 01.png, and on.
//
// A slot is read the first time it is asked for, only from a regular file and
// never more than kMaxBookmarkBytes of it (its picture kMaxPictureBytes);
// what a write cut short left beside its files is removed then. A damaged
// file is set aside as <file>.bad (.bad.1 and on) and the slot is empty;
// whatever stands at its name that is no regular file is left alone and the
// slot is never written. Each is told once through the problem handler, in
// the player's words, naming the file. A picture is shown only if it is the
// very one its bookmark was kept with (the bookmark holds its check).
//
// Keeping a bookmark writes the picture and then the bookmark, each beside
// its name and renamed over it, the bookmark first: a write that fails (a
// full disk, a folder that cannot be written) leaves the slot as it was and
// every other slot untouched, and one cut short by a kill leaves at worst the
// new bookmark without its picture.
class BookmarkShelf
{
public:
    explicit BookmarkShelf(QString folder);

    QString folder() const { return m_folder; }
    void setProblemHandler(std::function<void(const QString& message)> handler)
    {
        m_onProblem = std::move(handler);
    }

    static constexpr int kQuickSlot = 0;
    static constexpr int kSlots = 12;
    static constexpr qint64 kMaxPictureBytes = 1024 * 1024;
    static bool isSlot(int slot) { return slot >= kQuickSlot && slot <= kSlots; }

    // The bookmark kept in the slot, if any.
    std::optional<Bookmark> at(int slot);
    // The bytes of its picture, or none when it has no picture that is its own.
    QByteArray pictureOf(int slot);
    // Keeps the bookmark in the slot, with the picture's bytes (its check is
    // put into the bookmark here). The failure names the file and the
    // system's reason: "しおりを保存できません（<reason>）: <path>".
    Status keep(int slot, Bookmark bookmark, const QByteArray& picture);

    // "quick", "01" to "12": the slot's files are <name>.mark and <name>.png.
    static QString slotName(int slot);
    // "クイックしおり", "しおり 1" to "しおり 12": the slot as the reader is told of it.
    static QString slotTitle(int slot);
    QString markPath(int slot) const;
    QString picturePath(int slot) const;

    static inline const QString kNoun = QStringLiteral("しおり");

private:
    struct Slot
    {
        bool loaded = false;
        // Something that is no file of ours stands at the name.
        bool keptOff = false;
        QString keptOffReason;
        std::optional<Bookmark> bookmark;
        QByteArray picture;
    };
    Slot& load(int slot);
    void tell(const QString& message);

    QString m_folder;
    std::function<void(const QString&)> m_onProblem;
    std::array<Slot, kSlots + 1> m_slots;
};

// The bookmarks' folder lies beside the game's store, named after it.
inline constexpr QStringView kBookmarkFolderSuffix = u".bookmarks";

} // namespace lumieno
