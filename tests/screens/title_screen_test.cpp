/*
 * Drives the title screen with a simulated host and store: which buttons the stored progress
 * shows, how highlights follow the pointer, and what a click on each button does. A test usually
 * stores its settings first, then loads and shows the form, moves the pointer, clicks, and reads
 * the outcome from the widgets, m_state and m_store. The game window is replaced by the
 * openGameWindow callback, which plays a game by writing progress to the store. Pages that open
 * modally are answered by an idle handler that the host calls while the click is still being
 * handled, so handlers must be set before the click.
 */
#include "screen_test.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/picture_button.h"
#include "screens/windows/chapter_select.h"
#include "screens/windows/profile_page.h"
#include "screens/windows/title_screen.h"

#include "platform/host/message_box.h"
#include "support/case_name.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QPushButton>

namespace lumieno::testing {
namespace {

class TitleScreenTest : public ScreenTest
{
protected:
    // The title screen as the program starts it.
    void start(TitleScreen& form)
    {
        form.load();
        form.show();
    }

    // isHidden() tells the widget's own state, whereas isVisible() would also depend on its window
    // being shown.
    static bool shown(QWidget& widget) { return !widget.isHidden(); }
    // Index 1 of each button is its highlight and index 0 its normal picture; this is true if at
    // least one of the five highlights is shown.
    static bool anyHighlight(TitleScreen& form)
    {
        return shown(form.pic_new(1)) || shown(form.pic_load(1)) || shown(form.pic_end(1)) ||
               shown(form.pic_info(1)) || shown(form.pic_aboutnn(1));
    }
};

struct StartCase
{
    const char* stored; // nullptr: nothing stored
    // The chapter the state must hold after loading, which differs from the stored text when that
    // is damaged: "9" gives 5 and "abc" gives 0.
    qint16 chapter;
    bool continueShown;
    bool profileShown;
};

class TitleScreenStartTest : public TitleScreenTest, public ::testing::WithParamInterface<StartCase>
{
};

// Continue appears from progress 1 and the profile from 5, while new game, end and version are
// there whatever is stored.
TEST_P(TitleScreenStartTest, ShowsWhatTheStoredProgressUnlocks)
{
    const StartCase c = GetParam();
    // With nullptr the key is left out of the store altogether, which is a different case from a
    // stored "0" though both must start at chapter 0.
    if (c.stored)
        store(kKeyChapter, QString::fromLatin1(c.stored));
    store(kKeyName, QStringLiteral("太郎"));
    TitleScreen form(m_context);
    start(form);

    EXPECT_EQ(m_state.TransparentColor, qRgb(255, 0, 128));
    EXPECT_EQ(m_state.CurrentChapter, c.chapter);
    EXPECT_EQ(m_state.CharaName, QStringLiteral("太郎")); // the settings were read
    EXPECT_TRUE(shown(form.pic_new(0)));
    EXPECT_TRUE(shown(form.pic_end(0)));
    EXPECT_TRUE(shown(form.pic_info(0)));
    EXPECT_EQ(shown(form.pic_load(0)), c.continueShown);
    EXPECT_EQ(shown(form.pic_aboutnn(0)), c.profileShown);
    EXPECT_FALSE(anyHighlight(form));
    // Reading at start-up writes nothing.
    EXPECT_TRUE(m_store.writes().isEmpty());
    form.unload();
}

INSTANTIATE_TEST_SUITE_P(
    Progress, TitleScreenStartTest,
    ::testing::Values(StartCase{nullptr, 0, false, false}, StartCase{"0", 0, false, false},
                      StartCase{"1", 1, true, false}, StartCase{"2", 2, true, false},
                      StartCase{"3", 3, true, false}, StartCase{"4", 4, true, false},
                      StartCase{"5", 5, true, true},
                      // Damaged values: no number counts as
                      // none, too large as the epilogue.
                      StartCase{"abc", 0, false, false}, StartCase{"9", 5, true, true}),
    [](const ::testing::TestParamInfo<StartCase>& start) {
        // The null case needs a fixed name, as there is no stored text to make one from.
        return start.param.stored ? "Stored_" + textCaseName(start.param.stored)
                                  : std::string("NothingStored");
    });

// Both pictures of all five buttons are compared with the size of their widget, so a picture of
// another size fails even by one pixel. The form is shown without load(), as no progress matters
// here.
TEST_F(TitleScreenTest, EveryPictureFillsItsButtonExactly)
{
    TitleScreen form(m_context);
    // The pictures are read once the window is on the screen.
    form.show();
    for (PictureButton* button :
         {&form.pic_new(0), &form.pic_new(1), &form.pic_load(0), &form.pic_load(1),
          &form.pic_end(0), &form.pic_end(1), &form.pic_info(0), &form.pic_info(1),
          &form.pic_aboutnn(0), &form.pic_aboutnn(1)}) {
        EXPECT_FALSE(button->picture().isNull());
        EXPECT_EQ(button->picture().size(), button->size());
    }
    EXPECT_EQ(form.size(), QSize(300, 300));
}

// Speed and name are stored with other values first, so finding the defaults inside the game shows
// that a new game resets them and doesn't merely keep what was never set.
TEST_F(TitleScreenTest, NewGameStartsFromDefaultsAndShowsContinueAfterThePrologue)
{
    store(kKeySpeed, QStringLiteral("3"));
    store(kKeyName, QStringLiteral("太郎"));
    TitleScreen form(m_context);
    start(form);
    ASSERT_FALSE(shown(form.pic_load(0)));

    int opened = 0;
    // Runs inside click(), before the title takes over again. The state must already be that of a
    // new game here; the progress written at the end goes to the store alone, and the title has to
    // read it back.
    m_context.openGameWindow = [&] {
        ++opened;
        EXPECT_EQ(m_state.CurrentChapter, 0);
        EXPECT_EQ(m_state.ReplayMode, 0);
        EXPECT_EQ(m_state.CharaName, kDefaultName);
        EXPECT_EQ(m_state.MessageSpeed, kDefaultSpeed);
        // The prologue was played through.
        writeStoredProgress(m_store, 1);
    };
    movePointer(form, form.pic_new(0).geometry().center());
    ASSERT_TRUE(shown(form.pic_new(1)));
    click(form.pic_new(1));

    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(anyHighlight(form));
    // The state was 0 while the game was open, so the 1 comes from the store, read again after the
    // game closed.
    EXPECT_EQ(m_state.CurrentChapter, 1);
    EXPECT_TRUE(shown(form.pic_load(0)));
    EXPECT_FALSE(shown(form.pic_aboutnn(0)));
    form.unload();
}

// The store's size is taken at four moments: before the game, while it is open, after a paint
// during the game, and after the title is uncovered again.
TEST_F(TitleScreenTest, TheBackingStoreGoesWhileTheGameWindowIsOpenAndComesBackWithAPaint)
{
    TitleScreen form(m_context);
    start(form);
    // Handles the events left over from showing the window, then paints at once, so that the store
    // has its full size before it is measured.
    QCoreApplication::processEvents();
    form.repaint();
    const QSize whole = form.backingStore()->size();
    ASSERT_EQ(whole, form.size());

    QSize whileOpen;
    QSize afterAPaintWhileOpen;
    m_context.openGameWindow = [&] {
        whileOpen = form.backingStore()->size();
        // Some of the title uncovered: it is painted whole, then let go again.
        form.update();
        // Delivers just the form's pending update, so the paint happens here and now without
        // running the other events in the middle of the click.
        QCoreApplication::sendPostedEvents(&form, QEvent::UpdateRequest);
        afterAPaintWhileOpen = form.backingStore()->size();
    };
    click(form.pic_new(0));

    // The area is compared, not an exact size: 1 x 1 passes, while a store of the whole 300 x 300
    // window would give 90000.
    EXPECT_LT(whileOpen.width() * whileOpen.height(), 4);
    EXPECT_LT(afterAPaintWhileOpen.width() * afterAPaintWhileOpen.height(), 4);
    // Uncovered, the window is painted whole into a store of its size.
    QExposeEvent uncovered{QRegion(form.rect())};
    // The event goes to the window handle, not to the widget, because that is where the window
    // system reports an uncovered area.
    QCoreApplication::sendEvent(form.windowHandle(), &uncovered);
    EXPECT_EQ(form.backingStore()->size(), whole);
    // From here on this local image hides the shown() helper of the fixture.
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), whole);
    form.unload();
}

