#pragma once

#include "input_router.h"

#include <QWidget>
#include <memory>

class QKeyEvent;

namespace lumieno {

class Host;

// Base of every window of the game. A window is loaded once (onLoad runs) before
// it is first shown and unloaded once (onUnload runs) when it closes, by the
// program or by the player's close box. Key preview hands every key press aimed
// at the window or one of its controls to onKeyDown first, after the keys of
// the whole program (InputRouter says the order).
class Window : public QWidget
{
    Q_OBJECT
public:
    explicit Window(Host& host, QWidget* parent = nullptr);
    ~Window() override;

    Host& host() const { return m_host; }

    void load();
    void unload();
    bool isUnloaded() const { return m_unloaded; }

    // Loads the window if needed, shows it modally and returns once it is unloaded.
    void showModal();

    void setKeyPreview(bool on) { m_keyPreview = on; }
    bool keyPreview() const { return m_keyPreview; }

    // Places the window at the centre of the primary screen's available area.
    void centreOnScreen();

    // A window that stands alone (the game window, the chapter select) is a
    // window of its own wherever it opens; every other one is shown over the
    // window that opened it and stays over it, which is the only way to place
    // it where the compositor places the windows.
    void setStandsAlone(bool alone) { m_standsAlone = alone; }
    bool standsAlone() const { return m_standsAlone; }

    // The key codes the game speaks: 13 for Enter, 32 for Space, otherwise
    // Qt's key code.
    static int keyCodeOf(const QKeyEvent& event);

signals:
    void unloadedSignal();

protected:
    virtual void onLoad() {}
    virtual void onUnload() {}
    // Key preview: set keyCode to 0 to swallow the key.
    virtual void onKeyDown(int& keyCode, Qt::KeyboardModifiers modifiers)
    {
        Q_UNUSED(keyCode);
        Q_UNUSED(modifiers);
    }

    void closeEvent(QCloseEvent* event) override;

private:
    // The key preview's place in the way of input: true takes the key.
    bool previewKey(QEvent& event);

    Host& m_host;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_keyPreview = false;
    std::unique_ptr<InputRouter::Hook> m_previewHook;
    bool m_standsAlone = false;
};

} // namespace lumieno
