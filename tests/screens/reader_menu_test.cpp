// The reader's menu over the game window, on simulated time: the entries the
// window offers in the table's order, greyed where they cannot act; every
// entry chosen by a click, and what it does; the ways it closes; reading
// held while it is open, each wait going on with the time it had left; the
// keyboard moving among the entries as they stand; what a screen reader
// reads of it.

#include "platform/display/surface_view.h"
#include "platform/speech/sim_voice.h"
#include "screens/reader/page_feed.h"
#include "screens/reader/reader_controls.h"
#include "screens/reader/sound_volume.h"
#include "screens/widgets/backlog_view.h"
#include "screens/widgets/menu_button.h"
#include "screens/widgets/menu_view.h"
#include "script/runner_fixture.h"
#include "state/sound_settings.h"
#include "state/speech_settings.h"
#include "support/case_name.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace lumieno::testing {
namespace {

using A = ReaderAction;
using S = MenuSetting;
using Choice = std::variant<ReaderAction, MenuSetting>;

QStringList pages(int count)
{
    QStringList lines;
    for (int page = 1; page <= count; ++page)
        lines << QStringLiteral("8 1 話し手,頁%1の文").arg(page);
    return lines;
}

// A key alone, as the windowing system sends one pressed while its
// modifiers are already held.
void sendKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    holdKey(window, key, modifiers);
    releaseKey(window, key, modifiers);
}

std::string nameOf(const Choice& choice)
{
    if (const auto* action = std::get_if<ReaderAction>(&choice))
        return infoOf(*action).id.toString().toStdString();
    switch (std::get<MenuSetting>(choice)) {
    case S::VoiceSlower:
        return "voice-slower";
    case S::VoiceFaster:
        return "voice-faster";
    case S::VoiceQuieter:
        return "voice-quieter";
    case S::VoiceLouder:
        return "voice-louder";
    case S::CopyPages:
        return "copy-pages";
    }
    return "?";
}

class MenuTest : public RunnerTest
{
public:
    GameWindow& game() { return *window; }
    GameFixture& gameFixture() { return fixture; }
    int settingsOpenings() const { return settingsOpened; }

    ReaderMenu& menu() { return window->reader().menu(); }
    MenuView& view() { return menu().view(); }
    int line() const { return window->runner().currentLine(); }
    void rightClickScene() { click(window->main(), Qt::RightButton); }

    int indexOf(const Choice& choice)
    {
        if (const auto* action = std::get_if<ReaderAction>(&choice))
            return menu().indexOf(*action);
        return menu().indexOf(std::get<MenuSetting>(choice));
    }
    MenuButton& button(const Choice& choice)
    {
        const int index = indexOf(choice);
        EXPECT_GE(index, 0) << nameOf(choice);
        return view().button(std::max(index, 0));
    }
    // The entries shown, in their order, by name.
    std::vector<std::string> shown()
    {
        std::vector<std::string> names;
        for (const MenuEntry* entry : menu().entries())
            names.push_back(nameOf(entry->what));
        return names;
    }
    std::string focused()
    {
        const int index = view().focused();
        return index < 0 ? "(none)" : nameOf(menu().entries()[std::size_t(index)]->what);
    }
    // The game window at a waiting page of a chapter of pages, the menu open.
    void openAtAWaitingPage(int count = 3)
    {
        fixture.writeScenario(0, pages(count));
        open();
        ASSERT_TRUE(runUntilWaiting());
        rightClickScene();
        ASSERT_TRUE(menu().isOpen());
    }
};

// --- the entries -----------------------------------------------------------------

