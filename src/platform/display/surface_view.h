#pragma once

#include <QWidget>

namespace lumieno {

class Surface;

// Shows a surface's persistent image at the widget's top left and repaints when
// the surface is refreshed. Pixels enlarged by a whole factor (a device pixel
// ratio of 2, say) are not smoothed, so colour-key edges stay sharp; enlarged
// by a fractional factor, they are scaled smoothly.
class SurfaceView : public QWidget
{
    Q_OBJECT
public:
    SurfaceView(Surface& surface, QWidget* parent = nullptr);
    ~SurfaceView() override;

    Surface& surface() const { return m_surface; }

signals:
    void clicked();
    void rightClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Surface& m_surface;
};

} // namespace lumieno
