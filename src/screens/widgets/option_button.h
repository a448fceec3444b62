#pragma once

#include <QRadioButton>

namespace lumieno {

// An option button that also reports pointer movement over it, with or
// without a mouse button held.
class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    OptionButton(const QString& caption, QWidget* parent);

signals:
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace lumieno
