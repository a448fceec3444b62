#pragma once

#include <QPixmap>
#include <QWidget>

namespace lumieno {

// A borderless picture area that shows its picture filling the area and acts
// as a button: it reports clicks and every pointer movement over it, with or
// without a mouse button held.
class PictureButton : public QWidget
{
    Q_OBJECT
public:
    PictureButton(const QPixmap& picture, QWidget* parent);

    const QPixmap& picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

signals:
    void clicked();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    bool m_pressed = false;
};

} // namespace lumieno
