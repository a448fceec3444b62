#pragma once

#include "platform/host/input_router.h"
#include "screens/actions/action_set.h"
#include "state/view_settings.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <memory>

class QKeyEvent;
class QScreen;

namespace lumieno {

class SettingsStore;
class ViewFrame;

// The scale of every window of the program and the game window's full
// screen, as the player sets them with the view keys, remembered in the
// settings store. Windowed, every window is at the chosen scale (one of 1,
// 1.25, 1.5, 2, 3 and 4, as far as the game window fits the screen); full
// screen, every window is at the largest factor at which the game window's
// content fits the screen (a whole one if the player keeps to whole scales),
// so that the dialogs over it match it.
class ViewControl : public QObject
{
    Q_OBJECT
public:
    explicit ViewControl(SettingsStore& store);
    ~ViewControl() override;

    // Reads the remembered view, lowers the scale to one that fits the
    // screen, sets it and takes the view keys of every window (the input
    // router's place of the program's keys). Before the first window shows.
    void start();

    // What the player chose: the full-screen choice applies to the game
    // window whenever it is open.
    const ViewSettings& settings() const { return m_settings; }
    bool isFullScreen() const;

    // A key press for any window of the program: true when it was a view key
    // and so is taken (the window never sees it).
    bool handleKey(const QKeyEvent& event);
    // The view's actions: the scale up, down and back, full screen and out.
    ActionSet& actions() { return m_actions; }

    // The game window's frame, from its load to its unload.
    void attachGameWindow(ViewFrame& frame);
    void detachGameWindow();

signals:
    // The windows' device pixel ratio has changed.
    void scaleChanged();

private:
    void stepScale(int step);
    // The largest scale the game window fits the screen at.
    qreal fittingScale();
    void setFullScreen(bool on);
    // The scale every window is shown at now, over the screen's own ratio.
    qreal wantedScale() const;
    void applyScale();
    QScreen* screen() const;
    void remember();

    SettingsStore& m_store;
    ViewSettings m_settings;
    QPointer<ViewFrame> m_gameFrame;
    // The largest frame a window manager has put around the game window,
    // device pixels: the room a scale must leave for it.
    QSize m_frameRoom;
    ActionSet m_actions{ActionScope::Program};
    std::unique_ptr<InputRouter::Hook> m_keys;
};

} // namespace lumieno
