/*
 * Plays the settings dialog by simulated clicks, pointer moves and keys on the simulated host's
 * clock, and checks three places: what the dialog shows, what lands in the game state, and what is
 * written to the store. A test puts its settings into the state before it builds the dialog, opens
 * it, and closes it again, as no window may stay open behind a test. Clicking a speed starts a
 * sample typed into a label while simulated time passes. Whatever must happen in the middle of
 * that typing is therefore scheduled on the host before the click, and the host is then run until
 * the dialog is idle or gone.
 */
#include "screen_test.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/option_button.h"
#include "screens/windows/settings_dialog.h"
#include "support/case_name.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace lumieno::testing {
namespace {

// Starts from the new game values; a test that needs other settings changes m_state before it
// constructs the dialog.
class SettingsDialogTest : public ScreenTest
{
protected:
    SettingsDialogTest()
    {
        ResetGameState(m_state);
        // The log must start empty, so that a test can read it as the dialog's own writes, or as
        // proof that there were none.
        m_store.clearWrites();
    }

    // The dialog as the game window opens it, shown but not modal, so the
    // test plays the player directly.
    void open(SettingsDialog& form)
    {
        form.load();
        form.show();
    }

    // Returns the index of the checked option in one group, reached through a pointer to the
    // accessor, or -1 if none is checked. With options 1 and 3 both checked, found is already 1
    // when 3 is met, so the check fails the test, and 3 is returned.
    static int selected(SettingsDialog& form, OptionButton& (SettingsDialog::*option)(int) const,
                        int count)
    {
        int found = -1;
        for (int index = 0; index < count; ++index) {
            if ((form.*option)(index).isChecked()) {
                EXPECT_EQ(found, -1) << "two options of one group selected";
                found = index;
            }
        }
        return found;
    }
    // Clicks a speed option and lets the sample it types run to its end, or
    // to the dialog's closing.
    void clickAndWatch(SettingsDialog& form, int option)
    {
        click(form.Option1(option));
        // Both conditions read the form, so it must outlive the wait. A test that deletes the
        // dialog during the typing has to wait on something else.
        m_host.runUntil([&] { return form.isUnloaded() || form.PreviewBusy() == 0; });
    }

    // Speed indexes are the stored MessageSpeed values and do not follow the order on screen: 3 is
    // the fastest, then 0, 1 and 2 from quick to slow.
    static int speed(SettingsDialog& form) { return selected(form, &SettingsDialog::Option1, 4); }
    static int mode(SettingsDialog& form) { return selected(form, &SettingsDialog::Option2, 2); }
    // The index runs against the stored flag: option 0 is ON and option 1 is OFF, while SoundUse
    // is 0 for off.
    static int sound(SettingsDialog& form) { return selected(form, &SettingsDialog::Option3, 2); }

    // A press of one of the scroll bar's arrows, where the player would click.
    static void pressArrow(QScrollBar& bar, QStyle::SubControl arrow)
    {
        // Where the arrows lie is up to the style, so the style is asked. The scroll bar's own
        // initStyleOption() is protected, so the fields are copied by hand.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        option.subControls = QStyle::SC_All;
        const QRect area = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, &bar);
        // A style that draws no such arrow gives an empty rectangle, whose centre would be a click
        // on something else. The assertion leaves this helper, not the calling test.
        ASSERT_FALSE(area.isEmpty());
        click(bar, area.center());
    }
};

TEST_F(SettingsDialogTest, OpensWithTheNewGameDefaults)
{
    SettingsDialog form(m_context);
    open(form);
    EXPECT_EQ(speed(form), 1);
    EXPECT_EQ(form.Option1(1).text(), QStringLiteral("普通"));
    EXPECT_EQ(mode(form), 0);
    EXPECT_EQ(form.Option2(0).text(), QStringLiteral("マニュアル"));
    EXPECT_EQ(form.lbl_Interval().text(), QStringLiteral("3"));
    EXPECT_EQ(form.VScroll1().value(), 3);
    EXPECT_EQ(sound(form), 0);
    EXPECT_EQ(form.Option3(0).text(), QStringLiteral("ON"));
    // Option 1 is selected by the loading, not by a click, so no sample may have started.
    EXPECT_TRUE(form.Label4().text().isEmpty());
    EXPECT_EQ(form.PreviewBusy(), 0);
    click(form.Command1());
}