// The table's entries that the game window offers, in its order; an action
// the window comes to offer (going back a page, a quick return) appears in
// its row without more.
TEST_F(MenuTest, TheEntriesAreTheTablesThatTheWindowOffers)
{
    openAtAWaitingPage();
    const std::vector<std::string> reading = {
        "backlog",       "skip-read",    "auto-advance",  "copy",         "back-page",
        "settings",      "volume-down",  "volume-up",     "mute",         "read-aloud",
        "voice-slower",  "voice-faster", "voice-quieter", "voice-louder", "copy-pages",
        "back-to-title", "close"};
    EXPECT_EQ(shown(), reading);
    EXPECT_EQ(button(A::Backlog).text(), QStringLiteral("バックログ"));
    EXPECT_EQ(button(A::Backlog).accessibleDescription(), QStringLiteral("読む"));
    sendKey(*window, Qt::Key_Escape);

    window->reader().actions().offer(A::QuickReturn, [](const ActionInput&) {});
    rightClickScene();
    std::vector<std::string> more = reading;
    more.insert(more.begin() + 5, "quick-return");
    EXPECT_EQ(shown(), more);
    EXPECT_EQ(button(A::BackPage).accessibleDescription(), QStringLiteral("戻る"));
    EXPECT_EQ(button(A::BackPage).accessibleName(), infoOf(A::BackPage).label);
}

// What cannot act now is greyed and passed by the focus: the backlog while a
// page is typed, a louder sound at 100 %. Once the page waits, the backlog
// can be opened and has the focus.
TEST_F(MenuTest, WhatCannotActNowIsGreyedAndPassedByTheFocus)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, pages(2));
    open();
    fixture.host().runFor(300);
    ASSERT_TRUE(window->runner().messages().isTyping());
    rightClickScene();
    ASSERT_TRUE(menu().isOpen());
    EXPECT_FALSE(button(A::Backlog).isEnabled());
    EXPECT_FALSE(button(A::VolumeUp).isEnabled());
    EXPECT_TRUE(button(A::VolumeDown).isEnabled());
    EXPECT_EQ(focused(), "skip-read");
    click(button(A::Backlog));
    EXPECT_TRUE(menu().isOpen());
    EXPECT_FALSE(window->reader().backlog().isOpen());
    sendKey(*window, Qt::Key_Escape);

    ASSERT_TRUE(runUntilWaiting());
    rightClickScene();
    EXPECT_TRUE(button(A::Backlog).isEnabled());
    EXPECT_EQ(focused(), "backlog");
}

struct EntryCase
{
    const char* name;
    Choice choice;
    std::function<void(MenuTest&)> arrange; // before the window opens
    std::function<void(MenuTest&)> check;
    bool closes;
};

class MenuEntries : public MenuTest, public ::testing::WithParamInterface<EntryCase>
{
};

// Each entry, clicked, does what it says; those that leave the menu close it
// first, the others stay open and show what changed.
TEST_P(MenuEntries, ClickedDoesWhatItSays)
{
    const EntryCase& c = GetParam();
    QGuiApplication::clipboard()->setText(QStringLiteral("前から"));
    if (c.arrange)
        c.arrange(*this);
    openAtAWaitingPage(40);
    click(button(c.choice));
    EXPECT_EQ(menu().isOpen(), !c.closes);
    c.check(*this);
}

