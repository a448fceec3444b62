#pragma once

#include <QLabel>

namespace lumieno {

// A label that keeps mouse clicks to itself, so a click on it never reaches
// the picture area it stands on.
class InertLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();
    void rightClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace lumieno
