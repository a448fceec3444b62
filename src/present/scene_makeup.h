#pragma once

#include "platform/display/picture.h"
#include "scene_geometry.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace lumieno {

// A picture file of the scene as loading found it, before its pixels are
// made: where it is, and what its pixels will be once decoded.
struct ScenePicture
{
    QString name; // "img/back01", as a failure names it
    QString path; // the file found
    QSize size;
    PictureKind kind = PictureKind::None;
    qint64 pixelBytes = 0; // what its pixels take
};
using ScenePictureRef = std::shared_ptr<const ScenePicture>;

// What the scene is made of, rather than its pixels: the operations of the
// scene noted as the pictures they leave in the surfaces and the way the
// visible scene (main) and the composing surface (work) were last composed
// from them. Drawn, it leaves every surface pixel for pixel as the
// operations themselves would have. A picture that is null is the one the
// surface held when the makeup began, as is a composition of Base::Kept.
class SceneMakeup
{
public:
    // One placing of a sprite: its column back to the bare background, then
    // the sprite, a file or the picture of a slot loaded before the makeup
    // began, laid on it (neither: the column shows no sprite).
    struct Placing
    {
        int column = 0;
        ScenePictureRef file;
        Picture picture;
        bool mirrored = false;
        unsigned shows = 0; // the columns where it still shows, a bit each
    };
    // How a surface was last composed: from what (with the background and
    // the event picture held then), then the placings over it that still
    // show, in order.
    struct Composition
    {
        enum class Base
        {
            Kept,    // the visible scene as it was when the makeup began
            Cleared, // filled with the colour
            Back,    // the background surface whole
            View,    // the event picture surface whole
            Overlay, // the background with the event picture keyed over it
        };
        Base base = Base::Kept;
        QColor colour;
        ScenePictureRef back;
        ScenePictureRef view;
        std::vector<Placing> placings;
    };

    // A background picture: the visible scene shows it bare.
    void showBackground(ScenePictureRef picture);
    // The visible scene filled with a colour (its background colour).
    void showColour(QColor colour);
    // An event picture, plain or laid over the background; none shows the
    // bare background.
    void showEventPicture(ScenePictureRef picture, bool overlay);
    void showBareBackground();
    void place(Placing placing);
    void loadSprite(int slot, ScenePictureRef picture);

    const ScenePictureRef& back() const { return m_back; }
    const ScenePictureRef& view() const { return m_view; }
    const ScenePictureRef& sprite(int slot) const { return m_chara[static_cast<size_t>(slot)]; }
    const Composition& main() const { return m_main; }
    // Nothing when the composing surface is as it was.
    std::optional<Composition> work() const;
    std::optional<QColor> mainBackground() const { return m_mainBackground; }
    // The placings that still show on the visible scene: a sprite wider than
    // its column may show beside it until that column is placed too.
    size_t placings() const { return m_main.placings.size(); }

private:
    // The visible scene is composed anew, without the composing surface.
    void composeMain(Composition::Base base, QColor colour = QColor());

    ScenePictureRef m_back;
    ScenePictureRef m_view;
    std::array<ScenePictureRef, kSpriteSurfaces> m_chara;
    Composition m_main;
    std::optional<Composition> m_work;
    bool m_workIsMain = false; // the composing surface holds what main shows
    std::optional<QColor> m_mainBackground;
};

} // namespace lumieno
