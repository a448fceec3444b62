#pragma once

#include "platform/host/window.h"

#include <QPixmap>

namespace lumieno {

// A window of fixed size whose background is a piece of the window art: no
// title, the program icon, centred on the screen. Only its own controls close
// it: the window manager's close box is refused.
class PictureWindow : public Window
{
    Q_OBJECT
protected:
    // Frameless with a taskbar entry unless other flags are given.
    PictureWindow(Host& host, const QString& backgroundArt, QSize size,
                  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint);

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Drops the decoded art; the next paint reads it again.
    void letGoOfArt() { m_background = QPixmap(); }

private:
    // The art is read when the window is first painted, after it is mapped.
    QString m_backgroundArt;
    QPixmap m_background;
};

} // namespace lumieno
