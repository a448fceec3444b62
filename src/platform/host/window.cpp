#include "window.h"

#include "host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace lumieno {

namespace {

std::function<bool(const QKeyEvent&)>& programKeyHandler()
{
    static std::function<bool(const QKeyEvent&)> handler;
    return handler;
}

} // namespace

Window::Window(Host& host, QWidget* parent) : QWidget(parent), m_host(host)
{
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

void Window::setProgramKeyHandler(std::function<bool(const QKeyEvent&)> handler)
{
    programKeyHandler() = std::move(handler);
}

int Window::keyCodeOf(const QKeyEvent& event)
{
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
    // Every key press for the window reaches its native window once, before it
    // is handed to the focus widget and, when left alone there, on to the
    // parents. Previewing it there sees each press exactly once, wherever the
    // focus is and wherever what the preview does moves it.
    if (event->type() != QEvent::KeyPress || !windowHandle() ||
        watched != static_cast<QObject*>(windowHandle()))
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (const auto& handler = programKeyHandler(); handler && handler(*keyEvent))
        return true;
    if (!m_keyPreview)
        return false;
    int keyCode = keyCodeOf(*keyEvent);
    onKeyDown(keyCode, keyEvent->modifiers());
    return keyCode == 0;
}

} // namespace lumieno
