/*
 * Keeps bookmarks of the page on screen and goes back to them, through the bookmarks' window or
 * the quick slot. Keeping has two steps: keep() takes the place, excerpt and picture at once and
 * starts a check of the place, and kept() writes them to the shelf when the check agrees. Going
 * back starts in goTo() and ends in arrive(), which restarts the game window and reads on to the
 * kept line. One such check at a time is allowed, which isBusy() watches over.
 */
#include "bookmark_controls.h"

#include "bookmark_picture.h"
#include "platform/display/fonts.h"
#include "platform/display/surface_view.h"
#include "platform/host/host.h"
#include "platform/host/message_box.h"
#include "platform/host/timer.h"
#include "screens/actions/action_set.h"
#include "screens/widgets/screen_assets.h"
#include "screens/windows/bookmarks_window.h"
#include "screens/windows/game_window.h"
#include "screens/windows/screen_context.h"
#include "script/place_check.h"
#include "state/bookmark_shelf.h"
#include "view_frame.h"

#include <QLabel>

namespace lumieno {

namespace {

// Over the scene's upper right corner.
constexpr QRect kNoticeGeometry(356, 8, 236, 22);

// The page's first line as the bookmark keeps it: the speaker before it.
QString excerptOf(const MessagePage& page)
{
    // A page without lines gives an empty text here. The cut comes last, so the speaker's name
    // counts towards the excerpt's length.
    QString line = page.lines.value(0);
    if (!page.speaker.isEmpty())
        line = page.speaker + QStringLiteral("　") + line;
    return line.left(Bookmark::kExcerptUnits);
}

} // namespace

BookmarkControls::BookmarkControls(GameWindow& window, ScreenContext& context)
    : m_window(window), m_context(context), m_return(context),
      m_noticeTimer(context.host.createTimer())
{
    m_noticeTimer->setInterval(kNoticeMs);
    m_noticeTimer->setHandler([this] {
        // Switched off at its first tick, so the timer hides the notice once and does not go on
        // ticking.
        m_noticeTimer->setEnabled(false);
        if (m_notice)
            m_notice->hide();
    });
}

BookmarkControls::~BookmarkControls() = default;

void BookmarkControls::offerOn(ActionSet& actions)
{
    using A = ReaderAction;
    actions.offer(
        A::Bookmarks, [this](const ActionInput&) { openWindow(); },
        [this] { return canAct() && m_window.runner().isWaitingForPlayer(); });
    actions.offer(
        A::QuickBookmark, [this](const ActionInput&) { keepQuick(); },
        [this] { return canAct() && m_window.runner().isWaitingForPlayer(); });
    // Going back leaves the current page, so unlike the two actions above it needs no page waiting
    // for the player.
    actions.offer(
        A::QuickReturn, [this](const ActionInput&) { returnToQuick(); },
        [this] { return canAct(); });
}

bool BookmarkControls::canAct() const
{
    const ChapterRunner& runner = m_window.runner();
    return !window() && !isBusy() && !runner.isStopped() && !runner.isReadingToLine();
}

BookmarksWindow* BookmarkControls::window() const
{
    // A window already unloaded counts as none, even while m_open still points to it.
    return m_open && !m_open->isUnloaded() ? m_open.data() : nullptr;
}

bool BookmarkControls::isBusy() const
{
    return m_keeping || m_return.isChecking();
}

QString BookmarkControls::notice() const
{
    return m_notice && !m_notice->isHidden() ? m_notice->text() : QString();
}

bool BookmarkControls::openWindow()
{
    // The page is held only once canAct() has agreed, and a failed hold opens nothing. The hold is
    // paired with releasePage() in the callback given to openDialog below.
    if (!canAct() || !m_window.runner().holdPage())
        return false;
    auto shown = std::make_unique<BookmarksWindow>(m_context.host, *m_context.bookmarks,
                                                   m_window.runner().placeOfPage().has_value());
    // Taken before the move below, which leaves shown empty.
    m_open = shown.get();
    shown->setKeepHandler([this](int slot) { keep(slot); });
    shown->setOpenHandler([this](int slot) { goTo(slot); });
    m_window.openDialog(std::move(shown), [this] {
        // A bookmark chosen and still being checked goes with the window.
        m_return.cancel();
        m_window.runner().releasePage();
    });
    return true;
}

bool BookmarkControls::keepQuick()
{
    return keep(BookmarkShelf::kQuickSlot);
}

bool BookmarkControls::returnToQuick()
{
    if (!canAct())
        return false;
    // With nothing to go back to, the reader gets a notice and the result is still true; false
    // means that the controls could not act at all.
    if (!goTo(BookmarkShelf::kQuickSlot))
        showNotice(kNoQuickText);
    return true;
}

bool BookmarkControls::keep(int slot)
{
    // canAct() would not do here: it is false while the bookmarks' window is open, and that
    // window's keep handler calls this too.
    const std::optional<ReadingPlace> place = m_window.runner().placeOfPage();
    if (!place || isBusy())
        return false;
    Bookmark bookmark;
    bookmark.place = *place;
    bookmark.keptAt = m_context.clock ? m_context.clock() : 0;
    bookmark.excerpt = excerptOf(m_window.runner().messages().page());
    // The picture as the page stands now, without the notice.
    if (m_notice)
        m_notice->hide();
    // Taken now and carried along by value, so that the bookmark shows this page whatever is on
    // screen when the check ends.
    const QByteArray picture =
        bookmarkPictureBytes(bookmarkPicture(m_window.viewFrame().content()));
    m_keeping = std::make_unique<PlaceCheck>(
        m_context.host, *place, [this, slot, bookmark, picture](PlaceCheck::Outcome outcome) {
            m_keeping.reset();
            if (!outcome.matches) {
                // The file changed under the page since it was read.
                openMessageBox(m_context.host, kPageChangedText, QStringLiteral("ルミエノ"));
                return;
            }
            kept(slot, bookmark, picture, outcome.page);
        });
    // True says that the check has begun, not that the bookmark is written; failures after this
    // are told in a message box.
    return true;
}

void BookmarkControls::kept(int slot, Bookmark bookmark, const QByteArray& picture, int page)
{
    // The page number is known only from the check's outcome, so the bookmark is complete from
    // here on.
    bookmark.page = page;
    if (const Status written = m_context.bookmarks->keep(slot, std::move(bookmark), picture);
        !written) {
        openMessageBox(m_context.host, written.error(), QStringLiteral("ルミエノ"));
        return;
    }
    // Asked for afresh, as the window may have closed during the check; if open, it shows its
    // slots again with the new bookmark.
    if (BookmarksWindow* shown = window())
        shown->showSlots();
    if (slot == BookmarkShelf::kQuickSlot)
        showNotice(kQuickKeptText);
}

bool BookmarkControls::goTo(int slot)
{
    return m_return.start(slot, [this](const ReadingPlace& place) { arrive(place); });
}

void BookmarkControls::arrive(const ReadingPlace& place)
{
    // The game state is the bookmark's now; the window starts afresh there.
    if (BookmarksWindow* shown = window())
        shown->unload();
    m_window.restart();
    // Has to follow the restart, as the reading to the kept line belongs to the run begun afresh.
    m_window.readToPage(place.line);
}

void BookmarkControls::showNotice(const QString& text)
{
    // Made at the first notice and used again for later ones; the game window's main widget owns
    // it.
    if (!m_notice) {
        auto* notice = new QLabel(&m_window.main());
        notice->setGeometry(kNoticeGeometry);
        notice->setFont(proportionalGothic(pointsToPixels(10.5), true));
        notice->setAlignment(Qt::AlignCenter);
        notice->setAutoFillBackground(true);
        setBackgroundColour(*notice, QColor(64, 0, 0));
        setTextColour(*notice, Qt::white);
        // Lets clicks on the notice through to the scene beneath it.
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_notice = notice;
    }
    // A new text tells assistive technology of it.
    m_notice->setText(text);
    m_notice->show();
    m_notice->raise();
    // Off and on again starts the interval anew, so a notice that replaces another stays for the
    // full kNoticeMs.
    m_noticeTimer->setEnabled(false);
    m_noticeTimer->setEnabled(true);
}

} // namespace lumieno
