#pragma once

#include <QRect>
#include <QtGlobal>

class QScreen;
class QWidget;

namespace lumieno {

// The scale of every window of the program, on top of the screens' own
// high-DPI factor, changed while the program runs. It goes through Qt's
// per-screen scale factor, so a window at scale 2 is drawn exactly as on a
// screen of device pixel ratio 2: text at full resolution, pictures enlarged
// by the painter. Qt 6.4 sets that factor through a private API only: this is
// the one file that uses it.
//
// Sizes here are in device pixels, the screen's own, whatever the scale.
namespace display_scale {

// The scale now (1 until set).
qreal scale();
// Sets the scale of every screen and lays out again every window of the
// program already made: each keeps its size in logical pixels, grows around
// its centre, stays inside its screen's available area and is drawn afresh.
// Windows made later come up at the new scale.
void setScale(qreal scale);
// Where the compositor places the windows (Wayland), a window grown by a
// scale keeps its top left corner where it was, possibly taking it off the
// screen, and the program can neither see nor set where it stands: shown
// anew, each window is placed afresh by the compositor, whole on the screen.
// Elsewhere nothing happens.
void placeAfresh();

// The highest device pixel ratio of the screens now, scale included: the
// resolution text is drawn at. (QGuiApplication::devicePixelRatio() is worked
// out once and kept, so a scale set later leaves it behind.)
qreal highestRatio();

// The device pixel ratio of the screen at scale 1: its own high-DPI factor
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS or the platform's).
qreal baseRatio(const QScreen& screen);
// The screen's whole area and the part windows may take (less panels).
QRect deviceGeometry(const QScreen& screen);
QRect deviceAvailableGeometry(const QScreen& screen);
// Where a window is on the screen, frame included when it has one.
QRect deviceFrameGeometry(const QWidget& window);

} // namespace display_scale

} // namespace lumieno