// Progress falls from 5 to 1 and then to 0. The chapter in the state follows it each time, but the
// two buttons stay, although a start at 0 would not show them.
TEST_F(TitleScreenTest, ButtonsShownOnceStayShownWhenTheProgressDrops)
{
    store(kKeyChapter, QStringLiteral("5"));
    TitleScreen form(m_context);
    start(form);
    ASSERT_TRUE(shown(form.pic_aboutnn(0)));

    // A new game stores progress 1 at the end of the prologue.
    m_context.openGameWindow = [&] { writeStoredProgress(m_store, 1); };
    click(form.pic_new(0));
    EXPECT_EQ(m_state.CurrentChapter, 1);
    EXPECT_TRUE(shown(form.pic_load(0)));
    EXPECT_TRUE(shown(form.pic_aboutnn(0)));

    // And a game left before the prologue ended (progress 0) hides nothing either.
    m_context.openGameWindow = [&] { writeStoredProgress(m_store, 0); };
    click(form.pic_new(0));
    EXPECT_EQ(m_state.CurrentChapter, 0);
    EXPECT_TRUE(shown(form.pic_load(0)));
    EXPECT_TRUE(shown(form.pic_aboutnn(0)));
    form.unload();
}

TEST_F(TitleScreenTest, ContinueOpensTheChapterSelectAndShowsTheProfileOnceTheEpilogueIsReached)
{
    store(kKeyChapter, QStringLiteral("4"));
    TitleScreen form(m_context);
    start(form);
    ASSERT_TRUE(shown(form.pic_load(0)));
    ASSERT_FALSE(shown(form.pic_aboutnn(0)));

    // The player replays chapter 4 on into the epilogue, then goes back.
    m_context.openGameWindow = [&] { writeStoredProgress(m_store, 5); };
    QStringList seen;
    // Called again and again while a modal page is open; true means it acted, false that it had
    // nothing to do. The list of what was seen tells the first visit from the second: first
    // chapter 4 is chosen, and once its game has ended the back button is clicked.
    m_host.setIdleHandler([&] {
        auto* select = qobject_cast<ChapterSelect*>(m_host.topModal());
        // A page already unloaded may still be on top, and clicking it again would add a false
        // entry to the list.
        if (!select || select->isUnloaded())
            return false;
        if (seen.isEmpty()) {
            seen << QStringLiteral("chapter 4");
            // The buttons count from 0, so index 3 is chapter 4.
            click(select->Command1(3));
        } else {
            seen << QStringLiteral("back");
            click(select->Command1(ChapterSelect::kBackIndex));
        }
        return true;
    });
    // Through the highlight, which lies over the normal picture.
    movePointer(form, form.pic_load(0).geometry().center());
    ASSERT_TRUE(shown(form.pic_load(1)));
    click(form.pic_load(1));

    EXPECT_EQ(seen, QStringList({QStringLiteral("chapter 4"), QStringLiteral("back")}));
    // The click returns after the chapter select has been left, so no modal page may remain.
    EXPECT_EQ(m_host.modalDepth(), 0);
    EXPECT_FALSE(anyHighlight(form));
    EXPECT_EQ(m_state.CurrentChapter, 5);
    EXPECT_TRUE(shown(form.pic_aboutnn(0)));
    form.unload();
}

