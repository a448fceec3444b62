/*
 * Opens a game window on simulated time, sends it keys and clicks, and turns what its windows show
 * into pictures and rectangles that tests can measure. openGameWindow or startTyping comes first,
 * since the scale, scene and page helpers dereference the window. Input goes through the native
 * window handle and ends in settle(), so that queued work and paints are done before shot() copies
 * the backing store.
 */
#include "view_fixture.h"

#include "platform/display/display_scale.h"
#include "platform/display/surface.h"
#include "platform/display/surface_view.h"
#include "screens/widgets/inert_label.h"

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <qpa/qplatformbackingstore.h>
#include <vector>

namespace lumieno::testing {

QSize deviceSize(const QWidget& window)
{
    return (QSizeF(window.size()) * window.devicePixelRatioF()).toSize();
}

QRect deviceGeometry(const QWidget& window)
{
    return QRect((QPointF(window.geometry().topLeft()) * window.devicePixelRatioF()).toPoint(),
                 deviceSize(window));
}

QPoint centreOfColour(const QImage& picture, QRgb colour)
{
    QRect found;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) | 0xFF000000) == (colour | 0xFF000000))
                found |= QRect(x, y, 1, 1);
        }
    }
    // The centre of the bounding box, not of mass: matches at x 10 and x 20 give x 15 whatever
    // lies between. With no match the null rectangle gives (0, 0).
    return found.center();
}

int nonBlackOutside(const QImage& picture, const QRect& content)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!content.contains(x, y) && (picture.pixel(x, y) & 0xFFFFFF) != 0)
                ++count;
        }
    }
    return count;
}

int mixedBlocks(const QImage& picture, int block)
{
    int mixed = 0;
    // Only whole blocks count: a picture 605 wide has 302 blocks of 2 across, its last column
    // unread. block must be at least 1, or the loops never advance.
    for (int y = 0; y + block <= picture.height(); y += block) {
        for (int x = 0; x + block <= picture.width(); x += block) {
            bool uniform = true;
            for (int dy = 0; dy < block; ++dy) {
                for (int dx = 0; dx < block; ++dx)
                    uniform = uniform && picture.pixel(x + dx, y + dy) == picture.pixel(x, y);
            }
            mixed += uniform ? 0 : 1;
        }
    }
    return mixed;
}

ViewTest::ViewTest()
{
    ResetGameState(fixture.state());
    fixture.state().MessageSpeed = 3;
    context.view = &view;
    view.start();
}

ViewTest::~ViewTest()
{
    if (window && !window->isUnloaded())
        window->unload();
    // Destroyed here rather than with the other members, so that the window is gone before the
    // scale changes and whatever its closing reports is among the failures read below.
    window.reset();
    // The scale is the whole program's: the next test starts at 1.
    display_scale::setScale(1);
    EXPECT_TRUE(fixture.host().failures().isEmpty())
        << fixture.host().failures().join(u'\n').toStdString();
}