TEST_F(SettingsDialogTest, OpensWithTheCurrentSettingsWithoutTypingTheSample)
{
    m_state.MessageSpeed = 3;
    m_state.MessageType = 1;
    m_state.MessageTimer = 10;
    m_state.SoundUse = 2; // any non-zero value is "ON"
    SettingsDialog form(m_context);
    // Typing needs the clock to move, so an unchanged time after opening shows that selecting the
    // loaded speed typed nothing.
    const qint64 before = m_host.now();
    open(form);
    EXPECT_EQ(speed(form), 3);
    EXPECT_EQ(form.Option1(3).text(), QStringLiteral("最速"));
    // The fastest option is the leftmost.
    for (int index = 0; index < 3; ++index)
        EXPECT_LT(form.Option1(3).x(), form.Option1(index).x());
    EXPECT_EQ(mode(form), 1);
    EXPECT_EQ(form.lbl_Interval().text(), QStringLiteral("10"));
    EXPECT_EQ(form.VScroll1().value(), 10);
    EXPECT_EQ(sound(form), 0);
    EXPECT_TRUE(form.Label4().text().isEmpty());
    EXPECT_EQ(m_host.now(), before);

    // OK straight away stores what was loaded, the sound flag as 1.
    click(form.Command1());
    EXPECT_EQ(m_state.MessageSpeed, 3);
    EXPECT_EQ(m_state.MessageType, 1);
    EXPECT_EQ(m_state.MessageTimer, 10);
    // The dialog knows just ON and OFF, so the 2 it was loaded with comes back as 1.
    EXPECT_EQ(m_state.SoundUse, 1);
    EXPECT_EQ(storedOnDisk(kKeySound), QStringLiteral("1"));
}

TEST_F(SettingsDialogTest, SoundOffIsShownAsOff)
{
    m_state.SoundUse = 0;
    SettingsDialog form(m_context);
    open(form);
    EXPECT_EQ(sound(form), 1);
    click(form.Command1());
    EXPECT_EQ(m_state.SoundUse, 0);
}

TEST_F(SettingsDialogTest, SettingsOutOfRangeAreShownAsTheDefaults)
{
    // One value past the last speed, one below the first mode and one above the longest interval.
    // The dialog replaces them on opening, and OK then puts the replacements into the state.
    m_state.MessageSpeed = 7;
    m_state.MessageType = -1;
    m_state.MessageTimer = 40;
    SettingsDialog form(m_context);
    open(form);
    EXPECT_EQ(speed(form), kDefaultSpeed);
    EXPECT_EQ(mode(form), kDefaultType);
    EXPECT_EQ(form.lbl_Interval().text(), QString::number(kDefaultTimer));
    EXPECT_EQ(form.VScroll1().value(), kDefaultTimer);
    click(form.Command1());
    EXPECT_EQ(m_state.MessageSpeed, kDefaultSpeed);
    EXPECT_EQ(m_state.MessageType, kDefaultType);
    EXPECT_EQ(m_state.MessageTimer, kDefaultTimer);
}

