#include "player.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace lumieno::testing {

void pressKey(QWidget& window, Qt::Key key)
{
    // Through the native window, as the windowing system delivers a key: it
    // goes on to the focus widget from there.
    if (QWindow* native = window.window()->windowHandle())
        QTest::keyClick(native, key);
    else
        QTest::keyClick(&window, key);
}

void click(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
}

} // namespace lumieno::testing
