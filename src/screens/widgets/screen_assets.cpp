#include "screen_assets.h"

#include "accessible_widgets.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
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

QPixmap artPixmap(const QString& name)
{
    initScreenAssets();
    QFile file(assetPath(name));
    // Told the format, and told not to guess, the reader goes straight to Qt's
    // own decoder of it: a reader left to guess loads every image plugin
    // there is (and the libraries behind them) to ask each in turn.
    QImageReader reader(&file, name.section(QLatin1Char('.'), -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return QPixmap::fromImage(reader.read());
}

void setProgramIcon(QWidget& window)
{
    // From a pixmap: a file name would have Qt look through its icon-engine
    // plugins first, which slows the start.
    window.setWindowIcon(QIcon(artPixmap(QStringLiteral("icon.png"))));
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
