#include "scene_makeup.h"

#include <algorithm>

namespace lumieno {

namespace {

// The columns a placing draws in: its own, and where a sprite may reach
// beyond it. A bitmap is stretched into its column, or mirrored at its own
// width from the column's left edge; an icon, or a mirrored bitmap wider than
// the column, is taken to reach anywhere.
unsigned columnsDrawn(const SceneMakeup::Placing& placing)
{
    const unsigned own = 1u << placing.column;
    const PictureKind kind = placing.file ? placing.file->kind : placing.picture.kind;
    const int width = placing.file ? placing.file->size.width() : placing.picture.width();
    if (!placing.file && placing.picture.isEmpty())
        return own;
    if (kind == PictureKind::Bitmap && (!placing.mirrored || width <= kColumnWidth))
        return own;
    return (1u << kColumnCount) - 1;
}

} // namespace

void SceneMakeup::composeMain(Composition::Base base, QColor colour)
{
    // The composing surface keeps what it last held.
    if (m_workIsMain) {
        m_work = std::move(m_main);
        m_workIsMain = false;
    }
    m_main = Composition{base, colour, m_back, m_view, {}};
}

void SceneMakeup::showBackground(ScenePictureRef picture)
{
    m_back = std::move(picture);
    composeMain(Composition::Base::Back);
}

void SceneMakeup::showColour(QColor colour)
{
    composeMain(Composition::Base::Cleared, colour);
    m_mainBackground = colour;
}

void SceneMakeup::showEventPicture(ScenePictureRef picture, bool overlay)
{
    m_view = std::move(picture);
    if (!overlay) {
        composeMain(Composition::Base::View);
        return;
    }
    // Laid over the background on the composing surface, which is then
    // shown whole.
    m_main = Composition{Composition::Base::Overlay, QColor(), m_back, m_view, {}};
    m_work.reset();
    m_workIsMain = true;
}

void SceneMakeup::showBareBackground()
{
    composeMain(Composition::Base::Back);
}

void SceneMakeup::place(Placing placing)
{
    // An earlier placing no longer shows in this column, which goes back to
    // the bare background; once it shows nowhere it is dropped.
    const unsigned column = 1u << placing.column;
    std::vector<Placing>& placings = m_main.placings;
    for (Placing& earlier : placings)
        earlier.shows &= ~column;
    placings.erase(std::remove_if(placings.begin(), placings.end(),
                                  [](const Placing& earlier) { return earlier.shows == 0; }),
                   placings.end());
    placing.shows = columnsDrawn(placing);
    placings.push_back(std::move(placing));
    // Placing composes on the composing surface and shows it whole.
    m_work.reset();
    m_workIsMain = true;
}

void SceneMakeup::loadSprite(int slot, ScenePictureRef picture)
{
    m_chara[static_cast<size_t>(slot)] = std::move(picture);
}

std::optional<SceneMakeup::Composition> SceneMakeup::work() const
{
    if (m_workIsMain)
        return m_main;
    return m_work;
}

} // namespace lumieno
