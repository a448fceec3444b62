/*
 * Sends synthetic keys, clicks and wheel turns to Qt widgets. Keys and the wheel enter at the
 * native window when there is one, so that Qt's own routing picks the receiver; without one they
 * go straight to a widget, as clicks do in either case.
 */
#include "player.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace lumieno::testing {

namespace {

// Through the native window, as the windowing system delivers a key: it goes
// on to the focus widget from there.
template <typename Send> void toWindow(QWidget& window, Send send)
{
    // windowHandle is null until the top-level widget has a native window. The two branches pass
    // different types, which is why send is a generic callable.
    if (QWindow* native = window.window()->windowHandle())
        send(native);
    else
        send(&window);
}

} // namespace

void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    toWindow(window, [&](auto* target) { QTest::keyClick(target, key, modifiers); });
}

void holdKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    toWindow(window, [&](QObject* target) { QCoreApplication::sendEvent(target, &press); });
}

void releaseKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    toWindow(window, [&](QObject* target) { QCoreApplication::sendEvent(target, &release); });
}

void click(QWidget& widget, Qt::MouseButton button)
{
    QTest::mouseClick(&widget, button, Qt::NoModifier, widget.rect().center());
}

void turnWheel(QWidget& widget, int notches)
{
    QWidget& window = *widget.window();
    const QPoint inWindow = widget.mapTo(&window, widget.rect().center());
    const QPointF global = window.mapToGlobal(inWindow);
    QWindow* native = window.windowHandle();
    // The position must be in the receiver's own coordinates, so it differs between window and
    // widget. Qt counts 120 for one notch: -2 notches give -240.
    QWheelEvent wheel(native ? QPointF(inWindow) : QPointF(widget.rect().center()), global,
                      QPoint(), QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    if (native)
        QCoreApplication::sendEvent(native, &wheel);
    else
        QCoreApplication::sendEvent(&widget, &wheel);
}

} // namespace lumieno::testing