TEST_F(SettingsDialogTest, OkStoresWhatIsSelectedAndSavesIt)
{
    // OK saves the name along with the four settings, so it needs a value that can be recognised.
    m_state.CharaName = QStringLiteral("太郎");
    SettingsDialog form(m_context);
    open(form);
    click(form.Option1(2)); // "遅い": types the sample first
    click(form.Option2(1));
    click(form.Option3(1));
    ASSERT_EQ(speed(form), 2);
    ASSERT_EQ(mode(form), 1);
    ASSERT_EQ(sound(form), 1);
    // Each group keeps its own selection.
    EXPECT_TRUE(form.Option1(2).isChecked());
    EXPECT_TRUE(form.Option2(1).isChecked());
    form.VScroll1().setValue(7);
    EXPECT_EQ(form.lbl_Interval().text(), QStringLiteral("7"));
    // Drops whatever was logged before OK, so the list compared below holds the writes of that
    // click and their order.
    m_store.clearWrites();

    click(form.Command1());
    EXPECT_TRUE(form.isUnloaded());
    // Unloading hides the dialog but does not destroy it, so it can still be questioned here.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(m_state.MessageSpeed, 2);
    EXPECT_EQ(m_state.MessageType, 1);
    EXPECT_EQ(m_state.MessageTimer, 7);
    EXPECT_EQ(m_state.SoundUse, 0);
    EXPECT_EQ(m_store.writes(),
              QStringList({QStringLiteral("Chara_nm=太郎"), QStringLiteral("Message_speed=2"),
                           QStringLiteral("Message_type=1"), QStringLiteral("Message_timer=7"),
                           QStringLiteral("Sound_use=0")}));
    EXPECT_EQ(storedOnDisk(kKeyName), QStringLiteral("太郎"));
    EXPECT_EQ(storedOnDisk(kKeySpeed), QStringLiteral("2"));
    EXPECT_EQ(storedOnDisk(kKeyType), QStringLiteral("1"));
    EXPECT_EQ(storedOnDisk(kKeyTimer), QStringLiteral("7"));
    EXPECT_EQ(storedOnDisk(kKeySound), QStringLiteral("0"));
    // The chapter is not among the five values OK saves, and the folder is new for this test, so
    // the key must not exist on disk.
    EXPECT_EQ(storedOnDisk(kKeyChapter), QStringLiteral("<absent>"));
}

// A speed option and the time its sample takes for one character.
struct PaceCase
{
    int option;
    int msPerCharacter;
};

class SettingsDialogPaceTest : public SettingsDialogTest,
                               public ::testing::WithParamInterface<PaceCase>
{
};

// Looks at the label one millisecond before each character's time is up. At 100 ms a character the
// looks fall at 99, 199 and so on to 1699, and must find 1, 2 and so on to 17 characters: the
// first appears within the first interval, not after it.
TEST_P(SettingsDialogPaceTest, TheSampleIsTypedAtTheClickedSpeed)
{
    SettingsDialog form(m_context);
    open(form);
    std::vector<qint64> typedAt;
    QStringList typed;
    const qint64 start = m_host.now();
    for (int k = 1; k <= 17; ++k) {
        // Scheduled before the click, because the typing runs inside clickAndWatch and the test
        // gets no turn until it has ended.
        m_host.at(start + k * GetParam().msPerCharacter - 1, [&] {
            typed << form.Label4().text();
            typedAt.push_back(m_host.now() - start);
        });
    }
    clickAndWatch(form, GetParam().option);

    // The last character is followed by its wait too, so the typing takes 17 intervals and not 16:
    // 1700 ms at 100 ms each.
    EXPECT_EQ(m_host.now() - start, 17 * GetParam().msPerCharacter);
    EXPECT_EQ(form.Label4().text(), SettingsDialog::kSample);
    EXPECT_EQ(form.PreviewBusy(), 0);
    // Guards the indexing below: a look that never ran would leave the list short.
    ASSERT_EQ(typed.size(), 17);
    for (int k = 1; k <= 17; ++k)
        EXPECT_EQ(typed[k - 1], SettingsDialog::kSample.left(k));
    click(form.Command1());
}

