#pragma once

#include "picture_window.h"
#include "platform/host/version.h"
#include "screens/actions/action_set.h"

#include <array>
#include <functional>
#include <memory>

namespace lumieno {

struct ScreenContext;
class BookmarkReturn;
class BookmarksWindow;
class FocusRing;
class PictureButton;

// The title screen: the first window, open for the whole run. Its picture
// buttons start a new game, open the chapter select (once a chapter has been
// reached), end the program, show the version and open the profile page (once
// the epilogue has been reached). Tab and the arrow keys move a visible focus
// among the buttons shown, Enter and Space press the focused one. Where the
// program keeps bookmarks, S opens their window, to read on from one of them.
class TitleScreen : public PictureWindow
{
    Q_OBJECT
public:
    explicit TitleScreen(ScreenContext& context, Version version = kVersion);
    ~TitleScreen() override;

    // Element 0 is the normal picture, element 1 the highlight above it.
    PictureButton& pic_new(int index) const { return element(New, index); }
    PictureButton& pic_load(int index) const { return element(Load, index); }
    PictureButton& pic_end(int index) const { return element(End, index); }
    PictureButton& pic_info(int index) const { return element(Info, index); }
    PictureButton& pic_aboutnn(int index) const { return element(AboutNN, index); }

    // Hides every highlight; the normal pictures stay as they are.
    void HideHighlights();

    // How the end button ends the program, with its exit status. Ends the
    // application's event loop unless replaced.
    void setQuitHandler(std::function<void(int status)> quit) { m_quit = std::move(quit); }

    // The version box's text, e.g. "ルミエノ Ver.1.00".
    static QString versionText(const Version& version);

    // The button the keyboard's focus is on (its normal picture), if any.
    PictureButton* focusedButton() const;
    // The focus moved among the buttons shown, the focused one pressed.
    ActionSet& actions() { return m_actions; }
    // The bookmarks' window while it is open.
    BookmarksWindow* bookmarksWindow() const;

    // The window is mapped first; its controls, their pictures and their
    // names for assistive technology come right after, before its first
    // paint. (Showing or naming a control starts Qt's accessibility bridge,
    // whose bus connection would otherwise keep the window off the screen.)
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onLoad() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum ButtonId
    {
        New,
        Load,
        End,
        Info,
        AboutNN,
        ButtonCount
    };
    using Pair = std::array<PictureButton*, 2>;

    // A button's pictures (<picture>0.png and <picture>1.png), what they say
    // and what the button does.
    struct ButtonArt
    {
        const char16_t* picture;
        const char16_t* caption;
        const char16_t* action;
    };

    PictureButton& element(ButtonId id, int index) const;
    void addPair(ButtonId id, const ButtonArt& art, const QRect& geometry);
    // The pictures and names of the controls, once the window is mapped.
    void dressControls();
    void onButtonClicked(ButtonId id);
    void pressFocused();
    // The focus to the next button shown (step 1) or the one before (-1),
    // round from the last to the first; the first key gives it to the first.
    void moveFocus(int step);

    // The game window and the chapter select cover this window: its backing
    // store goes while they are open.
    void whileCovered(const std::function<void()>& open);
    void letGoOfPixels();
    void newGame();
    void continueGame();
    void endProgram();
    void showVersion();
    void showProfile();
    // The bookmarks' window; a bookmark chosen there and checked opens the
    // game window at its page.
    void showBookmarks();
    void readFromBookmark();
    // Reads the stored progress into CurrentChapter and shows what it unlocks;
    // buttons are only ever shown here, never hidden.
    void refreshFromStoredProgress(bool mayShowContinue);

    ScreenContext& m_context;
    Version m_version;
    std::array<Pair, ButtonCount> m_buttons{};
    std::array<ButtonArt, ButtonCount> m_art{};
    bool m_dressed = false;
    bool m_covered = false;
    bool m_storeLetGo = false;
    std::function<void(int)> m_quit;
    FocusRing* m_focusRing = nullptr;
    // Kept after it closes until the next one opens: it is still in its own
    // handler then.
    std::unique_ptr<BookmarksWindow> m_bookmarks;
    std::unique_ptr<BookmarkReturn> m_return;
    ActionSet m_actions{ActionScope::TitleScreen, this};
};

} // namespace lumieno
