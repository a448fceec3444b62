#include "player.h"

#include <QTest>
#include <QWidget>

namespace lumieno::testing {

void pressKey(QWidget& window, Qt::Key key)
{
    QWidget* target = window.focusWidget() && window.isAncestorOf(window.focusWidget())
                          ? window.focusWidget()
                          : &window;
    QTest::keyClick(target, key);
}

void click(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
}

} // namespace lumieno::testing