// Option 3 is left out because it types nothing; it has a test of its own.
INSTANTIATE_TEST_SUITE_P(Speeds, SettingsDialogPaceTest,
                         ::testing::Values(PaceCase{0, 50}, PaceCase{1, 100}, PaceCase{2, 150}),
                         [](const ::testing::TestParamInfo<PaceCase>& pace) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is put together as, for example, Option0_50msPerCharacter.
                             return "Option" + std::to_string(pace.param.option) + "_" +
                                    std::to_string(pace.param.msPerCharacter) + "msPerCharacter";
                         });

TEST_F(SettingsDialogTest, FastestShowsItsSentenceAtOnce)
{
    SettingsDialog form(m_context);
    open(form);
    const qint64 start = m_host.now();
    click(form.Option1(3));
    // The whole sentence must be there when the click returns, with no simulated time spent on it.
    EXPECT_EQ(m_host.now(), start);
    EXPECT_EQ(form.Label4().text(), QStringLiteral("メッセージを一度に全部表示します"));
    EXPECT_EQ(form.PreviewBusy(), 0);
    click(form.Command1());
}

TEST_F(SettingsDialogTest, AClickDuringTheSampleChangesTheSelectionButNotTheTyping)
{
    SettingsDialog form(m_context);
    open(form);
    const qint64 start = m_host.now();
    bool busyThen = false;
    m_host.at(start + 450, [&] {
        // Starting from false, this also shows that the scheduled click really ran.
        busyThen = form.PreviewBusy() == 1;
        click(form.Option1(2)); // "遅い" must not slow the typing down
    });
    m_host.at(start + 950, [&] { click(form.Option1(3)); }); // "最速" must not cut it short
    clickAndWatch(form, 1);

    EXPECT_TRUE(busyThen);
    // 17 characters at the 100 ms of option 1: the pace is fixed when the typing starts, and
    // neither later click lengthens or shortens it.
    EXPECT_EQ(m_host.now() - start, 1700);
    EXPECT_EQ(form.Label4().text(), SettingsDialog::kSample);
    // The last click wins the selection, and OK stores that one, not the speed the sample was
    // typed at.
    EXPECT_EQ(speed(form), 3);
    EXPECT_EQ(form.PreviewBusy(), 0);

    click(form.Command1());
    EXPECT_EQ(m_state.MessageSpeed, 3);
    EXPECT_EQ(storedOnDisk(kKeySpeed), QStringLiteral("3"));
}

TEST_F(SettingsDialogTest, OkDuringTheSampleEndsTheTypingWithoutTouchingTheDialog)
{
    SettingsDialog form(m_context);
    open(form);
    const qint64 start = m_host.now();
    m_host.at(start + 300, [&] {
        click(form.Option1(0)); // stored as chosen at the moment OK is pressed
        click(form.Command1());
    });
    clickAndWatch(form, 2);

    EXPECT_TRUE(form.isUnloaded());
    EXPECT_EQ(m_host.now() - start, 300);
    // At 150 ms a character two are typed by 299 ms. The third is due no earlier than 300, the
    // moment OK closes the dialog, and must not appear any more.
    EXPECT_EQ(form.Label4().text(), SettingsDialog::kSample.left(2));
    EXPECT_EQ(m_state.MessageSpeed, 0);
    EXPECT_EQ(storedOnDisk(kKeySpeed), QStringLiteral("0"));
}

TEST_F(SettingsDialogTest, TheSampleStopsWhenTheDialogIsDestroyedDuringIt)
{
    // On the heap, because it is deleted from a scheduled action while its sample is still being
    // typed.
    auto* form = new SettingsDialog(m_context);
    open(*form);
    const qint64 start = m_host.now();
    m_host.at(start + 200, [&] {
        click(form->Command1());
        delete form;
        // Ends the wait below, which watches this pointer; clickAndWatch would go on reading the
        // deleted dialog.
        form = nullptr;
    });
    // As a player's click would, from the button itself.
    OptionButton* normal = &form->Option1(1);
    normal->click();
    m_host.runUntil([&] { return form == nullptr; });
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(m_host.now() - start, 200);
    // The sample would have needed 1500 ms more, so a step still pending would run within this
    // time.
    m_host.runFor(5000); // nothing of the dialog is left to run
}

