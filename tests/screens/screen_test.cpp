/*
 * Gives a screen test its wiring and its closing checks: settings live in a temporary folder, and
 * after the test body any window still visible and any failure the host collected is reported.
 */
#include "screen_test.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace lumieno::testing {

ScreenTest::ScreenTest() : m_store(m_configDir.path()), m_context{m_host, m_store, m_state} {}

void ScreenTest::TearDown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            ADD_FAILURE() << "window left open: " << widget->metaObject()->className();
    }
    EXPECT_TRUE(m_host.failures().isEmpty())
        << m_host.failures().join(QLatin1Char('\n')).toStdString();
}

void ScreenTest::store(const QString& key, const QString& value)
{
    m_store.writeSetting(kApplication, kSection, key, value);
    // This write is set-up, so it is dropped from the log, and writes() later lists only what came
    // after it.
    m_store.clearWrites();
}

QString ScreenTest::storedOnDisk(const QString& key)
{
    IniSettingsStore fresh(m_configDir.path());
    return fresh.readSetting(kApplication, kSection, key, QStringLiteral("<absent>"));
}

void click(QWidget& widget)
{
    click(widget, widget.rect().center());
}

void click(QWidget& widget, QPoint at)
{
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, at);
}

void movePointer(QWidget& window, QPoint at)
{
    QTest::mouseMove(&window, at);
}

} // namespace lumieno::testing