SoundSettings volumeOf(MenuTest& test)
{
    return test.game().volume().settings();
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuEntries,
    ::testing::Values(
        EntryCase{"Backlog",
                  A::Backlog,
                  {},
                  [](MenuTest& test) {
                      EXPECT_TRUE(test.game().reader().backlog().isOpen());
                      EXPECT_EQ(test.game().runner().pageState(), ChapterRunner::PageState::Held);
                  },
                  true},
        EntryCase{"SkipRead",
                  A::SkipRead,
                  {},
                  [](MenuTest& test) {
                      EXPECT_EQ(test.game().runner().pace(), ReadingPace::Skip);
                      test.gameFixture().host().runFor(300);
                      EXPECT_GT(test.game().runner().currentLine(), 3);
                  },
                  true},
        EntryCase{"AutoAdvance",
                  A::AutoAdvance,
                  {},
                  [](MenuTest& test) {
                      EXPECT_EQ(test.gameFixture().state().MessageType, 1);
                      test.gameFixture().host().runFor(3000);
                      EXPECT_EQ(test.game().runner().currentLine(), 2);
                  },
                  true},
        EntryCase{"Copy",
                  A::Copy,
                  {},
                  [](MenuTest&) {
                      EXPECT_EQ(QGuiApplication::clipboard()->text(),
                                QStringLiteral("話し手\n頁1の文"));
                  },
                  true},
        EntryCase{"Settings",
                  A::Settings,
                  {},
                  [](MenuTest& test) {
                      test.gameFixture().host().runFor(10);
                      EXPECT_EQ(test.settingsOpenings(), 1);
                  },
                  true},
        EntryCase{"VolumeDown",
                  A::VolumeDown,
                  {},
                  [](MenuTest& test) {
                      EXPECT_EQ(volumeOf(test).volume, 90);
                      EXPECT_DOUBLE_EQ(test.gameFixture().host().soundVolume(), volumeGain(90));
                      EXPECT_EQ(test.gameFixture().store().readSetting(kApplication, kSoundSection,
                                                                       kKeyVolume, QString()),
                                QStringLiteral("90"));
                      EXPECT_EQ(test.button(A::VolumeDown).accessibleDescription(),
                                QStringLiteral("音量 90%"));
                  },
                  false},
        EntryCase{"VolumeUp", A::VolumeUp,
                  [](MenuTest& test) {
                      writeSoundSettings(test.gameFixture().store(), {50, false});
                  },
                  [](MenuTest& test) {
                      EXPECT_EQ(volumeOf(test).volume, 60);
                      EXPECT_DOUBLE_EQ(test.gameFixture().host().soundVolume(), volumeGain(60));
                  },
                  false},
        EntryCase{"Mute",
                  A::Mute,
                  {},
                  [](MenuTest& test) {
                      EXPECT_TRUE(volumeOf(test).muted);
                      EXPECT_EQ(test.gameFixture().host().soundVolume(), 0.0);
                      EXPECT_TRUE(test.button(A::Mute).isChecked());
                  },
                  false},
        EntryCase{"ReadAloud",
                  A::ReadAloud,
                  {},
                  [](MenuTest& test) {
                      EXPECT_TRUE(test.game().pages().readAloud().isOn());
                      ASSERT_NE(test.gameFixture().host().madeVoice(), nullptr);
                      EXPECT_TRUE(test.button(A::ReadAloud).isChecked());
                  },
                  false},
        EntryCase{"VoiceSlower",
                  S::VoiceSlower,
                  {},
                  [](MenuTest& test) {
                      EXPECT_EQ(test.game().pages().readAloud().rate(), -10);
                      EXPECT_EQ(test.button(S::VoiceSlower).accessibleDescription(),
                                QStringLiteral("声の速さ −10"));
                  },
                  false},
        EntryCase{"VoiceFaster",
                  S::VoiceFaster,
                  {},
                  [](MenuTest& test) { EXPECT_EQ(test.game().pages().readAloud().rate(), 10); },
                  false},
        EntryCase{"VoiceQuieter",
                  S::VoiceQuieter,
                  {},
                  [](MenuTest& test) { EXPECT_EQ(test.game().pages().readAloud().volume(), -10); },
                  false},
        EntryCase{"VoiceLouder",
                  S::VoiceLouder,
                  {},
                  [](MenuTest& test) {
                      EXPECT_EQ(test.game().pages().readAloud().volume(), 10);
                      EXPECT_EQ(test.button(S::VoiceLouder).accessibleDescription(),
                                QStringLiteral("声の大きさ +10"));
                  },
                  false},
        EntryCase{"CopyPages",
                  S::CopyPages,
                  {},
                  [](MenuTest& test) {
                      EXPECT_TRUE(test.game().pages().clipboard().isOn());
                      EXPECT_TRUE(test.button(S::CopyPages).isChecked());
                  },
                  false},
        EntryCase{"BackToTitle",
                  A::BackToTitle,
                  {},
                  [](MenuTest& test) { EXPECT_TRUE(test.game().isUnloaded()); },
                  true},
        EntryCase{"Close",
                  A::Close,
                  {},
                  [](MenuTest& test) {
                      EXPECT_EQ(test.game().runner().pageState(),
                                ChapterRunner::PageState::Waiting);
                  },
                  true}),
    CaseName());

