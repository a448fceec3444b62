#pragma once

#include <QObject>
#include <QPalette>
#include <QSize>

class QWidget;

namespace lumieno {

class Window;

// The content of a window of fixed size, which the window can show full
// screen: the window's controls stand in content(), which fills the window
// when it is windowed and stands centred on black when it fills the screen.
class ViewFrame : public QObject
{
    Q_OBJECT
public:
    // Makes the content, of the given size, inside window and fixes the
    // window's size to it.
    ViewFrame(Window& window, QSize contentSize);

    QWidget& content() const { return *m_content; }
    Window& window() const { return m_window; }

    // Fills the screen with the window, or gives it back its own size. A
    // window not shown yet fills the screen once it is shown.
    void setFullScreen(bool on);
    bool isFullScreen() const { return m_fullScreen; }
    // The window is about to move by itself (its scale has changed, and a
    // window manager places it afresh): laidOut comes once more when it has.
    void expectMove() { m_moveExpected = true; }

signals:
    // The content has moved, the window changed its size, or it moved as
    // expected.
    void laidOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWindowState();
    // Back to the window's own size and colours, out of full screen.
    void takeOwnSize();
    void centreContent();

    Window& m_window;
    QSize m_contentSize;
    QWidget* m_content;
    QPalette m_windowPalette;
    bool m_windowFills;
    bool m_fullScreen = false;
    bool m_moveExpected = false;
    // Out of full screen, waiting for the compositor to agree.
    bool m_leaving = false;
};

} // namespace lumieno
