#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

namespace lumieno {

// A push button whose face is a picture with the caption over it, on a back
// colour that shows wherever the picture does not reach.
class GraphicButton : public QPushButton
{
    Q_OBJECT
public:
    GraphicButton(const QString& caption, const QPixmap& face, QWidget* parent);

    void setBackColour(const QColor& colour);
    QColor backColour() const { return m_backColour; }
    const QPixmap& face() const { return m_face; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_face;
    QColor m_backColour;
};

} // namespace lumieno
