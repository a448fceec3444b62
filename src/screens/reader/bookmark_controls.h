#pragma once

#include "bookmark_return.h"
#include "platform/host/callback_guard.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QLabel;

namespace lumieno {

class ActionSet;
class BookmarksWindow;
class GameWindow;
class PlaceCheck;
class Timer;
struct Bookmark;
struct ScreenContext;

// What the game window offers of the reader's bookmarks (the shelf of the
// context): S opens the bookmarks' window over a page that waits, which it
// holds meanwhile, to keep the page in a slot or to go to the page of one;
// F5 keeps the page that waits in the quick bookmark at once, and F9 goes
// back to it, without a window (a short notice over the scene says what was
// done).
//
// A page kept takes the place the reader's record would keep (the chapter,
// the line, the digest of the lines up to it, the name and display settings,
// the replay mode), a picture of the window's content as the reader sees it,
// its first line, the time and, counted in its chapter's file, its page.
// Going to a bookmark (BookmarkReturn) brings the window to its page as going
// on from the kept place does: the window afresh, the chapter read up to the
// line at once. A bookmark whose chapter has changed is refused and kept.
class BookmarkControls
{
public:
    BookmarkControls(GameWindow& window, ScreenContext& context);
    ~BookmarkControls();

    BookmarkControls(const BookmarkControls&) = delete;
    BookmarkControls& operator=(const BookmarkControls&) = delete;

    // Offers the three actions in the reader's set (made anew with each
    // runner of the window).
    void offerOn(ActionSet& actions);

    // What the actions do, each false when it cannot now.
    bool openWindow();
    bool keepQuick();
    bool returnToQuick();

    // The bookmarks' window while it is open.
    BookmarksWindow* window() const;
    // A page is being kept or a bookmark checked.
    bool isBusy() const;
    // The notice over the scene while it shows, else nothing.
    QString notice() const;

    static constexpr int kNoticeMs = 2000;
    static inline const QString kQuickKeptText = QStringLiteral("クイックしおりに残しました");
    static inline const QString kNoQuickText = QStringLiteral("クイックしおりがありません");
    static inline const QString kPageChangedText =
        QStringLiteral("このページは、シナリオが変わったためしおりに残せません。");

private:
    // Keeps the page that waits in the slot: the picture now, the page's
    // number once its chapter's file is counted.
    bool keep(int slot);
    void kept(int slot, Bookmark bookmark, const QByteArray& picture, int page);
    bool goTo(int slot);
    void arrive(const ReadingPlace& place);
    void showNotice(const QString& text);
    bool canAct() const;

    GameWindow& m_window;
    ScreenContext& m_context;
    BookmarkReturn m_return;
    std::unique_ptr<PlaceCheck> m_keeping;
    QPointer<BookmarksWindow> m_open;
    QPointer<QLabel> m_notice;
    std::unique_ptr<Timer> m_noticeTimer;
};

} // namespace lumieno
