#pragma once

#include "platform/host/window.h"
#include "screens/actions/action_binding.h"
#include "script/chapter_runner.h"
#include "script/page_history.h"
#include "script/stage.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace lumieno {

struct ScreenContext;
class BookmarkControls;
class SettingsDialog;
class NameEntryDialog;
class InertLabel;
class PageFeed;
class ReaderControls;
class ResumeOffer;
class SoundVolume;
class SurfaceView;
class ViewFrame;

// The game window: the scene, the message panel, the chapter title and the
// ending panel. Reading the story is the chapter runner's; this window holds
// the layout and hands its events on.
class GameWindow : public Window, private Stage
{
    Q_OBJECT
public:
    explicit GameWindow(ScreenContext& context);
    ~GameWindow() override;

    ChapterRunner& runner() { return *m_runner; }
    // Back to the state the window opened in, on a runner of its own, and
    // loaded again: the scene and the message window blank, the labels and
    // the ending panel hidden, every timer off, no dialog open; the first
    // chapter opens 100 ms later. The window stays where it is, shown or not.
    // The game state is the caller's to set first. The old runner goes at
    // once, whatever it still has posted, unless it waits in an error box:
    // then it goes once it has left the box. No page read before is kept to
    // go back to.
    void restart();
    // Skipping, the backlog, copying the page.
    ReaderControls& reader() const { return *m_reader; }

    // The pages read in this window that it can go back to.
    const PageHistory& pagesRead() const { return m_history; }
    // Whether going back to the page kept at the index can be done now: it
    // is not the page on screen, and nothing else is under way (a dialog,
    // an error box, reading to a line, reading stopped).
    bool canGoBackTo(qsizetype index) const;
    // Back one page: to the page before the one on screen (the one on screen
    // before it went, while none waits).
    qsizetype pageBefore() const;
    // Brings the window back to the page exactly as it was when it was read
    // (ChapterRunner::returnTo), on a runner of its own; the backlog keeps
    // the pages up to it, and reading goes on from there as it did then. A
    // page whose chapter file has been written since is refused with a short
    // message, and the pages of that chapter are let go. Done on the next
    // turn, with the page the index names now.
    void goBackTo(qsizetype index);
    static inline const QString kChangedText =
        QStringLiteral("読んだ後でシナリオが変わったため、このページには戻れません。");
    // Reading the pages aloud, and onto the clipboard.
    PageFeed& pages() const { return *m_pages; }
    // The volume of the game's sounds.
    SoundVolume& volume() const { return *m_volume; }
    // The reader's bookmarks, where the program keeps them.
    BookmarkControls* bookmarks() const { return m_bookmarks.get(); }
    // Brings the window to the page on the line of the chapter CurrentChapter
    // with the game state as it is (ChapterRunner::readToLine), as going on
    // from the kept place does. Should something it needs be missing (a
    // picture gone), the reader is told and the window closes.
    void readToPage(int line);

    SurfaceView& main() const { return *m_main; }
    QLabel& msg0() const { return *m_msg0; }
    SurfaceView& msg1() const { return *m_msg1; }
    InertLabel& lbl_Next() const { return *m_lblNext; }
    InertLabel& lbl_Chapter() const { return *m_lblChapter; }
    InertLabel& huki() const { return *m_huki; }
    QWidget& pic_end() const { return *m_picEnd; }
    QLabel& Label1() const { return *m_label1; }
    QLabel& Label3() const { return *m_label3; }
    QPushButton& Command1() const { return *m_command1; }

    // The dialog a command or a click opened and that is still open, if any.
    Window* openDialog() const { return m_dialog; }
    // What holds the controls, and fills the screen with them on request.
    ViewFrame& viewFrame() const { return *m_frame; }

protected:
    void onLoad() override;
    void onUnload() override;
    void onKeyDown(int& keyCode, Qt::KeyboardModifiers modifiers) override;

private:
    // Asks, as the window opens, whether to go on from the place kept.
    friend class ResumeOffer;
    // Opens the bookmarks' window over it.
    friend class BookmarkControls;

    // What reading drives.
    void setNextMarkerVisible(bool visible) override;
    void setKeyPreview(bool on) override;
    void showChapterTitle(const QString& caption) override;
    void hideChapterTitle() override;
    void askCharacterName(const QString& prompt, const QString& defaultName,
                          std::function<void()> closed) override;
    void showSettingsDialog(std::function<void()> closed) override;
    void showEndingPanel() override;
    bool showError(const QString& message) override;
    void closeWindow() override;

    std::unique_ptr<ChapterRunner> makeRunner();
    // What restart does, the pages kept to go back to kept.
    void startAfresh();
    void goBackNow(qsizetype index);
    // Going back to a page not kept whole: the chapter read to its line.
    void readBackTo(const PageSnapshot& page, const PageLog& log);
    // The reader's controls and what follows the pages, for the runner.
    void makeReader();
    void click(ClickRegion region, Qt::MouseButton button = Qt::LeftButton);
    // What the reader's menu sets beside the actions: the voice, the clipboard.
    void offerMenuSettings();
    void buildLayout(QWidget& content);
    void deleteControls();
    void updateMessagePanel();
    // The view keys changed the scale: the text is drawn anew at it.
    void viewScaleChanged();
    void placeNameDialog(NameEntryDialog& dialog) const;
    void placeOpenDialog();
    // Shows a dialog over the window and returns at once; closed runs when
    // the player has closed it. With guardPresses it takes no press meant
    // for the page before it (PressGuard).
    void openDialog(std::unique_ptr<Window> dialog, std::function<void()> closed,
                    bool guardPresses = false);

    ScreenContext& m_context;
    // The dialogs outlive their own closing a little: the last one closed
    // goes when the next one opens, or with the window.
    std::unique_ptr<Window> m_ownDialog;
    std::unique_ptr<Window> m_closedDialog;
    Window* m_dialog = nullptr;
    // Before the runner, which keeps the pages in it.
    PageHistory m_history;
    std::unique_ptr<ChapterRunner> m_runner;
    // Runners the window started afresh from while they waited in an error
    // box, and the error boxes open.
    std::vector<std::unique_ptr<ChapterRunner>> m_leavingRunners;
    int m_errorBoxes = 0;
    // The settings being opened are the reader's own (a click on the scene).
    bool m_readerAsksSettings = false;
    ViewFrame* m_frame = nullptr;
    SurfaceView* m_main = nullptr;
    QLabel* m_msg0 = nullptr;
    SurfaceView* m_msg1 = nullptr;
    InertLabel* m_lblNext = nullptr;
    InertLabel* m_lblChapter = nullptr;
    InertLabel* m_huki = nullptr;
    QWidget* m_picEnd = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label3 = nullptr;
    QPushButton* m_command1 = nullptr;
    // After the runner, so that it goes first.
    std::unique_ptr<ReaderControls> m_reader;
    std::unique_ptr<PageFeed> m_pages;
    std::unique_ptr<SoundVolume> m_volume;
    std::unique_ptr<ResumeOffer> m_resume;
    std::unique_ptr<BookmarkControls> m_bookmarks;
};

} // namespace lumieno