// A highlight goes out when the pointer moves over the background, not when it leaves the button,
// so several can be lit at once.
TEST_F(TitleScreenTest, HoverShowsHighlightsUntilThePointerMovesOverTheBackground)
{
    store(kKeyChapter, QStringLiteral("5"));
    TitleScreen form(m_context);
    start(form);

    movePointer(form, form.pic_new(0).geometry().center());
    EXPECT_TRUE(shown(form.pic_new(1)));
    // Moving on over the highlight itself keeps it.
    movePointer(form, form.pic_new(0).geometry().center() + QPoint(2, 0));
    EXPECT_TRUE(shown(form.pic_new(1)));
    // A quick move to the next button, with no movement over the background
    // between them, leaves both highlighted.
    movePointer(form, form.pic_end(0).geometry().center());
    EXPECT_TRUE(shown(form.pic_new(1)));
    EXPECT_TRUE(shown(form.pic_end(1)));
    // The corner pixels belong to the button too: topLeft() is its first pixel and bottomRight()
    // its last one inside.
    movePointer(form, form.pic_aboutnn(0).geometry().topLeft());
    movePointer(form, form.pic_info(0).geometry().bottomRight());
    EXPECT_TRUE(shown(form.pic_aboutnn(1)));
    EXPECT_TRUE(shown(form.pic_info(1)));
    EXPECT_FALSE(shown(form.pic_load(1)));

    // One move over a point outside all the buttons must clear the four highlights together.
    movePointer(form, QPoint(5, 5));
    EXPECT_FALSE(anyHighlight(form));
    // The normal pictures stay.
    EXPECT_TRUE(shown(form.pic_new(0)));
    EXPECT_TRUE(shown(form.pic_aboutnn(0)));
    form.unload();
}