TEST_F(SettingsDialogTest, TheSampleRunsInsideTheModalDialog)
{
    SettingsDialog form(m_context);
    qint64 start = -1;
    qint64 typingTook = -1;
    // The dialog's own loop runs the typing while it is open; the player
    // watches the sample to its end, then presses OK.
    m_host.setIdleHandler([&] {
        if (m_host.topModal() != &form || form.isUnloaded())
            return false;
        // The first turn clicks a speed; -1 marks that this has not happened yet.
        if (start < 0) {
            start = m_host.now();
            click(form.Option1(0));
            return true;
        }
        if (form.PreviewBusy() == 1)
            return false;
        typingTook = m_host.now() - start;
        click(form.Command1());
        return true;
    });
    form.showModal();
    // The same 850 ms as in a dialog that is not modal.
    EXPECT_EQ(typingTook, 17 * 50);
    EXPECT_TRUE(form.isUnloaded());
    EXPECT_EQ(m_state.MessageSpeed, 0);
}

TEST_F(SettingsDialogTest, TheIntervalStaysWithinOneToTen)
{
    SettingsDialog form(m_context);
    open(form);
    QScrollBar& bar = form.VScroll1();
    pressArrow(bar, QStyle::SC_ScrollBarAddLine); // the lower arrow raises it
    EXPECT_EQ(form.lbl_Interval().text(), QStringLiteral("4"));
    // From 4, twelve presses would lead to 16; the bar stops at 10. Fifteen presses back would
    // lead to -5, and it stops at 1.
    for (int press = 0; press < 12; ++press)
        pressArrow(bar, QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(form.lbl_Interval().text(), QStringLiteral("10"));
    for (int press = 0; press < 15; ++press)
        pressArrow(bar, QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(form.lbl_Interval().text(), QStringLiteral("1"));
    click(form.Command1());
    EXPECT_EQ(m_state.MessageTimer, 1);
    EXPECT_EQ(storedOnDisk(kKeyTimer), QStringLiteral("1"));
}

TEST_F(SettingsDialogTest, PointingAtModesAndSoundsExplainsThem)
{
    SettingsDialog form(m_context);
    open(form);
    // The manual mode comes last on purpose: its text is the one that must still be standing after
    // the loop.
    const struct
    {
        QWidget* option;
        QString help;
    } cases[] = {
        {&form.Option3(1), QStringLiteral("効果音を再生しません")},
        {&form.Option3(0), QStringLiteral("効果音を再生します")},
        {&form.Option2(1), QStringLiteral("指定秒数が経過すると次のメッセージを表示します")},
        {&form.Option2(0),
         QStringLiteral(
             "エンターまたはスペースキーの押下\n"
             "もしくはメッセージ右下に表示される▼をクリックして次のメッセージを表示します")},
    };
    for (const auto& c : cases) {
        // The pointer position is given in the dialog's coordinates, so the option's centre is
        // mapped to them.
        movePointer(form, c.option->mapTo(&form, c.option->rect().center()));
        EXPECT_EQ(form.Label4().text(), c.help);
    }
    // The help stays when the pointer moves on to controls without help.
    movePointer(form, form.Option1(1).mapTo(&form, form.Option1(1).rect().center()));
    movePointer(form, form.Command1().geometry().center());
    movePointer(form, QPoint(2, 2));
    EXPECT_EQ(form.Label4().text(), cases[3].help);
    // Pointing changes no selection.
    EXPECT_EQ(mode(form), 0);
    EXPECT_EQ(sound(form), 0);
    click(form.Command1());
}

TEST_F(SettingsDialogTest, HelpDuringTheSampleIsOverwrittenByTheNextCharacter)
{
    SettingsDialog form(m_context);
    open(form);
    const qint64 start = m_host.now();
    QString seen;
    // Falls between two characters of the 100 ms typing, so the help can be seen before the next
    // one replaces it.
    m_host.at(start + 250, [&] {
        movePointer(form, form.Option3(1).mapTo(&form, form.Option3(1).rect().center()));
        seen = form.Label4().text();
    });
    clickAndWatch(form, 1);
    EXPECT_EQ(seen, QStringLiteral("効果音を再生しません"));
    // Had the typing added to the label instead of setting its text, the help would still stand in
    // front of the sample.
    EXPECT_EQ(form.Label4().text(), SettingsDialog::kSample);
    click(form.Command1());
}

TEST_F(SettingsDialogTest, CloseRequestsAreRefused)
{
    SettingsDialog form(m_context);
    open(form);
    // close() returns false when the window refuses to go. Nothing may be saved by the attempt,
    // and the dialog stays open until OK.
    EXPECT_FALSE(form.close());
    EXPECT_FALSE(form.isUnloaded());
    EXPECT_TRUE(m_store.writes().isEmpty());
    click(form.Command1());
}

// Enter and Escape mean OK wherever the focus is: the choices are stored and
// saved, and the dialog closes.
TEST_F(SettingsDialogTest, EnterAndEscapeMeanOk)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // Cleared for each key, so the five writes counted at the end, the name and four settings,
        // belong to that key alone.
        m_store.clearWrites();
        SettingsDialog form(m_context);
        open(form);
        click(form.Option1(2));
        m_host.runUntil([&] { return form.PreviewBusy() == 0; });
        // The focus is put on an option, away from OK, to show that the key works from there too.
        form.Option2(1).setFocus();
        QTest::keyClick(&form.Option2(1), key);
        EXPECT_TRUE(form.isUnloaded()) << key;
        EXPECT_EQ(m_state.MessageSpeed, 2) << key;
        EXPECT_EQ(m_store.writes().size(), 5) << key;
    }
}