void ViewTest::openGameWindow(const QStringList& prologue)
{
    fixture.writeScenario(0, prologue);
    window = std::make_unique<GameWindow>(context);
    window->load();
    window->show();
    ASSERT_TRUE(fixture.host().runUntil([this] { return waiting(); }, 600'000));
    settle();
}

void ViewTest::expectThePageGoneBackToAsSeen()
{
    press(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([this] { return waiting(); }));
    settle();
    ASSERT_EQ(window->runner().currentLine(), 4);
    const QImage seen = shot(*window);
    const qreal ratio = window->msg1().surface().image().devicePixelRatio();
    press(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([this] { return waiting(); }));
    // No runUntil follows Backspace: the page must be back without simulated time passing.
    press(*window, Qt::Key_Backspace);
    settle();
    ASSERT_EQ(window->runner().currentLine(), 4);
    EXPECT_EQ(window->msg1().surface().image().devicePixelRatio(), ratio);
    EXPECT_TRUE(shot(*window) == seen);
}

void ViewTest::startTyping(const QString& pageLine)
{
    fixture.state().MessageSpeed = 0;
    fixture.writeScenario(0, {pageLine});
    window = std::make_unique<GameWindow>(context);
    window->load();
    window->show();
    fixture.host().runFor(100);
    settle();
}

namespace {

// What each paint of a window's widgets covered, logical pixels.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QWidget& window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }

    std::vector<std::pair<QWidget*, QRect>> paints;

protected:
    // Installed on the application, the filter is offered the events of all its objects, hence the
    // test for the window. Returning false lets the paint go ahead.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == &m_window)
            paints.emplace_back(widget, static_cast<QPaintEvent*>(event)->rect());
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

QRect ViewTest::paintsOfOneTypedCharacter()
{
    PaintLog log(*window);
    const int before = window->msg1().surface().refreshCount();
    fixture.host().runFor(50);
    settle();
    EXPECT_EQ(window->msg1().surface().refreshCount(), before + 1);
    EXPECT_FALSE(log.paints.empty());
    QRect painted;
    for (const auto& [widget, area] : log.paints) {
        // Each area is in its own widget's coordinates, so uniting them has a meaning only when
        // they all come from the text box.
        EXPECT_EQ(widget, &window->msg1()) << widget->metaObject()->className();
        painted |= area;
    }
    return painted;
}

bool ViewTest::waiting() const
{
    return window && !window->lbl_Next().isHidden();
}

void ViewTest::settle()
{
    // Due host work runs first because it may queue repaints, which the two calls after it then
    // deliver.
    fixture.host().runFor(0);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void ViewTest::press(QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(target.window()->windowHandle(), key, modifiers);
    settle();
}

void ViewTest::scaleUpTo(qreal scale)
{
    // One press for each step above the current scale: from 1 to 2 that is 1.25, 1.5 and 2, three
    // presses. Walking the list bounds the presses even if a key has no effect.
    for (const qreal step : ViewSettings::kScales) {
        if (display_scale::scale() >= scale)
            break;
        if (step > display_scale::scale())
            press(*window, Qt::Key_Equal, Qt::ControlModifier);
    }
    ASSERT_EQ(display_scale::scale(), scale);
}

void ViewTest::clickAtDevicePoint(QWidget& target, QPoint device)
{
    QWindow* handle = target.window()->windowHandle();
    // QTest takes logical pixels, so the point is rounded: device x 10 at ratio 4 is 2.5, clicked
    // at 3, which is device x 12.
    const QPoint logical = (QPointF(device) / handle->devicePixelRatio()).toPoint();
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, logical);
    settle();
}

QImage ViewTest::shot(QWidget& target, bool paintWhole)
{
    settle();
    QWidget& shown = *target.window();
    // A full repaint would hide an area that partial paints left stale; pass false to see it.
    if (paintWhole)
        shown.repaint();
    // The platform's own picture of the window: what it puts on the screen.
    return shown.backingStore()->handle()->toImage().convertToFormat(QImage::Format_RGB32);
}

QRect ViewTest::deviceRect(const QWidget& widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    const QPoint topLeft = widget.mapTo(widget.window(), QPoint(0, 0));
    return QRect((QPointF(topLeft) * ratio).toPoint(), (QSizeF(widget.size()) * ratio).toSize());
}

void ViewTest::paintSceneTestPattern()
{
    Surface& scene = window->main().surface();
    QImage& image = scene.image();
    // Blue flips between 0 and 255 with the parity of x + y, so pixels side by side or one above
    // the other differ: (0, 0) gets (0, 0, 0) and (1, 0) gets (37, 0, 255).
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37) & 255, (y * 53) & 255, ((x + y) % 2) * 255));
    }
    scene.refresh();
    // Nothing stands over the scene: the balloon marker would hide some of it.
    window->huki().hide();
}

int ViewTest::sceneBlockMismatches(const QImage& picture, int block)
{
    const QImage& scene = window->main().surface().image();
    const QRect shown = deviceRect(window->main());
    int mismatches = 0;
    for (int y = 0; y < shown.height() / block; ++y) {
        // With block 2, scene pixel (3, 1) must fill picture columns 6 and 7 and rows 2 and 3,
        // counted from the scene view's corner. block has to be the window's device pixel ratio.
        for (int x = 0; x < shown.width() / block; ++x) {
            const QRgb expected = scene.pixel(x, y) | 0xFF000000;
            bool same = true;
            for (int dy = 0; dy < block && same; ++dy) {
                for (int dx = 0; dx < block && same; ++dx) {
                    same = (picture.pixel(shown.x() + x * block + dx, shown.y() + y * block + dy) |
                            0xFF000000) == expected;
                }
            }
            mismatches += same ? 0 : 1;
        }
    }
    return mismatches;
}

} // namespace lumieno::testing
