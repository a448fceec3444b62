#include "screen_assets.h"

#include "accessible_widgets.h"

#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

// The resource initialiser must be called from the global namespace.
static void registerAssets()
{
    Q_INIT_RESOURCE(assets);
}

namespace lumieno {

void initScreenAssets()
{
    static const bool registered = [] {
        registerAssets();
        installAccessibleWidgets();
        return true;
    }();
    Q_UNUSED(registered);
}

QString assetPath(const QString& name)
{
    return QStringLiteral(":/assets/") + name;
}

void setProgramIcon(QWidget& window)
{
    initScreenAssets();
    // From a pixmap: a file name would have Qt look through its icon-engine
    // plugins first, which slows the start.
    window.setWindowIcon(QIcon(QPixmap(assetPath(QStringLiteral("icon.png")))));
}

void setTextColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

void setBackgroundColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace lumieno
