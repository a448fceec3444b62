// The keys, clicks and wheel turns of every window, in one place. The
// README's table of keys says the same in words.

#include "action_binding.h"

#include <QKeyEvent>
#include <algorithm>
#include <array>

namespace lumieno {

bool KeyBinding::matches(const QKeyEvent& event) const
{
    return event.key() == key && (event.modifiers() & ~ignored) == (modifiers & ~ignored);
}

namespace {

using A = ReaderAction;
using R = KeyRepeat;

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;
// Nothing but the modifier asked for is looked at.
constexpr Qt::KeyboardModifiers kAllBut(Qt::KeyboardModifiers held)
{
    return kAnyModifiers & ~held;
}
// Shift is looked past (it makes + on many layouts), and the keypad.
constexpr Qt::KeyboardModifiers kShiftOrKeypad = Qt::ShiftModifier | Qt::KeypadModifier;
// Shift may be held, not Ctrl, Alt or Meta.
constexpr Qt::KeyboardModifiers kPlain = kAllBut(kChordModifiers);

// In every window, before the window's own key preview.
const std::array kProgram = {
    Binding{A::ScaleUp, KeyBinding{Qt::Key_Plus, kCtrl, kShiftOrKeypad, R::Each}},
    Binding{A::ScaleUp, KeyBinding{Qt::Key_Equal, kCtrl, kShiftOrKeypad, R::Each}},
    Binding{A::ScaleDown, KeyBinding{Qt::Key_Minus, kCtrl, kShiftOrKeypad, R::Each}},
    Binding{A::ScaleReset, KeyBinding{Qt::Key_0, kCtrl, kShiftOrKeypad, R::Each}},
    Binding{A::FullScreen, KeyBinding{Qt::Key_F11, kNone, kKeypad, R::Once}},
    // Enter with Alt held, whatever else is: it never reaches the page.
    Binding{A::FullScreen, KeyBinding{Qt::Key_Return, kAlt, kAllBut(kAlt), R::Once}},
    Binding{A::FullScreen, KeyBinding{Qt::Key_Enter, kAlt, kAllBut(kAlt), R::Once}},
    Binding{A::LeaveFullScreen, KeyBinding{Qt::Key_Escape, kNone, kKeypad, R::Each}},
};

// The game window: its keys are seen in every state of reading, before the
// program's keys and the window's key preview; Enter and Space at a waiting
// page come through the key preview, as the story's KeyDown reads them.
const std::array kReader = {
    Binding{A::SkipReadHeld, HeldKeyBinding{Qt::Key_Control}},
    Binding{A::Copy, StandardKeyBinding{QKeySequence::Copy}},
    // While a page is typed; a key held down since before does nothing.
    Binding{A::FinishPage, KeyBinding{Qt::Key_Return, kNone, kPlain, R::Once}},
    Binding{A::FinishPage, KeyBinding{Qt::Key_Enter, kNone, kPlain, R::Once}},
    Binding{A::FinishPage, KeyBinding{Qt::Key_Space, kNone, kPlain, R::Once}},
    Binding{A::AutoAdvance, KeyBinding{Qt::Key_A, kNone, kKeypad, R::Once}},
    Binding{A::ReadAloud, KeyBinding{Qt::Key_V, kNone, kKeypad, R::Once}},
    // The keyboard's menu key, or Shift and F10, as for any context menu.
    Binding{A::Menu, KeyBinding{Qt::Key_Menu, kNone, kKeypad, R::Once}},
    Binding{A::Menu, KeyBinding{Qt::Key_F10, kShift, kKeypad, R::Once}},
    // + and - without Ctrl (with it they scale every window), on the main
    // keys or the keypad; M silences them.
    Binding{A::VolumeUp, KeyBinding{Qt::Key_Plus, kNone, kShiftOrKeypad, R::Each}},
    Binding{A::VolumeUp, KeyBinding{Qt::Key_Equal, kNone, kShiftOrKeypad, R::Each}},
    Binding{A::VolumeDown, KeyBinding{Qt::Key_Minus, kNone, kShiftOrKeypad, R::Each}},
    Binding{A::Mute, KeyBinding{Qt::Key_M, kNone, kKeypad, R::Once}},
    // S for しおり; F5 and F9 keep and load the one quick save of many a game.
    Binding{A::Bookmarks, KeyBinding{Qt::Key_S, kNone, kKeypad, R::Once}},
    Binding{A::QuickBookmark, KeyBinding{Qt::Key_F5, kNone, kKeypad, R::Once}},
    Binding{A::QuickReturn, KeyBinding{Qt::Key_F9, kNone, kKeypad, R::Once}},
    Binding{A::SkipRead, KeyBinding{Qt::Key_Tab, kNone, kPlain, R::Once}},
    Binding{A::SkipAll, KeyBinding{Qt::Key_Backtab, kNone, kPlain, R::Once}},
    Binding{A::Backlog, KeyBinding{Qt::Key_PageUp, kNone, kPlain, R::Each}},
    // Back one page, and on back while held.
    Binding{A::BackPage, KeyBinding{Qt::Key_Backspace, kNone, kKeypad, R::Each}},
    Binding{A::Backlog, WheelBinding{WheelTurn::Up}},
    Binding{A::NextPage, WheelBinding{WheelTurn::Down, true}},
    Binding{A::NextPage, PreviewKeyBinding{13}},
    Binding{A::NextPage, PreviewKeyBinding{32}},
    Binding{A::NextPage, ClickBinding{ClickRegion::NextMarker}},
    // A click on the text while a page is typed shows the rest of it; at a
    // waiting page it moves on.
    Binding{A::FinishPage, ClickBinding{ClickRegion::Text}},
    Binding{A::NextPage, ClickBinding{ClickRegion::Text}},
    Binding{A::Settings, ClickBinding{ClickRegion::Scene}},
    // A right click anywhere on the scene or the message panel.
    Binding{A::Menu, ClickBinding{ClickRegion::Scene, Qt::RightButton}},
    Binding{A::Menu, ClickBinding{ClickRegion::Text, Qt::RightButton}},
    Binding{A::Menu, ClickBinding{ClickRegion::NextMarker, Qt::RightButton}},
};

// Over the game window while it is open: nothing else of the reader's but
// copying the page.
const std::array kBacklog = {
    Binding{A::Copy, StandardKeyBinding{QKeySequence::Copy}},
    Binding{A::ScrollLineUp, KeyBinding{Qt::Key_Up, kNone, kAnyModifiers, R::Each}},
    Binding{A::ScrollLineUp, WheelBinding{WheelTurn::Up}},
    Binding{A::ScrollLineDown, KeyBinding{Qt::Key_Down, kNone, kAnyModifiers, R::Each}},
    // Turned down past the end, the wheel closes it.
    Binding{A::ScrollLineDown, WheelBinding{WheelTurn::Down}},
    Binding{A::ScrollPageUp, KeyBinding{Qt::Key_PageUp, kNone, kAnyModifiers, R::Each}},
    Binding{A::ScrollPageDown, KeyBinding{Qt::Key_PageDown, kNone, kAnyModifiers, R::Each}},
    Binding{A::Close, KeyBinding{Qt::Key_Escape, kNone, kAnyModifiers, R::Each}},
    Binding{A::Close, ClickBinding{ClickRegion::Backlog, Qt::RightButton}},
    // Back to the page selected, and the selection to the marked page
    // before it (up) or after it.
    Binding{A::PressFocused, KeyBinding{Qt::Key_Return, kNone, kPlain, R::Once}},
    Binding{A::PressFocused, KeyBinding{Qt::Key_Enter, kNone, kPlain, R::Once}},
    Binding{A::PressFocused, KeyBinding{Qt::Key_Space, kNone, kPlain, R::Once}},
    Binding{A::FocusPrevious, KeyBinding{Qt::Key_Backtab, kNone, kPlain, R::Each}},
    Binding{A::FocusNext, KeyBinding{Qt::Key_Tab, kNone, kPlain, R::Each}},
};

// Buttons the keyboard moves among and presses: the title screen's, and
// はい and いいえ of the question whether to go on, which the arrows go round
// as Tab does. A button is pressed once however long the key is held, as a
// click cannot be held either.
const std::array kButtons = {
    Binding{A::FocusNext, FocusKeyBinding{true}},
    Binding{A::FocusNext, KeyBinding{Qt::Key_Right, kNone, kAnyModifiers, R::Each}},
    Binding{A::FocusNext, KeyBinding{Qt::Key_Down, kNone, kAnyModifiers, R::Each}},
    Binding{A::FocusPrevious, FocusKeyBinding{false}},
    Binding{A::FocusPrevious, KeyBinding{Qt::Key_Left, kNone, kAnyModifiers, R::Each}},
    Binding{A::FocusPrevious, KeyBinding{Qt::Key_Up, kNone, kAnyModifiers, R::Each}},
    Binding{A::PressFocused, KeyBinding{Qt::Key_Return, kNone, kAnyModifiers, R::Once}},
    Binding{A::PressFocused, KeyBinding{Qt::Key_Enter, kNone, kAnyModifiers, R::Once}},
    Binding{A::PressFocused, KeyBinding{Qt::Key_Space, kNone, kAnyModifiers, R::Once}},
};

// The reader's menu over the game window: the arrows move the focus among
// its entries as they stand, Tab and Shift and Tab through them in order,
// Enter or Space chooses; Escape, the menu key, a right click or a click
// around it closes it. Ctrl or Alt with a key goes on to the program's keys.
const std::array kReaderMenu = {
    Binding{A::FocusUp, KeyBinding{Qt::Key_Up, kNone, kPlain, R::Each}},
    Binding{A::FocusDown, KeyBinding{Qt::Key_Down, kNone, kPlain, R::Each}},
    Binding{A::FocusLeft, KeyBinding{Qt::Key_Left, kNone, kPlain, R::Each}},
    Binding{A::FocusRight, KeyBinding{Qt::Key_Right, kNone, kPlain, R::Each}},
    Binding{A::FocusNext, KeyBinding{Qt::Key_Tab, kNone, kPlain, R::Each}},
    Binding{A::FocusPrevious, KeyBinding{Qt::Key_Backtab, kNone, kPlain, R::Each}},
    Binding{A::PressFocused, KeyBinding{Qt::Key_Return, kNone, kPlain, R::Once}},
    Binding{A::PressFocused, KeyBinding{Qt::Key_Enter, kNone, kPlain, R::Once}},
    Binding{A::PressFocused, KeyBinding{Qt::Key_Space, kNone, kPlain, R::Once}},
    Binding{A::Close, KeyBinding{Qt::Key_Escape, kNone, kAnyModifiers, R::Once}},
    Binding{A::Menu, KeyBinding{Qt::Key_Menu, kNone, kKeypad, R::Once}},
    Binding{A::Menu, KeyBinding{Qt::Key_F10, kShift, kKeypad, R::Once}},
    Binding{A::Close, ClickBinding{ClickRegion::Menu, Qt::RightButton}},
    Binding{A::Close, ClickBinding{ClickRegion::AroundMenu}},
};

template <std::size_t N, std::size_t M>
std::array<Binding, N + M> joined(const std::array<Binding, N>& first,
                                  const std::array<Binding, M>& second)
{
    std::array<Binding, N + M> all;
    std::copy(first.begin(), first.end(), all.begin());
    std::copy(second.begin(), second.end(), all.begin() + N);
    return all;
}

const std::array kProfilePage = {
    Binding{A::Close, KeyBinding{Qt::Key_Escape, kNone, kNone, R::Once}},
};

const std::array kChapterSelect = {
    Binding{A::Close, KeyBinding{Qt::Key_Escape, kNone, kNone, R::Each}},
};

// The title's buttons, and S for the bookmarks' window.
const auto kTitleScreen = joined(
    kButtons, std::array{Binding{A::Bookmarks, KeyBinding{Qt::Key_S, kNone, kKeypad, R::Once}}});

// Escape answers いいえ.
const auto kQuestion = joined(
    kButtons,
    std::array{Binding{A::Close, KeyBinding{Qt::Key_Escape, kNone, kAnyModifiers, R::Once}}});

// The slots and buttons as the title's, and Escape or S (which opened it)
// to close it.
const auto kBookmarksWindow =
    joined(kButtons,
           std::array{Binding{A::Close, KeyBinding{Qt::Key_Escape, kNone, kAnyModifiers, R::Once}},
                      Binding{A::Close, KeyBinding{Qt::Key_S, kNone, kKeypad, R::Once}}});

// OK is the only way out, and Enter or Escape means it wherever the focus is.
const std::array kSettingsDialog = {
    Binding{A::Close, KeyBinding{Qt::Key_Return, kNone, kAnyModifiers, R::Once}},
    Binding{A::Close, KeyBinding{Qt::Key_Enter, kNone, kAnyModifiers, R::Once}},
    Binding{A::Close, KeyBinding{Qt::Key_Escape, kNone, kAnyModifiers, R::Once}},
};

// OK, with the name in the box.
const std::array kNameDialog = {
    Binding{A::Close, KeyBinding{Qt::Key_Return, kNone, kAnyModifiers, R::Once}},
    Binding{A::Close, KeyBinding{Qt::Key_Enter, kNone, kAnyModifiers, R::Once}},
};

} // namespace

std::span<const Binding> defaultBindings(ActionScope scope)
{
    switch (scope) {
    case ActionScope::Program:
        return kProgram;
    case ActionScope::Reader:
        return kReader;
    case ActionScope::Backlog:
        return kBacklog;
    case ActionScope::TitleScreen:
        return kTitleScreen;
    case ActionScope::ProfilePage:
        return kProfilePage;
    case ActionScope::ChapterSelect:
        return kChapterSelect;
    case ActionScope::Question:
        return kQuestion;
    case ActionScope::BookmarksWindow:
        return kBookmarksWindow;
    case ActionScope::SettingsDialog:
        return kSettingsDialog;
    case ActionScope::NameDialog:
        return kNameDialog;
    case ActionScope::KanaBoard:
    case ActionScope::MessageBox:
        // A game controller's, or a click's: no key of their own here.
        return {};
    case ActionScope::ReaderMenu:
        return kReaderMenu;
    }
    return {};
}

} // namespace lumieno
