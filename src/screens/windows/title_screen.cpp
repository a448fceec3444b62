#include "title_screen.h"

#include "bookmarks_window.h"
#include "chapter_select.h"
#include "platform/host/host.h"
#include "platform/host/message_box.h"
#include "profile_page.h"
#include "screen_context.h"
#include "screens/reader/bookmark_return.h"
#include "screens/widgets/control_at.h"
#include "screens/widgets/focus_ring.h"
#include "screens/widgets/picture_button.h"
#include "screens/widgets/screen_assets.h"
#include "screens/widgets/twips.h"
#include "state/game_state.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <vector>

namespace lumieno {

TitleScreen::TitleScreen(ScreenContext& context, Version version)
    : PictureWindow(context.host, QStringLiteral("title.png"), QSize(300, 300)), m_context(context),
      m_version(version), m_quit([](int status) { QCoreApplication::exit(status); })
{
    setStandsAlone(true);
    setMouseTracking(true);

    // Each picture is named for assistive technology by what it says.
    addPair(New, {u"btn_new", u"はじめから", u"新しくゲームを始めます"},
            twipsRect(1800, 1695, 885, 315));
    addPair(Load, {u"btn_load", u"つづき", u"章を選んで読みます"}, twipsRect(1890, 2115, 645, 420));
    addPair(End, {u"btn_end", u"おわり", u"ゲームを終了します"}, twipsRect(1890, 2670, 645, 330));
    addPair(Info, {u"btn_info", u"バージョン", u"バージョン情報を表示します"},
            twipsRect(3375, 4170, 1080, 300));
    addPair(AboutNN, {u"btn_profile", u"プロフィール", u"主人公のプロフィールを表示します"},
            twipsRect(30, 4185, 1260, 285));

    // Continue and profile wait until the stored progress allows them.
    pic_load(0).hide();
    pic_aboutnn(0).hide();
    m_focusRing = new FocusRing(this);

    using A = ReaderAction;
    m_actions.offer(A::FocusNext, [this](const ActionInput&) { moveFocus(1); });
    m_actions.offer(A::FocusPrevious, [this](const ActionInput&) { moveFocus(-1); });
    m_actions.offer(A::PressFocused, [this](const ActionInput&) { pressFocused(); });
    if (m_context.bookmarks) {
        m_return = std::make_unique<BookmarkReturn>(m_context);
        m_actions.offer(
            A::Bookmarks, [this](const ActionInput&) { showBookmarks(); },
            [this] { return !bookmarksWindow(); });
    }
}

TitleScreen::~TitleScreen() = default;

void TitleScreen::addPair(ButtonId id, const ButtonArt& art, const QRect& geometry)
{
    m_art[id] = art;
    for (int index = 0; index < 2; ++index) {
        auto* button = new PictureButton(QPixmap(), this);
        button->setGeometry(geometry);
        // The highlight, made second, lies above the normal picture.
        button->setVisible(index == 0);
        connect(button, &PictureButton::mouseMoved, this, [this, id] { element(id, 1).show(); });
        connect(button, &PictureButton::clicked, this, [this, id] { onButtonClicked(id); });
        controlSlot(m_buttons[id], index) = button;
    }
}

void TitleScreen::setVisible(bool visible)
{
    if (!visible || m_dressed) {
        PictureWindow::setVisible(visible);
        return;
    }
    m_dressed = true;
    std::vector<PictureButton*> shown;
    for (const Pair& pair : m_buttons)
        for (PictureButton* button : pair)
            if (!button->isHidden()) {
                shown.push_back(button);
                button->hide();
            }
    PictureWindow::setVisible(true);
    // Told when the windows over it let some of it be seen again.
    if (QWindow* native = windowHandle())
        native->installEventFilter(this);
    dressControls();
    for (PictureButton* button : shown)
        button->show();
}

void TitleScreen::dressControls()
{
    setAccessibleName(QStringLiteral("ルミエノ"));
    for (int id = 0; id < ButtonCount; ++id) {
        const ButtonArt& art = m_art[static_cast<size_t>(id)];
        for (int index = 0; index < 2; ++index) {
            PictureButton& button = element(static_cast<ButtonId>(id), index);
            button.setPicture(artPixmap(QString::fromUtf16(art.picture) + QString::number(index) +
                                        QStringLiteral(".png")));
            button.setAccessibleName(QString::fromUtf16(art.caption));
            button.setAccessibleDescription(QString::fromUtf16(art.action));
        }
    }
}

PictureButton& TitleScreen::element(ButtonId id, int index) const
{
    return controlAt(m_buttons[id], index);
}

void TitleScreen::HideHighlights()
{
    for (const Pair& pair : m_buttons)
        pair[1]->hide();
}

QString TitleScreen::versionText(const Version& version)
{
    // Minor version and revision stand side by side: 1.0.0 reads "1.00".
    return QStringLiteral("ルミエノ Ver.") + QString::number(version.major) + QLatin1Char('.') +
           QString::number(version.minor) + QString::number(version.revision);
}

void TitleScreen::onLoad()
{
    // The colour key of sprites and overlays; this window loads before anything is drawn.
    m_context.state.TransparentColor = kColourKey;
    m_context.state.CurrentChapter = readStoredProgress(m_context.store);
    LoadSettings(m_context.state, m_context.store);
    if (m_context.state.CurrentChapter > 0)
        pic_load(0).show();
    if (m_context.state.CurrentChapter == 5)
        pic_aboutnn(0).show();
}

void TitleScreen::mouseMoveEvent(QMouseEvent* event)
{
    // Only movement over the background arrives here; the pictures keep theirs.
    event->accept();
    HideHighlights();
}

PictureButton* TitleScreen::focusedButton() const
{
    for (const Pair& pair : m_buttons) {
        if (focusWidget() == pair[0])
            return pair[0];
    }
    return nullptr;
}

void TitleScreen::moveFocus(int step)
{
    int at = -1;
    for (int id = 0; id < ButtonCount; ++id) {
        if (focusedButton() == m_buttons[static_cast<std::size_t>(id)][0])
            at = id;
    }
    // From no focus, forward and back both start at the first button.
    if (at < 0) {
        at = ButtonCount - 1;
        step = 1;
    }
    for (int tried = 0; tried < ButtonCount; ++tried) {
        at = (at + step + ButtonCount) % ButtonCount;
        PictureButton& button = *m_buttons[static_cast<std::size_t>(at)][0];
        if (!button.isHidden()) {
            button.setFocus(Qt::TabFocusReason);
            m_focusRing->follow(&button);
            return;
        }
    }
}

bool TitleScreen::focusNextPrevChild(bool next)
{
    m_actions.takeFocusKey(next);
    return true;
}

void TitleScreen::keyPressEvent(QKeyEvent* event)
{
    if (m_actions.takeKey(*event))
        return;
    PictureWindow::keyPressEvent(event);
}

void TitleScreen::pressFocused()
{
    // As a click on it; with no focus, nothing.
    for (int id = 0; id < ButtonCount; ++id) {
        if (focusedButton() == m_buttons[static_cast<std::size_t>(id)][0]) {
            onButtonClicked(static_cast<ButtonId>(id));
            return;
        }
    }
}

void TitleScreen::onButtonClicked(ButtonId id)
{
    switch (id) {
    case New:
        newGame();
        break;
    case Load:
        continueGame();
        break;
    case End:
        endProgram();
        break;
    case Info:
        showVersion();
        break;
    case AboutNN:
        showProfile();
        break;
    case ButtonCount:
        break;
    }
}

void TitleScreen::refreshFromStoredProgress(bool mayShowContinue)
{
    m_context.state.CurrentChapter = readStoredProgress(m_context.store);
    if (mayShowContinue && m_context.state.CurrentChapter > 0)
        pic_load(0).show();
    if (m_context.state.CurrentChapter == 5)
        pic_aboutnn(0).show();
}

bool TitleScreen::event(QEvent* event)
{
    const bool handled = PictureWindow::event(event);
    // A paint while covered (some of the window uncovered, or the window
    // made anew at another scale) is on the screen now: the store goes again.
    if (event->type() == QEvent::UpdateRequest && m_covered)
        letGoOfPixels();
    return handled;
}

bool TitleScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Some of the window uncovered, or the windows over it closed: without a
    // store of its own Qt would show the uncovered part from the empty store,
    // so the whole window is painted anew, into a store made for it.
    if (m_storeLetGo && event->type() == QEvent::Expose && watched == windowHandle()) {
        m_storeLetGo = false;
        update();
    }
    return PictureWindow::eventFilter(watched, event);
}

