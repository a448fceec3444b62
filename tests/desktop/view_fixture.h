#pragma once

#include "screens/reader/view_control.h"
#include "screens/windows/game_window.h"
#include "screens/windows/screen_context.h"
#include "support/game_fixture.h"

#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace lumieno::testing {

// A window's size and its place on the screen (frame left out), in device
// pixels.
QSize deviceSize(const QWidget& window);
QRect deviceGeometry(const QWidget& window);
// The centre of the pixels of a colour in a picture (the ▼ marker, say).
QPoint centreOfColour(const QImage& picture, QRgb colour);
// The pixels of a picture outside an area that are not black.
int nonBlackOutside(const QImage& picture, const QRect& content);
// The blocks of block x block pixels of a picture that are not all of one
// colour: text drawn at the resolution of the scale has many, a picture
// enlarged by the scale none.
int mixedBlocks(const QImage& picture, int block);

// Three pages on a white and a black scene, to go back a page on.
inline const QStringList kBackPageProlog{
    QStringLiteral("3 0"), QStringLiteral("8 1 アン,いち"), QStringLiteral("3 -1"),
    QStringLiteral("8 2 ベン,に,二行目のことば"), QStringLiteral("8 3 アン,さん")};

// The program's view on an offscreen screen: the view keys taken as the
// program takes them, a game window over a small game of its own on
// simulated time, and what the screen shows of a window.
class ViewTest : public ::testing::Test
{
protected:
    ViewTest();
    ~ViewTest() override;

    // Opens the game window as the title screen does, without waiting for it
    // to close, and reads until the first page waits.
    void openGameWindow(const QStringList& prologue);
    bool waiting() const;
    // Lets what was set going run at this very time, paints included.
    void settle();
    // Opens the game window on a page typed at 50 ms a character, and runs
    // until its first character is on screen.
    void startTyping(const QString& pageLine);
    // Types the next character and returns what the paints of the game
    // window's widgets covered (logical pixels of the text box); every paint
    // must be the text box's.
    QRect paintsOfOneTypedCharacter();
    // A key press as the window system delivers it to a window.
    void press(QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Ctrl and = on the game window until the windows stand at the scale.
    void scaleUpTo(qreal scale);
    // A click at a point of a window (device pixels of its screen's picture).
    void clickAtDevicePoint(QWidget& target, QPoint device);

    // What the screen shows of a window, in device pixels, once it is painted
    // whole, or as the paints since it was shown have left it.
    QImage shot(QWidget& target, bool paintWhole = true);
    // Where a widget stands in its window's picture, in device pixels.
    static QRect deviceRect(const QWidget& widget);
    // Fills the scene with a pattern in which no two neighbouring pixels
    // match, and shows it with nothing over it.
    void paintSceneTestPattern();
    // The number of scene pixels (of those the scene shows) whose block in the
    // picture is not exactly block x block pixels of their colour.
    int sceneBlockMismatches(const QImage& picture, int block);

    // With the game window on the first page of kBackPageProlog: the second
    // page read on to, seen, the third read, and Backspace brings the
    // second back as it was seen, its text at the same resolution.
    void expectThePageGoneBackToAsSeen();

    GameFixture fixture;
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};
    ViewControl view{fixture.store()};
    std::unique_ptr<GameWindow> window;
};

} // namespace lumieno::testing
