/*
 * Looks up the slot's bookmark, has PlaceCheck compare its place with the chapter, and on the
 * answer either shows the refusal or applies the bookmark and calls go.
 */
#include "bookmark_return.h"

#include "platform/host/message_box.h"
#include "screens/windows/screen_context.h"
#include "state/bookmark_shelf.h"
#include "state/game_state.h"

namespace lumieno {

BookmarkReturn::BookmarkReturn(ScreenContext& context) : m_context(context) {}

BookmarkReturn::~BookmarkReturn() = default;

bool BookmarkReturn::start(int slot, std::function<void(const ReadingPlace&)> go)
{
    // A context without a shelf is answered with false too.
    if (m_check || !m_context.bookmarks)
        return false;
    const std::optional<Bookmark> bookmark = m_context.bookmarks->at(slot);
    if (!bookmark)
        return false;
    const ReadingPlace place = bookmark->place;
    m_check = std::make_unique<PlaceCheck>(
        m_context.host, place, [this, place, go = std::move(go)](PlaceCheck::Outcome outcome) {
            // Let go first, so that isChecking() is false again by the time go runs.
            m_check.reset();
            if (!outcome.matches) {
                openMessageBox(m_context.host, kChangedText, QStringLiteral("ルミエノ"));
                return;
            }
            // Applied before go, which can then count on the game state being that of the
            // bookmark.
            applyBookmark(place, m_context.state, readStoredProgress(m_context.store));
            if (go)
                go(place);
        });
    return true;
}

} // namespace lumieno
