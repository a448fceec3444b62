#pragma once

#include "reader_action.h"

#include <QKeySequence>
#include <Qt>
#include <span>
#include <variant>

class QKeyEvent;

namespace lumieno {

// What a key held down does once it repeats by itself: the action acts once
// and the repeats are taken doing nothing, or it acts at every repeat.
enum class KeyRepeat
{
    Once,
    Each,
};

constexpr Qt::KeyboardModifiers kAnyModifiers = Qt::KeyboardModifierMask;
// Ctrl, Alt and Meta: the modifiers that make a key a shortcut.
constexpr Qt::KeyboardModifiers kChordModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A key pressed with the modifiers held, of those looked at.
struct KeyBinding
{
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    Qt::KeyboardModifiers ignored = Qt::KeypadModifier;
    KeyRepeat repeat = KeyRepeat::Once;

    bool matches(const QKeyEvent& event) const;
};

// The desktop's own shortcut for a standard command (Ctrl and C to copy).
struct StandardKeyBinding
{
    QKeySequence::StandardKey key;
};

// A key held down and let go, whatever is held with it: the action starts
// at the press and ends at the release. The key itself goes on (a modifier).
struct HeldKeyBinding
{
    int key;
};

// A key code as a window's key preview hands it on (13 for Enter, 32 for
// Space, whatever the modifiers), at each repeat.
struct PreviewKeyBinding
{
    int keyCode;
};

// Tab (forward) or Shift and Tab, without Ctrl or Alt: the desktop's way
// through a window's controls.
struct FocusKeyBinding
{
    bool forward;
};

// What a click lands on: the game window's next-marker (▼), its text or
// name box, its scene; the backlog; the reader's menu, and the game window
// around it while it is open.
enum class ClickRegion
{
    NextMarker,
    Text,
    Scene,
    Backlog,
    Menu,
    AroundMenu,
};

struct ClickBinding
{
    ClickRegion region;
    Qt::MouseButton button = Qt::LeftButton;
};

enum class WheelTurn
{
    Up,
    Down,
};

// The wheel turned: at any step, or once a whole notch has added up (a
// touchpad turns in finer steps).
struct WheelBinding
{
    WheelTurn turn;
    bool byNotch = false;
    static constexpr int kNotch = 120;
};

using BindingInput = std::variant<KeyBinding, StandardKeyBinding, HeldKeyBinding, PreviewKeyBinding,
                                  FocusKeyBinding, ClickBinding, WheelBinding>;

struct Binding
{
    ReaderAction action;
    BindingInput input;
};

// Where a table of bindings holds: every window (the program's keys), or
// one window or what stands over it.
enum class ActionScope
{
    Program,
    Reader, // the game window while the story is read
    Backlog,
    TitleScreen,
    ProfilePage,
    ChapterSelect,
    Question, // a question with はい and いいえ (whether to go on, to keep over a bookmark)
    BookmarksWindow,
    SettingsDialog,
    NameDialog,
    ReaderMenu, // over the game window while it is open
    // The board of kana over the name dialog, driven by a game controller
    // (its keys are the board's own), before the dialog's own set.
    KanaBoard,
    // A message box: the version box, an error, a problem told.
    MessageBox,
};

// The default bindings of a scope, in the order they are tried: the first
// that matches an input, of an action the window offers and can do now,
// takes it.
std::span<const Binding> defaultBindings(ActionScope scope);

} // namespace lumieno
