#pragma once

#include "window.h"

class QLabel;

namespace lumieno {

// A modal message box with an OK button only and no icon. It always fits on
// the screen: a line too wide for it is cut at the screen's width (its start
// kept, the cut marked), and a text of very many lines keeps its first ones.
class MessageBox : public Window
{
    Q_OBJECT
public:
    MessageBox(Host& host, const QString& text, const QString& title);

    QString text() const;
    QString title() const { return windowTitle(); }
    // The OK button, for whoever answers the box: the player or a test.
    void accept() { unload(); }

    // What the box shows of the text, fitted to the screen.
    QString shownText() const;

private:
    QString m_fullText;
    QLabel* m_text;
};

// Shows a message box and returns when it has been closed.
void showMessageBox(Host& host, const QString& text, const QString& title);
// Shows a message box and returns at once, the game going on behind it; the
// box goes by itself once closed.
void openMessageBox(Host& host, const QString& text, const QString& title);

} // namespace lumieno
