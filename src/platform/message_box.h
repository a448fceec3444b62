#pragma once

#include "window.h"

class QLabel;

namespace lumieno {

// A modal message box with an OK button only and no icon.
class MessageBox : public Window
{
    Q_OBJECT
public:
    MessageBox(Host& host, const QString& text, const QString& title);

    QString text() const;
    QString title() const { return windowTitle(); }
    // The OK button, for whoever answers the box: the player or a test.
    void accept() { unload(); }

private:
    QLabel* m_text;
};

// Shows a message box and returns when it has been closed.
void showMessageBox(Host& host, const QString& text, const QString& title);

} // namespace lumieno
