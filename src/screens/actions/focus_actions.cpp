/*
 * Turns the focus actions into handlers that look at the window at the moment they run, not when
 * they are offered. Pressing clicks whatever button holds the focus then, and next and previous go
 * through the moveFocus callback. The four directions share moveFocusInRows, which drops hidden
 * controls, finds the focus in what is left and picks its neighbour. Everything offered here
 * captures the window by reference, so it must not run after the window is gone.
 */
#include "focus_actions.h"

#include <QAbstractButton>
#include <QWidget>
#include <algorithm>

namespace lumieno {

void offerFocusActions(ActionSet& actions, QWidget& window,
                       std::function<void(bool next)> moveFocus)
{
    using A = ReaderAction;
    actions.offer(A::PressFocused, [&window](const ActionInput&) {
        if (auto* button = qobject_cast<QAbstractButton*>(window.focusWidget()))
            button->click();
    });
    actions.offer(A::FocusNext, [moveFocus](const ActionInput&) { moveFocus(true); });
    actions.offer(A::FocusPrevious, [moveFocus](const ActionInput&) { moveFocus(false); });
}

namespace {

// The rows as they stand now: hidden controls and empty rows left out.
ControlRows shownRows(const ControlRows& rows)
{
    // isHidden is true just for controls hidden explicitly, so those of a window not yet on screen
    // still count. Dropping empty rows is what lets landingIn call front().
    ControlRows shown;
    for (const std::vector<QWidget*>& row : rows) {
        std::vector<QWidget*> controls;
        std::ranges::copy_if(row, std::back_inserter(controls),
                             [](const QWidget* control) { return !control->isHidden(); });
        if (!controls.empty())
            shown.push_back(std::move(controls));
    }
    return shown;
}

int steppedRound(int index, int step, int count)
{
    // The remainder of a negative number is negative in C++, hence the second step: from 0 by -1
    // among 3, -1 % 3 is -1, plus 3 is 2, the last. The count must not be 0.
    return ((index + step) % count + count) % count;
}

QWidget* landingIn(const std::vector<QWidget*>& row)
{
    for (QWidget* control : row) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(control);
            button && button->isChecked())
            return control;
    }
    return row.front();
}

void moveFocusInRows(const ControlRows& all, QWidget& window, ReaderAction direction)
{
    const ControlRows rows = shownRows(all);
    if (rows.empty())
        return;
    QWidget* focus = window.focusWidget();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const std::vector<QWidget*>& row = rows[static_cast<size_t>(r)];
        const auto at = std::ranges::find(row, focus);
        if (at == row.end())
            continue;
        QWidget* next = nullptr;
        const int count = static_cast<int>(rows.size());
        switch (direction) {
        case ReaderAction::FocusLeft:
        case ReaderAction::FocusRight: {
            const int step = direction == ReaderAction::FocusRight ? 1 : -1;
            const int column = static_cast<int>(at - row.begin());
            next =
                row[static_cast<size_t>(steppedRound(column, step, static_cast<int>(row.size())))];
            break;
        }
        default:
            // With a single row this comes back to the same row, and so to its checked button or
            // its first control.
            next = landingIn(rows[static_cast<size_t>(
                steppedRound(r, direction == ReaderAction::FocusDown ? 1 : -1, count))]);
            break;
        }
        next->setFocus(Qt::TabFocusReason);
        return;
    }
    landingIn(rows.front())->setFocus(Qt::TabFocusReason);
}

} // namespace

void offerFocusMovesInRows(ActionSet& actions, QWidget& window, ControlRows rows)
{
    using A = ReaderAction;
    for (const ReaderAction direction : {A::FocusUp, A::FocusDown, A::FocusLeft, A::FocusRight}) {
        // Each handler keeps its own copy of the row lists, but the controls are plain pointers
        // and must outlive it.
        actions.offer(direction, [&window, rows, direction](const ActionInput&) {
            moveFocusInRows(rows, window, direction);
        });
    }
}

} // namespace lumieno
