#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QEvent;

namespace lumieno {

class Window;

// The one application-wide filter of the player's input. Every key press and
// release, wheel turn and mouse button the windowing system delivers reaches
// the native window of one of the program's windows once, before any widget
// sees it. There the router hands it to the places below, in this order, and
// the first that takes it ends its way:
//
//   1. Guard        the window's guard: a window the story opened takes no
//                   Enter, Space or click meant for the page before it
//   2. Controls     the window's own controls that see every key: the game
//                   window's reader controls (the backlog over it first)
//   3. ProgramKeys  the keys of the whole program, in every window: the
//                   window scale and full screen
//   4. KeyPreview   the window's key preview (Window::onKeyDown), when on
//
// What none of them takes goes on as Qt delivers it: to the focus widget,
// then up its parents to the window, whose own bindings (a dialog's Escape,
// the title screen's arrows) come last, in its keyPressEvent.
//
// The reader's controls come before the program's keys so that they see
// every key: Ctrl held alone skips, Ctrl with any other key (Ctrl and +
// too) is a shortcut and never skips; and Escape closes an open backlog
// before it leaves full screen. The guard also sees the keys sent straight
// to a widget of its window, wherever they come from.
class InputRouter : public QObject
{
    Q_OBJECT
public:
    enum class Place
    {
        Guard,
        Controls,
        ProgramKeys,
        KeyPreview,
    };
    // Takes the event (true): it goes no further.
    using Filter = std::function<bool(Window& window, QEvent& event)>;

    // A filter at a place, while the hook lives.
    class Hook
    {
    public:
        ~Hook();
        Hook(const Hook&) = delete;
        Hook& operator=(const Hook&) = delete;

    private:
        friend class InputRouter;
        struct Entry;
        explicit Hook(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
        std::shared_ptr<Entry> m_entry;
    };

    // Input aimed at the window, or at any window of the program (nullptr),
    // goes through the filter at the place.
    [[nodiscard]] static std::unique_ptr<Hook> hook(Place place, Window* window, Filter filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit InputRouter(QObject* parent);
    static InputRouter& instance();
    // The window whose native window, or whose widget, this is.
    Window* windowOf(QObject* watched) const;
    bool route(Window& window, QEvent& event, bool guardOnly);
    void remove(const Hook::Entry* entry);

    std::vector<std::shared_ptr<Hook::Entry>> m_entries; // in the order of their places
};

struct InputRouter::Hook::Entry
{
    Place place;
    QPointer<Window> window;
    bool everyWindow = false;
    Filter filter;
};

} // namespace lumieno
