#pragma once

// The game window of the reader's record fixture with the reader's
// bookmarks beside its store, a clock of the test's own for the times they
// keep, and the ways to keep a page and to wait for a bookmark to be kept or
// gone to.

#include "platform/host/message_box.h"
#include "screens/reader/bookmark_controls.h"
#include "screens/reader/bookmark_picture.h"
#include "screens/reader/bookmark_return.h"
#include "screens/reader/view_frame.h"
#include "screens/widgets/bookmark_tile.h"
#include "screens/widgets/graphic_button.h"
#include "screens/windows/bookmarks_window.h"
#include "screens/windows/question_dialog.h"
#include "script/record_fixture.h"
#include "state/bookmark_shelf.h"
#include "support/reading_bytes.h"

#include <QDir>

namespace lumieno::testing {

// 2024-05-01 12:34 UTC.
constexpr qint64 kKeptFrom = 1'714'566'840'000;

class BookmarkTest : public ResumeTest
{
protected:
    BookmarkTest()
    {
        context.clock = [this] { return kKeptFrom + fixture.host().now(); };
        newShelf();
    }

    QString shelfFolder()
    {
        return fixture.store().pathBeside(kApplication, kBookmarkFolderSuffix);
    }
    // The shelf as a new run of the program finds it.
    void newShelf()
    {
        shelf = std::make_unique<BookmarkShelf>(shelfFolder());
        shelf->setProblemHandler([this](const QString& message) { told << message; });
        context.bookmarks = shelf.get();
    }
    // What a new run would find on the disk.
    std::optional<Bookmark> onDisk(int slot) { return BookmarkShelf(shelfFolder()).at(slot); }

    BookmarkControls& bookmarks() { return *window->bookmarks(); }
    BookmarksWindow* shown()
    {
        return window && window->bookmarks() ? bookmarks().window() : nullptr;
    }
    // Until the page is kept, or the bookmark checked and gone to.
    bool settleBookmarks()
    {
        return fixture.host().runUntil([this] { return !bookmarks().isBusy(); }, 10'000);
    }
    // The bookmark gone to is on the screen, read to it.
    bool runUntilArrived()
    {
        return fixture.host().runUntil([this] {
            return window->bookmarks() && !bookmarks().isBusy() &&
                   !window->runner().isReadingToLine() && waiting();
        });
    }
    // S, then Enter on the slot the window offers first.
    void keepInTheWindow()
    {
        pressKey(*window, Qt::Key_S);
        ASSERT_TRUE(shown());
        pressKey(*shown(), Qt::Key_Return);
        ASSERT_TRUE(settleBookmarks());
    }

    std::unique_ptr<BookmarkShelf> shelf;
};

} // namespace lumieno::testing
