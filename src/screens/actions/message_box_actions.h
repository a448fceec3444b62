#pragma once

#include "action_set.h"

#include <QObject>

namespace lumieno {

class MessageBox;

// What a message box (the version box, an error, a problem told) offers
// beside its keys and its OK button, for whatever knows only the window in
// front (a game controller): press-focused and close are both OK. A message
// box is made below the reader's actions, by whoever has something to tell;
// this set goes with the box, as its child, once given to it.
class MessageBoxActions : public QObject
{
    Q_OBJECT
public:
    // The box's set: the one it has, or one made now.
    static ActionSet& of(MessageBox& box);

    ActionSet& actions() { return m_actions; }

private:
    explicit MessageBoxActions(MessageBox& box);

    ActionSet m_actions;
};

} // namespace lumieno