// Tab reaches the interval's arrows, and the arrow keys move it as the arrows
// do (down raises it), within 1 to 10; the number beside it shows the focus.
TEST_F(SettingsDialogTest, TheIntervalArrowsAreReachedAndMovedWithTheKeyboard)
{
    SettingsDialog form(m_context);
    open(form);
    // Widgets get the keyboard focus only in the active window, and the hasFocus() checks below
    // depend on it.
    QApplication::setActiveWindow(&form);
    form.Option2(0).setFocus();
    // The focus chain also holds widgets that take no focus, so these are skipped to find the next
    // candidate after the first mode.
    QWidget* next = form.Option2(0).nextInFocusChain();
    while (next && next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    EXPECT_EQ(next, &form.Option2(1));
    form.Option2(1).setFocus();
    QTest::keyClick(&form.Option2(1), Qt::Key_Tab);
    ASSERT_TRUE(form.VScroll1().hasFocus());
    EXPECT_EQ(form.lbl_Interval().lineWidth(), 2);
    QTest::keyClick(&form.VScroll1(), Qt::Key_Down);
    EXPECT_EQ(form.lbl_Interval().text(), QStringLiteral("4"));
    // Up lowers the interval: twelve presses from 4 would pass below zero, but it stops at 1.
    for (int press = 0; press < 12; ++press)
        QTest::keyClick(&form.VScroll1(), Qt::Key_Up);
    EXPECT_EQ(form.lbl_Interval().text(), QStringLiteral("1"));
    QTest::keyClick(&form.VScroll1(), Qt::Key_Tab);
    EXPECT_FALSE(form.VScroll1().hasFocus());
    // The frame around the number is 2 wide while the bar has the focus and must go back to 1 when
    // Tab leaves it.
    EXPECT_EQ(form.lbl_Interval().lineWidth(), 1);
    click(form.Command1());
    EXPECT_EQ(m_state.MessageTimer, 1);
}

} // namespace
} // namespace lumieno::testing
