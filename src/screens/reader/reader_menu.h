#pragma once

#include "menu_entries.h"
#include "platform/host/listeners.h"
#include "screens/actions/action_set.h"
#include "screens/widgets/menu_view.h"

#include <QObject>
#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace lumieno {

class ChapterRunner;
class Window;

// The reader's menu over the game window (a right click, the menu key, a
// controller's Start): every entry of the menu's table that the window
// offers, greyed where it cannot act now. While it is open reading is held
// as it stands (ChapterRunner::holdReading), and nothing under it is
// reached by code that knows only the window (its set covers the window);
// it closes with a right click, Escape, the menu key again, close (a
// controller's B), a click around it, or a choice that leaves it. Its own
// actions move the focus among the entries (the arrows, Tab) and press the
// focused one (Enter, Space), so that a keyboard and a controller drive it
// as a mouse does.
class ReaderMenu : public QObject
{
    Q_OBJECT
public:
    ReaderMenu(Window& window, QWidget& content, ChapterRunner& runner);
    ~ReaderMenu() override;

    ActionSet& actions() { return m_actions; }
    MenuView& view() const { return *m_view; }

    // Opens the menu over the window, the focus on its first entry that can
    // act; false when it is open already.
    bool open();
    void close();
    bool isOpen() const;

    // A setting of the menu's own, where the window has it: what choosing it
    // does, whether it can now, and whether it is on (for one that turns on
    // and off).
    struct Setting
    {
        std::function<void()> change;
        std::function<bool()> enabled = {};
        std::function<bool()> isOn = {};
    };
    void offerSetting(MenuSetting setting, Setting offer);
    // What a row shows beside its heading (the volume: "70%").
    void showValue(MenuRow row, std::function<QString()> value);

    // The entries shown, in their order.
    const std::vector<const MenuEntry*>& entries() const { return m_shown; }
    // Chooses the entry shown at the index, as a click on it does; nothing
    // when it cannot act now.
    void choose(int index);
    // The entry showing an action or a setting, or -1.
    int indexOf(ReaderAction action) const;
    int indexOf(MenuSetting setting) const;

private:
    void offerActions();
    // Where each entry stands now.
    std::vector<MenuView::Row> rows();
    bool isShown(const MenuEntry& entry) const;
    bool isEnabled(const MenuEntry& entry) const;
    std::optional<bool> stateOf(const MenuEntry& entry) const;
    void refresh();
    // Heard while open: whatever is done in the sets of the entries changes
    // what they show.
    void listenToEntries();

    Window& m_window;
    ChapterRunner& m_runner;
    MenuView* m_view;
    std::map<MenuSetting, Setting> m_settings;
    std::map<MenuRow, std::function<QString()>> m_values;
    std::vector<const MenuEntry*> m_shown;
    std::vector<Listening> m_listening;
    bool m_holding = false;
    ActionSet m_actions;
};

} // namespace lumieno
