#pragma once

#include "action_set.h"

#include <functional>
#include <vector>

class QWidget;

namespace lumieno {

// The actions of a window whose controls take Qt's focus as Tab goes through
// them: the focus to the next control or the one before (focus-next,
// focus-previous, round past the last), and the focused button pressed as a
// click presses it (press-focused; nothing when the focus is on no button).
// moveFocus is the window's own focusNextPrevChild, which only it may call.
// Offering them binds no key: a window's keys are its table's.
void offerFocusActions(ActionSet& actions, QWidget& window,
                       std::function<void(bool next)> moveFocus);

// Controls that stand in rows, each left to right, the rows top to bottom.
using ControlRows = std::vector<std::vector<QWidget*>>;

// focus-up, -down, -left and -right among controls standing in rows (those
// hidden left out): left and right along the row, round past its ends; up
// and down to the row above or below, round past the first and the last,
// onto the button checked in it if there is one (as Tab comes to a group of
// option buttons), else onto its first control. With the focus on none of
// them, any of the four lands on the first row.
void offerFocusMovesInRows(ActionSet& actions, QWidget& window, ControlRows rows);

} // namespace lumieno
