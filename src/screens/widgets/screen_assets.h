#pragma once

#include <QColor>
#include <QString>

class QPixmap;
class QWidget;

namespace lumieno {

// Makes the embedded window art reachable (":/assets/..."). The art lives in a
// library of its own whose registration the linker would otherwise drop; every
// window that shows art calls this before loading any.
void initScreenAssets();

// The window art by name, e.g. assetPath("title.png") is ":/assets/title.png".
QString assetPath(const QString& name);

// A piece of the window art, read as the format its name ends in: none of
// Qt's image plugins is loaded or asked to guess it.
QPixmap artPixmap(const QString& name);

// The program icon, for every top-level window.
void setProgramIcon(QWidget& window);

// The dark red of the headings over the window art.
constexpr QRgb kHeadingColour = qRgb(64, 0, 0);
// The blue of the next-marker "▼", and of the backlog's marks of the pages
// one can go back to.
constexpr QRgb kMarkerColour = qRgb(33, 94, 218);

// Plain colour settings of the controls.
void setTextColour(QWidget& widget, const QColor& colour);
void setBackgroundColour(QWidget& widget, const QColor& colour);

} // namespace lumieno