struct VersionCase
{
    Version version;
    // The full text of the box, in UTF-16 as QString::fromUtf16 reads it.
    const char16_t* text;
};

class TitleScreenVersionTest : public TitleScreenTest,
                               public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(TitleScreenVersionTest, VersionBoxShowsTheVersionNumbers)
{
    TitleScreen form(m_context, GetParam().version);
    start(form);
    QString title;
    m_host.setIdleHandler([&] {
        auto* box = qobject_cast<MessageBox*>(m_host.topModal());
        // Takes the title once, while the box is open, since messageBoxes() is compared by text
        // alone and the box is gone after the click.
        if (!box || box->isUnloaded() || !title.isEmpty())
            return false;
        title = box->title();
        return false; // the host reads it out and answers OK
    });
    movePointer(form, form.pic_info(0).geometry().center());
    click(form.pic_info(1));

    EXPECT_EQ(m_host.messageBoxes(), QStringList(QString::fromUtf16(GetParam().text)));
    EXPECT_EQ(title, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_FALSE(anyHighlight(form));
    EXPECT_TRUE(m_store.writes().isEmpty());
    form.unload();
}

// Minor and revision are joined without a dot: {2, 10, 3} reads 2.103.
INSTANTIATE_TEST_SUITE_P(Numbers, TitleScreenVersionTest,
                         ::testing::Values(VersionCase{kVersion, u"ルミエノ Ver.1.00"},
                                           VersionCase{{2, 10, 3}, u"ルミエノ Ver.2.103"}),
                         [](const ::testing::TestParamInfo<VersionCase>& version) {
                             const Version& v = version.param.version;
                             return "Version_" + std::to_string(v.major) + "_" +
                                    std::to_string(v.minor) + "_" + std::to_string(v.revision);
                         });

TEST_F(TitleScreenTest, EndQuitsWithStatusZeroAndSavesNothing)
{
    store(kKeyChapter, QStringLiteral("2"));
    TitleScreen form(m_context);
    start(form);
    std::vector<int> quits;
    // The handler just notes the status, so the test runs on after the click; comparing the whole
    // list also shows that it was called exactly once.
    form.setQuitHandler([&](int status) { quits.push_back(status); });
    // A highlight is left as it is: the program ends at once.
    movePointer(form, form.pic_end(0).geometry().center());
    click(form.pic_end(1));

    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_TRUE(m_store.writes().isEmpty());
    EXPECT_TRUE(shown(form.pic_end(1)));
    form.unload();
}

TEST_F(TitleScreenTest, CloseRequestsAreRefused)
{
    TitleScreen form(m_context);
    start(form);
    // close() returns false when the widget refuses the close event; the form must then be neither
    // hidden nor unloaded, and unload() still ends it.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isUnloaded());
    form.unload();
}

TEST_F(TitleScreenTest, ProfileOpensTheProfilePage)
{
    store(kKeyChapter, QStringLiteral("5"));
    TitleScreen form(m_context);
    start(form);
    int pages = 0;
    // Closes the page through its own button. Without this answer the test would not show that the
    // player can leave the page; the count makes sure it opened once.
    m_host.setIdleHandler([&] {
        auto* page = qobject_cast<ProfilePage*>(m_host.topModal());
        if (!page || page->isUnloaded())
            return false;
        ++pages;
        click(page->Command1());
        return true;
    });
    movePointer(form, form.pic_aboutnn(0).geometry().center());
    click(form.pic_aboutnn(1));
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(anyHighlight(form));
    EXPECT_EQ(m_state.CurrentChapter, 5);
    EXPECT_TRUE(m_store.writes().isEmpty());
    form.unload();
}

} // namespace
} // namespace lumieno::testing
