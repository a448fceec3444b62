/*
 * Keeps the chosen scale and full-screen wish in m_settings and turns them into the one display
 * scale the program's windows share. Actions and key presses end in stepScale() or
 * setFullScreen(), which change m_settings first, then save it and call applyScale(). That in turn
 * asks wantedScale() what the settings mean on the current screen, so m_settings and m_gameFrame
 * must be up to date before it runs. The game window comes and goes through attachGameWindow() and
 * detachGameWindow(); without it the full-screen wish is kept but has no effect.
 */
#include "view_control.h"

#include "platform/display/display_scale.h"
#include "platform/host/window.h"
#include "view_frame.h"
#include "view_geometry.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

namespace lumieno {

ViewControl::ViewControl(SettingsStore& store) : m_store(store)
{
    using A = ReaderAction;
    m_actions.offer(A::ScaleUp, [this](const ActionInput&) { stepScale(+1); });
    m_actions.offer(A::ScaleDown, [this](const ActionInput&) { stepScale(-1); });
    m_actions.offer(A::ScaleReset, [this](const ActionInput&) { stepScale(0); });
    // Only while the game window is open.
    m_actions.offer(
        A::FullScreen, [this](const ActionInput&) { setFullScreen(!m_settings.fullScreen); },
        [this] { return m_gameFrame != nullptr; });
    m_actions.offer(
        A::LeaveFullScreen, [this](const ActionInput&) { setFullScreen(false); },
        [this] { return isFullScreen(); });
    m_actions.setState(A::FullScreen, [this] { return isFullScreen(); });
}

ViewControl::~ViewControl() = default;

void ViewControl::start()
{
    m_settings = readViewSettings(m_store);
    // The lowered scale is not written back here; it reaches the store with the next change that
    // calls remember().
    m_settings.scale = std::min(m_settings.scale, fittingScale());
    m_keys =
        InputRouter::hook(InputRouter::Place::ProgramKeys, nullptr, [this](Window&, QEvent& event) {
            // The type is tested first, because the cast is valid for key events alone.
            return event.type() == QEvent::KeyPress &&
                   handleKey(static_cast<const QKeyEvent&>(event));
        });
    applyScale();
}

bool ViewControl::isFullScreen() const
{
    return m_settings.fullScreen && m_gameFrame;
}

bool ViewControl::handleKey(const QKeyEvent& event)
{
    return m_actions.takeKey(event);
}

void ViewControl::stepScale(int step)
{
    // Full screen has its own scale; the chosen one waits until it ends.
    if (isFullScreen())
        return;
    // A step of 0 keeps this value, which is how the reset gets back to the smallest scale.
    qreal wanted = ViewSettings::kMinScale;
    if (step != 0) {
        // The next scale offered up or down from the one now, as far as the
        // game window fits the screen going up.
        wanted = m_settings.scale;
        const auto& scales = ViewSettings::kScales;
        // Going up reads the table from its start and going down from its end, so the first
        // offered scale beyond the current one is also the nearest. From 1.5, up gives 2 and down
        // gives 1.25, or 1 if 1.25 is not offered.
        for (std::size_t i = 0; i < scales.size(); ++i) {
            const qreal candidate = step > 0 ? scales[i] : scales[scales.size() - 1 - i];
            const bool beyond =
                step > 0 ? candidate > m_settings.scale : candidate < m_settings.scale;
            if (beyond && m_settings.offers(candidate)) {
                wanted = candidate;
                break;
            }
        }
    }
    // Only a step up is held to the screen; a step down is let through even if the smaller scale
    // is still too large.
    if (wanted == m_settings.scale || (step > 0 && wanted > fittingScale()))
        return;
    m_settings.scale = wanted;
    remember();
    applyScale();
    display_scale::placeAfresh();
}

void ViewControl::setFullScreen(bool on)
{
    if (!m_gameFrame || on == m_settings.fullScreen)
        return;
    m_settings.fullScreen = on;
    remember();
    if (on) {
        // The windows take the full-screen scale before the window grows.
        applyScale();
        // Full screen is centred by the frame itself, so no placing is needed on this path.
        m_gameFrame->setFullScreen(true);
        return;
    }
    // The reverse order of entering: the window is told to leave full screen before the windowed
    // scale is set, and it is centred last, with that scale in force.
    m_gameFrame->setFullScreen(false);
    applyScale();
    m_gameFrame->window().centreOnScreen();
}

void ViewControl::attachGameWindow(ViewFrame& frame)
{
    // Set before applyScale(), since isFullScreen() is false without a frame and the windowed
    // scale would be used.
    m_gameFrame = &frame;
    if (!m_settings.fullScreen)
        return;
    applyScale();
    frame.setFullScreen(true);
}

void ViewControl::detachGameWindow()
{
    // Must be read before the pointer is cleared. The wish itself stays in m_settings, so the next
    // game window attached opens full screen again.
    const bool wasFullScreen = isFullScreen();
    m_gameFrame = nullptr;
    if (wasFullScreen)
        applyScale();
}

QScreen* ViewControl::screen() const
{
    if (m_gameFrame && m_gameFrame->window().screen())
        return m_gameFrame->window().screen();
    return QGuiApplication::primaryScreen();
}

qreal ViewControl::fittingScale()
{
    const QScreen* shown = screen();
    if (!shown)
        return ViewSettings::kMinScale;
    // The window manager's frame is known once the game window has been
    // shown with one; it does not grow with the scale.
    if (m_gameFrame && m_gameFrame->window().isVisible() && !m_gameFrame->isFullScreen()) {
        // Widget sizes are in logical pixels, so the client size is multiplied up to device pixels
        // before it is taken from the outer frame. With a client of 908 by 782 and a frame of 924
        // by 822, the room is 16 by 40. expandedTo() keeps the larger width and height seen so
        // far.
        const QWidget& window = m_gameFrame->window();
        const QSize client = (QSizeF(window.size()) * window.devicePixelRatioF()).toSize();
        m_frameRoom =
            m_frameRoom.expandedTo(display_scale::deviceFrameGeometry(window).size() - client);
    }
    // With an available area of 1920 by 1080, a base ratio of 1 and no frame, scale 2 needs 1210
    // by 1042 and fits, while 3 needs 1563 in height and does not.
    return largestFittingScale(display_scale::deviceAvailableGeometry(*shown).size(), m_frameRoom,
                               display_scale::baseRatio(*shown), m_settings);
}

qreal ViewControl::wantedScale() const
{
    const QScreen* shown = screen();
    if (!isFullScreen() || !shown)
        return m_settings.scale;
    const double factor =
        fullScreenFactor(display_scale::deviceGeometry(*shown).size(), m_settings.wholeScale);
    // The factor counts device pixels, so the screen's own ratio is divided out. On 1920 by 1080
    // the height limits it to about 2.07, or 2 when whole; at a base ratio of 1.25 that gives a
    // scale of 1.6.
    return factor / display_scale::baseRatio(*shown);
}

void ViewControl::applyScale()
{
    const qreal wanted = wantedScale();
    // The division in wantedScale() can leave a rounding difference, so a near match counts as
    // equal and listeners are not told of a change that did not happen.
    if (qFuzzyCompare(wanted, display_scale::scale()))
        return;
    display_scale::setScale(wanted);
    emit scaleChanged();
}

void ViewControl::remember()
{
    writeViewSettings(m_store, m_settings);
}

} // namespace lumieno
