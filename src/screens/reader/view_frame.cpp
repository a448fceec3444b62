#include "view_frame.h"

#include "platform/display/compositor.h"
#include "platform/host/window.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace lumieno {

ViewFrame::ViewFrame(Window& window, QSize contentSize)
    : QObject(&window), m_window(window), m_contentSize(contentSize),
      m_content(new QWidget(&window)), m_windowPalette(window.palette()),
      m_windowFills(window.autoFillBackground())
{
    m_window.setFixedSize(contentSize);
    m_content->setGeometry(QRect(QPoint(0, 0), contentSize));
    // Where no control covers it, the content shows the window's own colour,
    // not the black the window takes full screen.
    QPalette own;
    own.setColor(QPalette::Window, m_windowPalette.color(QPalette::Window));
    m_content->setPalette(own);
    m_content->setAutoFillBackground(true);
    m_window.installEventFilter(this);
}

void ViewFrame::setFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    if (m_window.isVisible())
        applyWindowState();
}

void ViewFrame::applyWindowState()
{
    if (m_fullScreen) {
        m_leaving = false;
        m_window.setMinimumSize(0, 0);
        m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QPalette black = m_windowPalette;
        black.setColor(QPalette::Window, Qt::black);
        m_window.setPalette(black);
        m_window.setAutoFillBackground(true);
        m_window.showFullScreen();
    } else {
        const bool wasFullScreen = m_window.isFullScreen();
        m_window.showNormal();
        // Where the compositor has the last word, the window leaves full
        // screen once it has said so: a window that took its own size before
        // would never draw the picture it waits for, and would stay where
        // full screen put it, on black.
        if (compositor::placesWindows() && wasFullScreen)
            m_leaving = true;
        else
            takeOwnSize();
        return;
    }
    centreContent();
}

void ViewFrame::takeOwnSize()
{
    m_leaving = false;
    m_window.setPalette(m_windowPalette);
    m_window.setAutoFillBackground(m_windowFills);
    m_window.setFixedSize(m_contentSize);
    centreContent();
}

void ViewFrame::centreContent()
{
    const QSize room = m_window.size() - m_contentSize;
    m_content->move(std::max(room.width() / 2, 0), std::max(room.height() / 2, 0));
    emit laidOut();
}

bool ViewFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (m_leaving && event->type() == QEvent::WindowStateChange &&
        watched == m_window.windowHandle()) {
        takeOwnSize();
        return false;
    }
    if (watched == &m_window) {
        if (event->type() == QEvent::Resize) {
            centreContent();
        } else if (event->type() == QEvent::Move && m_moveExpected) {
            m_moveExpected = false;
            emit laidOut();
        } else if (event->type() == QEvent::Show) {
            if (QWindow* handle = m_window.windowHandle())
                handle->installEventFilter(this);
            if (m_fullScreen && !m_window.isFullScreen())
                applyWindowState();
        }
    }
    return false;
}

} // namespace lumieno