// At the ends of their ranges the voice's entries are greyed. Chosen from
// the keyboard up to the end, the entry gives the focus to none other, so
// that Enter pressed once more does nothing; the arrows go on from there.
TEST_F(MenuTest, AnEntryAtTheEndOfItsRangeIsGreyedAndChoosesNothingElse)
{
    writeVoiceRate(fixture.store(), kVoiceSettingLimit - kVoiceSettingStep);
    openAtAWaitingPage();
    view().focusEntry(indexOf(S::VoiceFaster));
    sendKey(*window, Qt::Key_Return);
    EXPECT_EQ(window->pages().readAloud().rate(), kVoiceSettingLimit);
    EXPECT_FALSE(button(S::VoiceFaster).isEnabled());
    EXPECT_TRUE(button(S::VoiceSlower).isEnabled());
    EXPECT_EQ(focused(), "(none)");
    sendKey(*window, Qt::Key_Return);
    EXPECT_EQ(window->pages().readAloud().rate(), kVoiceSettingLimit);
    EXPECT_TRUE(menu().isOpen());
    sendKey(*window, Qt::Key_Left);
    EXPECT_EQ(focused(), "voice-slower");
}

// --- closing -------------------------------------------------------------------------

struct CloseCase
{
    const char* name;
    std::function<void(MenuTest&, GameWindow&)> close;
};

class ClosingTheMenu : public MenuTest, public ::testing::WithParamInterface<CloseCase>
{
};

// However it closes, the page waits as it did, and the next Enter moves on.
TEST_P(ClosingTheMenu, LeavesThePageWaitingAsItWas)
{
    openAtAWaitingPage();
    GetParam().close(*this, *window);
    EXPECT_FALSE(menu().isOpen());
    EXPECT_FALSE(view().isVisible());
    EXPECT_EQ(window->runner().pageState(), ChapterRunner::PageState::Waiting);
    EXPECT_FALSE(window->reader().backlog().isOpen());
    EXPECT_EQ(line(), 1);
    sendKey(*window, Qt::Key_Return);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingTheMenu,
    ::testing::Values(
        CloseCase{"RightClickOnThePanel",
                  [](MenuTest&, GameWindow& w) {
                      MenuView& view = w.reader().menu().view();
                      QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier,
                                        view.panel().topLeft() + QPoint(8, 8));
                  }},
        CloseCase{
            "RightClickOnAnEntry",
            [](MenuTest& test, GameWindow&) { click(test.button(A::Copy), Qt::RightButton); }},
        CloseCase{"RightClickAround",
                  [](MenuTest&, GameWindow& w) {
                      QTest::mouseClick(&w.reader().menu().view(), Qt::RightButton, Qt::NoModifier,
                                        QPoint(4, 4));
                  }},
        CloseCase{"ClickAround",
                  [](MenuTest&, GameWindow& w) {
                      QTest::mouseClick(&w.reader().menu().view(), Qt::LeftButton, Qt::NoModifier,
                                        QPoint(4, 4));
                  }},
        CloseCase{"Escape", [](MenuTest&, GameWindow& w) { sendKey(w, Qt::Key_Escape); }},
        CloseCase{"MenuKey", [](MenuTest&, GameWindow& w) { sendKey(w, Qt::Key_Menu); }},
        CloseCase{"ShiftF10",
                  [](MenuTest&, GameWindow& w) { sendKey(w, Qt::Key_F10, Qt::ShiftModifier); }},
        // A controller's B and Start, knowing only the window in front.
        CloseCase{"CloseByName",
                  [](MenuTest&, GameWindow& w) {
                      ActionSet* set = actionSetFor(w, *readerActionNamed(u"close"));
                      ASSERT_NE(set, nullptr);
                      EXPECT_TRUE(set->trigger(A::Close));
                  }},
        CloseCase{"MenuByName",
                  [](MenuTest&, GameWindow& w) {
                      ActionSet* set = actionSetFor(w, *readerActionNamed(u"menu"));
                      ASSERT_NE(set, nullptr);
                      EXPECT_TRUE(set->trigger(A::Menu));
                  }},
        CloseCase{"TheCloseEntry",
                  [](MenuTest& test, GameWindow&) { click(test.button(A::Close)); }},
        CloseCase{"PressFocusedOnTheCloseEntry",
                  [](MenuTest& test, GameWindow& w) {
                      test.menu().view().focusEntry(test.menu().indexOf(A::Close));
                      ActionSet* set = actionSetFor(w, *readerActionNamed(u"press-focused"));
                      ASSERT_NE(set, nullptr);
                      EXPECT_TRUE(set->trigger(A::PressFocused));
                  }}),
    CaseName());