void TitleScreen::letGoOfPixels()
{
    // What is on the screen stays there until some of it is uncovered.
    if (QBackingStore* store = backingStore(); store && isVisible()) {
        store->resize(QSize(1, 1));
        m_storeLetGo = true;
    }
    letGoOfArt();
}

void TitleScreen::whileCovered(const std::function<void()>& open)
{
    // The highlights are gone from the screen before the store goes.
    repaint();
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    m_covered = true;
    letGoOfPixels();
    open();
    m_covered = false;
}

void TitleScreen::newGame()
{
    HideHighlights();
    ResetGameState(m_context.state);
    if (m_context.openGameWindow)
        whileCovered(m_context.openGameWindow);
    refreshFromStoredProgress(true);
}

void TitleScreen::continueGame()
{
    HideHighlights();
    whileCovered([this] {
        ChapterSelect chapterSelect(m_context);
        chapterSelect.showModal();
    });
    // The continue button is already shown; only the profile may have been earned.
    refreshFromStoredProgress(false);
}

void TitleScreen::endProgram()
{
    // Nothing is saved: every setting was stored when it was chosen.
    m_quit(0);
}

void TitleScreen::showVersion()
{
    HideHighlights();
    showMessageBox(host(), versionText(m_version), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
}

BookmarksWindow* TitleScreen::bookmarksWindow() const
{
    return m_bookmarks && !m_bookmarks->isUnloaded() ? m_bookmarks.get() : nullptr;
}

void TitleScreen::showBookmarks()
{
    HideHighlights();
    m_bookmarks = std::make_unique<BookmarksWindow>(host(), *m_context.bookmarks, false);
    m_bookmarks->setOpenHandler([this](int slot) {
        m_return->start(slot, [this](const ReadingPlace& place) {
            m_bookmarks->unload();
            m_context.startAtLine = place.line;
            // Once the window has gone, as after a click on a button.
            host().post(guarded(this, [this] { readFromBookmark(); }));
        });
    });
    m_bookmarks->load();
    // A bookmark chosen and still being checked goes with the window.
    host().openModal(*m_bookmarks, [this] { m_return->cancel(); });
}

void TitleScreen::readFromBookmark()
{
    // The game state is the bookmark's; the game window opens at its page.
    if (m_context.openGameWindow)
        whileCovered(m_context.openGameWindow);
    m_context.startAtLine.reset();
    refreshFromStoredProgress(true);
}

void TitleScreen::showProfile()
{
    HideHighlights();
    ProfilePage profile(m_context.host);
    profile.showModal();
}

} // namespace lumieno
