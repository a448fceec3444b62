#include "picture_window.h"

#include "screens/widgets/screen_assets.h"

#include <QCloseEvent>
#include <QPainter>

namespace lumieno {

PictureWindow::PictureWindow(Host& host, const QString& backgroundArt, QSize size,
                             Qt::WindowFlags flags)
    : Window(host), m_backgroundArt(backgroundArt)
{
    initScreenAssets();
    setWindowFlags(flags);
    setWindowTitle(QString());
    setProgramIcon(*this);
    setFixedSize(size);
    // The size is fixed, so the controls added later do not move the centre.
    centreOnScreen();
}

void PictureWindow::paintEvent(QPaintEvent*)
{
    if (m_background.isNull())
        m_background = artPixmap(m_backgroundArt);
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
}

void PictureWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace lumieno
