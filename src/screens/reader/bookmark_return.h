#pragma once

#include "script/place_check.h"
#include "state/reading_place.h"

#include <QString>
#include <functional>
#include <memory>

namespace lumieno {

struct ScreenContext;

// Going to a bookmark, wherever it is asked for (the bookmarks' window, the
// quick return, the title screen): the bookmark is read from its slot and
// held against its chapter's file (PlaceCheck) before anything changes. One
// that still fits sets the game state as it was kept there (applyBookmark,
// which never lets a lower progress be stored) and is handed to go; one whose
// chapter's lines up to the page have changed since is refused with
// kChangedText in a box and stays in its slot, nothing changed. An empty
// slot, or one whose file was damaged (which the shelf tells), does nothing.
class BookmarkReturn
{
public:
    explicit BookmarkReturn(ScreenContext& context);
    ~BookmarkReturn();

    BookmarkReturn(const BookmarkReturn&) = delete;
    BookmarkReturn& operator=(const BookmarkReturn&) = delete;

    // Starts for the bookmark in the slot; false when the slot holds none,
    // or while another is being checked. go runs on a later turn, unless the
    // return is let go first.
    bool start(int slot, std::function<void(const ReadingPlace& place)> go);
    bool isChecking() const { return m_check != nullptr; }
    // The reader has gone elsewhere (closed the window the bookmark was
    // chosen in): the check is let go, and nothing of it is applied.
    void cancel() { m_check.reset(); }

    static inline const QString kChangedText =
        QStringLiteral("このしおりは、シナリオが変わったため使えません。");

private:
    ScreenContext& m_context;
    std::unique_ptr<PlaceCheck> m_check;
};

} // namespace lumieno
