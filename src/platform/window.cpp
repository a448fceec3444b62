/*
 * Gives a widget a load and an unload that each run their hook once, and lets it see key presses
 * before its focused child does. The flags are set ahead of the hooks, so a nested call returns at
 * once.
 */
#include "window.h"

#include "host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

namespace lumieno {

Window::Window(Host& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    // Installed on the whole application, because a key press goes to the focused child first and
    // may never reach this widget.
    qApp->installEventFilter(this);
}

Window::~Window()
{
    qApp->removeEventFilter(this);
}

void Window::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    onLoad();
}

void Window::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    onUnload();
    hide();
    emit unloadedSignal();
}

void Window::showModal()
{
    load();
    // onLoad may already have unloaded the window, which then must not be run.
    if (m_unloaded)
        return;
    m_host.runModal(*this);
}

void Window::centreOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

int Window::keyCodeOf(const QKeyEvent& event)
{
    // Both Enter keys give 13; Qt's own value for Return is far larger.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Space:
        return 32;
    default:
        return event.key();
    }
}

void Window::closeEvent(QCloseEvent* event)
{
    event->accept();
    unload();
}

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_keyPreview || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A key press is first delivered to the focus widget of the window (or to the
    // window itself) and then handed up to the parents; preview it only on that
    // first delivery.
    QWidget* first = focusWidget() && isAncestorOf(focusWidget()) ? focusWidget() : this;
    if (watched != first)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int keyCode = keyCodeOf(*keyEvent);
    onKeyDown(keyCode, keyEvent->modifiers());
    // A code of 0 after the hook swallows the key press; any other value lets it travel on to the
    // focused widget.
    return keyCode == 0;
}

} // namespace lumieno