// The window closed with the menu open takes the menu with it.
TEST_F(MenuTest, ClosingTheWindowClosesTheMenu)
{
    openAtAWaitingPage();
    window->unload();
    EXPECT_FALSE(menu().isOpen());
    EXPECT_FALSE(window->runner().isReadingHeld());
}

// --- holding the page ---------------------------------------------------------------

// Opened 1000 ms into a waiting page's 3 s automatic advance and held for
// 10 s, the page moves on 2000 ms after the menu closes.
TEST_F(MenuTest, AWaitingPagesAutomaticAdvanceGoesOnWithTheTimeItHadLeft)
{
    fixture.state().MessageType = 1;
    fixture.state().MessageTimer = 3;
    fixture.writeScenario(0, pages(3));
    open();
    ASSERT_TRUE(runUntilWaiting());
    const qint64 waitsFrom = now();
    fixture.host().runFor(1000);
    rightClickScene();
    fixture.host().runFor(10'000);
    EXPECT_EQ(line(), 1);
    const qint64 closedAt = now();
    sendKey(*window, Qt::Key_Escape);
    ASSERT_TRUE(fixture.host().runUntil([this] { return line() == 2; }));
    EXPECT_EQ(now(), closedAt + 2000);
    EXPECT_EQ(closedAt, waitsFrom + 11'000);
}

// A timed wait of 5 s held 2 s into it ends 3 s after the menu closes.
TEST_F(MenuTest, ATimedWaitGoesOnWithTheTimeItHadLeft)
{
    fixture.writeScenario(0, {QStringLiteral("0 5"), QStringLiteral("8 1 ,あと")});
    open();
    fixture.host().runFor(100); // the start timer: the wait begins
    fixture.host().runFor(2000);
    rightClickScene();
    ASSERT_TRUE(menu().isOpen());
    fixture.host().runFor(4000);
    EXPECT_EQ(line(), 1);
    const qint64 closedAt = now();
    sendKey(*window, Qt::Key_Escape);
    ASSERT_TRUE(fixture.host().runUntil([this] { return line() == 2; }));
    EXPECT_EQ(now(), closedAt + 3000);
}

// A waiting sound of 1000 ms held 400 ms into it: reading goes on 600 ms after
// the menu closes. The sound itself plays on.
TEST_F(MenuTest, AWaitingSoundsWaitGoesOnWithTheTimeItHadLeft)
{
    fixture.state().SoundUse = 1;
    fixture.writeSound(QStringLiteral("se.wav"), 1000);
    fixture.writeScenario(0, {QStringLiteral("1 se.wav"), QStringLiteral("8 1 ,あと")});
    open();
    fixture.host().runFor(100);
    ASSERT_EQ(fixture.host().sounds().size(), 1u);
    fixture.host().runFor(400);
    rightClickScene();
    fixture.host().runFor(3000);
    EXPECT_EQ(line(), 1);
    const qint64 closedAt = now();
    sendKey(*window, Qt::Key_Escape);
    ASSERT_TRUE(fixture.host().runUntil([this] { return line() == 2; }));
    EXPECT_EQ(now(), closedAt + 600);
    EXPECT_EQ(fixture.host().sounds()[0].cutAt, -1);
}

// Between two chapters, 300 ms into the second's 1000 ms: it opens 700 ms
// after the menu closes.
TEST_F(MenuTest, TheNextChapterOpensWithTheTimeItHadLeft)
{
    fixture.state().CurrentChapter = 1;
    fixture.writeScenario(1, pages(1));
    fixture.writeScenario(2, pages(1));
    open();
    ASSERT_TRUE(runUntilWaiting());
    sendKey(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([this] { return window->runner().tm_Next().isEnabled(); }));
    fixture.host().runFor(300);
    rightClickScene();
    fixture.host().runFor(5000);
    EXPECT_EQ(window->runner().currentFile(), QStringLiteral("dat/p01"));
    const qint64 closedAt = now();
    sendKey(*window, Qt::Key_Escape);
    ASSERT_TRUE(fixture.host().runUntil(
        [this] { return window->runner().currentFile() == QStringLiteral("dat/p02"); }));
    EXPECT_EQ(now(), closedAt + 700);
}

// A page being typed stops where it is: nothing is drawn while the menu is
// open, and the next character comes one pause after it closes.
TEST_F(MenuTest, TypingGoesOnWhereItWas)
{
    fixture.state().MessageSpeed = 2; // 150 ms a character
    fixture.writeScenario(0, {QStringLiteral("8 1 ,あいうえおかきくけこ")});
    open();
    fixture.host().runFor(100 + 4 * 150 + 75);
    ASSERT_TRUE(window->runner().messages().isTyping());
    const QImage typed = window->runner().messages().textBox().image();
    rightClickScene();
    fixture.host().runFor(5000);
    EXPECT_EQ(window->runner().messages().textBox().image(), typed);
    EXPECT_TRUE(window->runner().messages().isTyping());
    sendKey(*window, Qt::Key_Escape);
    fixture.host().runFor(149);
    EXPECT_EQ(window->runner().messages().textBox().image(), typed);
    fixture.host().runFor(1);
    EXPECT_NE(window->runner().messages().textBox().image(), typed);
    ASSERT_TRUE(runUntilWaiting(2000));
    EXPECT_EQ(window->runner().messages().page().lines,
              QStringList{QStringLiteral("あいうえおかきくけこ")});
}

// Skipping ends as the menu opens, and nothing of the reader's starts it,
// nor moves the page on, while the menu is open.
TEST_F(MenuTest, NothingMovesOnWhileItIsOpen)
{
    fixture.writeScenario(0, pages(40));
    open();
    ASSERT_TRUE(runUntilWaiting());
    sendKey(*window, Qt::Key_Tab);
    fixture.host().runFor(100);
    ASSERT_EQ(window->runner().pace(), ReadingPace::Skip);
    rightClickScene();
    EXPECT_EQ(window->runner().pace(), ReadingPace::Normal);
    const int stoodAt = line();
    holdKey(*window, Qt::Key_Control, Qt::ControlModifier);
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_A, Qt::Key_PageUp, Qt::Key_V, Qt::Key_Minus})
        sendKey(*window, key);
    turnWheel(view(), -3);
    // Asked by name, the reader's actions are out of reach under the menu.
    EXPECT_EQ(actionSetFor(*window, A::NextPage), nullptr);
    EXPECT_EQ(actionSetFor(*window, A::SkipRead), nullptr);
    fixture.host().runFor(60'000);
    releaseKey(*window, Qt::Key_Control);
    EXPECT_EQ(line(), stoodAt);
    EXPECT_EQ(window->runner().pace(), ReadingPace::Normal);
    EXPECT_EQ(fixture.state().MessageType, 0);
    EXPECT_FALSE(window->reader().backlog().isOpen());
    EXPECT_EQ(window->volume().settings().volume, 100);
    EXPECT_TRUE(menu().isOpen());
}

// --- the keyboard and a screen reader ---------------------------------------------

// The arrows move the focus among the entries as they stand (up and down to
// the nearest one of the row above or below, round from the last row to the
// first), Tab and Shift and Tab through them in order; greyed ones are passed
// by. Enter chooses the focused entry.
TEST_F(MenuTest, TheKeysMoveTheFocusAsTheEntriesStand)
{
    openAtAWaitingPage();
    ASSERT_EQ(focused(), "backlog");
    const struct
    {
        Qt::Key key;
        const char* focus;
    } steps[] = {
        {Qt::Key_Right, "skip-read"}, {Qt::Key_Right, "auto-advance"},
        {Qt::Key_Down, "settings"},   {Qt::Key_Down, "volume-down"},
        {Qt::Key_Right, "mute"},      {Qt::Key_Down, "read-aloud"},
        {Qt::Key_Up, "volume-down"},  {Qt::Key_Up, "settings"},
        {Qt::Key_Up, "backlog"},      {Qt::Key_Up, "back-to-title"},
        {Qt::Key_Down, "copy"},       {Qt::Key_Left, "auto-advance"},
        {Qt::Key_Tab, "copy"},        {Qt::Key_Tab, "settings"},
        {Qt::Key_Backtab, "copy"},    {Qt::Key_Left, "auto-advance"},
        {Qt::Key_Left, "skip-read"},  {Qt::Key_Left, "backlog"},
        {Qt::Key_Backtab, "close"},
    };
    for (const auto& step : steps) {
        sendKey(*window, step.key,
                step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(focused(), step.focus) << "after key " << step.key;
    }
    sendKey(*window, Qt::Key_Return);
    EXPECT_FALSE(menu().isOpen());
}

// A screen reader finds a dialog named メニュー of buttons named by what
// they do, each with its row (and the row's value) as description; toggles
// are checkable, greyed entries unavailable.
TEST_F(MenuTest, AScreenReaderReadsItsEntries)
{
    openAtAWaitingPage();
    QAccessibleInterface* menuFace = QAccessible::queryAccessibleInterface(&view());
    ASSERT_NE(menuFace, nullptr);
    EXPECT_EQ(menuFace->role(), QAccessible::Dialog);
    EXPECT_EQ(menuFace->text(QAccessible::Name), QStringLiteral("メニュー"));
    EXPECT_EQ(menuFace->childCount(), static_cast<int>(menu().entries().size()));

    QAccessibleInterface* mute = QAccessible::queryAccessibleInterface(&button(A::Mute));
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->role(), QAccessible::CheckBox) << "it turns the sound off and on";
    EXPECT_EQ(mute->text(QAccessible::Name), QStringLiteral("消音"));
    EXPECT_EQ(mute->text(QAccessible::Description), QStringLiteral("音量 100%"));
    EXPECT_TRUE(mute->state().checkable);
    EXPECT_FALSE(mute->state().checked);
    QAccessibleInterface* louder = QAccessible::queryAccessibleInterface(&button(A::VolumeUp));
    EXPECT_EQ(louder->role(), QAccessible::Button);
    EXPECT_EQ(louder->text(QAccessible::Name), QStringLiteral("音量を上げる"));
    EXPECT_TRUE(louder->state().disabled);
    EXPECT_FALSE(louder->state().checkable);
    // Muted, the sound can go louder again (and then plays).
    click(button(A::Mute));
    EXPECT_TRUE(mute->state().checked);
    EXPECT_FALSE(louder->state().disabled);
    QAccessibleInterface* slower = QAccessible::queryAccessibleInterface(&button(S::VoiceSlower));
    EXPECT_EQ(slower->text(QAccessible::Name), QStringLiteral("読み上げを遅く"));
    EXPECT_EQ(slower->text(QAccessible::Description), QStringLiteral("声の速さ 0"));
}

} // namespace
} // namespace lumieno::testing
