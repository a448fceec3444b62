#include "window.h"

#include "host.h"
#include "platform/display/compositor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace lumieno {

Window::Window(Host& host, QWidget* parent)
    : QWidget(parent), m_host(host),
      m_previewHook(InputRouter::hook(InputRouter::Place::KeyPreview, this,
                                      [this](Window&, QEvent& event) { return previewKey(event); }))
{
    // Every window of the game is of a fixed size.
    compositor::keepUnmaximized(*this);
}

Window::~Window() = default;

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

bool Window::previewKey(QEvent& event)
{
    // Seen at the native window, before the focus widget: each press exactly
    // once, wherever the focus is and wherever what the preview does moves it.
    if (event.type() != QEvent::KeyPress || !m_keyPreview)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    int keyCode = keyCodeOf(key);
    onKeyDown(keyCode, key.modifiers());
    return keyCode == 0;
}

} // namespace lumieno
