#pragma once

#include "picture.h"

#include <QColor>
#include <QImage>
#include <functional>

namespace lumieno {

// A picture area with a persistent image: what is drawn into image() stays until
// the surface is cleared or drawn over, and reaches the screen when the surface
// is refreshed. A picture assigned to it stands at its top left at the
// picture's natural size over the background colour, and is kept as the
// surface's picture for whoever draws it elsewhere.
//
// The pixels are made when the image is first asked for, so a surface that
// only holds a picture for drawing elsewhere (a sprite slot), or that nothing
// has drawn on yet, takes no memory for them; a picture that fills the surface
// exactly is shared with it until either is drawn on.
//
// The image may have a device pixel ratio above 1 (text drawn at the screen's
// resolution); sizes and coordinates are logical pixels.
class Surface
{
public:
    Surface(QSize size, QColor background, qreal devicePixelRatio = 1.0);

    QSize size() const { return m_size; }
    QImage& image();
    const QImage& image() const;
    // Whether the pixels have been made (for the memory they take).
    bool holdsPixels() const { return !m_image.isNull(); }

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(QColor colour) { m_background = colour; }
    // Fills the image with the background colour and drops the picture.
    void clear();

    const Picture& picture() const { return m_picture; }
    void assignPicture(const Picture& picture);

    // Shows the image of another surface of the same size and ratio, its
    // pixels shared until either surface is drawn on.
    void sharePixelsOf(const Surface& other);

    // Makes the image anew at another device pixel ratio, filled with the
    // background colour and the picture: whoever drew the rest draws it again.
    void setDevicePixelRatio(qreal ratio);
    qreal devicePixelRatio() const { return m_ratio; }

    // Makes the persistent image visible: the view of the surface repaints
    // the area given (logical pixels), or all of it.
    void refresh(const QRect& area = QRect());
    int refreshCount() const { return m_refreshCount; }
    // The part of the surface the last refresh made visible.
    QRect refreshedArea() const { return m_refreshedArea; }
    void setRefreshHandler(std::function<void()> handler) { m_onRefresh = std::move(handler); }

private:
    // The background colour with the picture over it, made now.
    void makePixels() const;
    void paintPixels() const;
    bool pictureFillsIt() const;
    // After a new picture or a clear.
    void renew();

    QSize m_size;
    QColor m_background;
    qreal m_ratio;
    // Null until first asked for; then made in m_fill, the background colour
    // when the surface was last cleared.
    mutable QImage m_image;
    QColor m_fill;
    Picture m_picture;
    int m_refreshCount = 0;
    QRect m_refreshedArea;
    std::function<void()> m_onRefresh;
};

} // namespace lumieno
