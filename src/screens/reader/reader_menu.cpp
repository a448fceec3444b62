/*
 * Builds the menu from a table of rows and entries, keeps the entries the window offers and runs
 * the one chosen. open() holds reading, covers the window, fills the view from rows() and then
 * listens to the action sets behind the entries; close() undoes this. rows() also rebuilds
 * m_shown, and the index that the view reports and choose() takes is a position in it, so the view
 * and m_shown must come from the same call.
 */
#include "reader_menu.h"

#include "platform/host/window.h"
#include "screens/widgets/menu_button.h"
#include "script/chapter_runner.h"

#include <QSet>

namespace lumieno {

using A = ReaderAction;

ReaderMenu::ReaderMenu(Window& window, QWidget& content, ChapterRunner& runner)
    : m_window(window), m_runner(runner), m_view(new MenuView(&content)),
      m_actions(ActionScope::ReaderMenu, &window)
{
    offerActions();
    connect(m_view, &MenuView::chosen, this, [this](int index) { choose(index); });
    connect(m_view, &MenuView::rightClicked, this,
            [this] { m_actions.takeClick(ClickRegion::Menu, Qt::RightButton); });
    connect(m_view, &MenuView::clickedAround, this,
            [this] { m_actions.takeClick(ClickRegion::AroundMenu, Qt::LeftButton); });
}

ReaderMenu::~ReaderMenu()
{
    // A menu destroyed while open still has to let reading go on; after close() the flag is false
    // and nothing is released twice.
    if (m_holding)
        m_runner.releaseReading();
}

void ReaderMenu::offerActions()
{
    const auto open = [this] { return isOpen(); };
    const auto move = [this](MenuView::Move to) {
        return [this, to](const ActionInput&) { m_view->moveFocus(to); };
    };
    using Move = MenuView::Move;
    m_actions.offer(A::FocusNext, move(Move::Next), open);
    m_actions.offer(A::FocusPrevious, move(Move::Previous), open);
    m_actions.offer(A::FocusUp, move(Move::Up), open);
    m_actions.offer(A::FocusDown, move(Move::Down), open);
    m_actions.offer(A::FocusLeft, move(Move::Left), open);
    m_actions.offer(A::FocusRight, move(Move::Right), open);
    m_actions.offer(
        A::PressFocused, [this](const ActionInput&) { choose(m_view->focused()); }, open);
    m_actions.offer(
        A::Close, [this](const ActionInput&) { close(); }, open);
    // The menu's own key and button close it again.
    m_actions.offer(
        A::Menu, [this](const ActionInput&) { close(); }, open);
}

bool ReaderMenu::isOpen() const
{
    return m_view->isOpen();
}

bool ReaderMenu::open()
{
    if (isOpen())
        return false;
    // A runner that has stopped (the ending panel stays) has nothing to hold.
    m_holding = m_runner.holdReading();
    m_actions.setCovering(true);
    // rows() has to run first, because it fills m_shown, which listenToEntries() walks to find the
    // sets to hear.
    m_view->showRows(rows());
    listenToEntries();
    return true;
}

void ReaderMenu::close()
{
    if (!isOpen())
        return;
    m_listening.clear();
    m_actions.setCovering(false);
    m_view->dismiss();
    // The flag is cleared before the call, so whatever releaseReading() sets off finds the hold
    // already gone.
    if (std::exchange(m_holding, false))
        m_runner.releaseReading();
}

void ReaderMenu::offerSetting(MenuSetting setting, Setting offer)
{
    m_settings[setting] = std::move(offer);
}

void ReaderMenu::showValue(MenuRow row, std::function<QString()> value)
{
    m_values[row] = std::move(value);
}

bool ReaderMenu::isShown(const MenuEntry& entry) const
{
    if (const auto* action = std::get_if<ReaderAction>(&entry.what))
        return actionSetOffering(m_window, *action) != nullptr;
    return m_settings.contains(std::get<MenuSetting>(entry.what));
}

bool ReaderMenu::isEnabled(const MenuEntry& entry) const
{
    if (const auto* action = std::get_if<ReaderAction>(&entry.what)) {
        const ActionSet* set = actionSetOffering(m_window, *action);
        return set && set->isEnabled(*action);
    }
    const auto found = m_settings.find(std::get<MenuSetting>(entry.what));
    // A setting offered without an enabled function can always be chosen; one that was not offered
    // never can.
    return found != m_settings.end() && (!found->second.enabled || found->second.enabled());
}

std::optional<bool> ReaderMenu::stateOf(const MenuEntry& entry) const
{
    if (const auto* action = std::get_if<ReaderAction>(&entry.what)) {
        const ActionSet* set = actionSetOffering(m_window, *action);
        return set ? set->stateOf(*action) : std::nullopt;
    }
    const auto found = m_settings.find(std::get<MenuSetting>(entry.what));
    // No value means the entry has no on/off state to show, unlike false, which is a switch that
    // is off.
    if (found == m_settings.end() || !found->second.isOn)
        return std::nullopt;
    return found->second.isOn();
}

std::vector<MenuView::Row> ReaderMenu::rows()
{
    m_shown.clear();
    std::vector<MenuView::Row> rows;
    for (const MenuRowInfo& info : menuRows()) {
        MenuView::Row row{info.heading, {}, {}, info.trailing};
        if (const auto value = m_values.find(info.row); value != m_values.end())
            row.value = value->second();
        // Entries are gathered row by row, so m_shown follows the rows even where the table's
        // order differs. With three entries shown in the first row and two in the second, index 3
        // is the first entry of the second row.
        for (const MenuEntry& entry : menuEntries()) {
            if (entry.row != info.row || !isShown(entry))
                continue;
            const auto* action = std::get_if<ReaderAction>(&entry.what);
            const QString name =
                !entry.name.isEmpty() ? entry.name : (action ? infoOf(*action).label : entry.text);
            row.entries.push_back({entry.text, name, isEnabled(entry), stateOf(entry)});
            // The pointer leads into the table that menuEntries() gives, so that table must
            // outlive m_shown.
            m_shown.push_back(&entry);
        }
        // A row none of whose entries the window offers is left out.
        if (!row.entries.empty())
            rows.push_back(std::move(row));
    }
    return rows;
}

void ReaderMenu::refresh()
{
    if (isOpen())
        m_view->updateRows(rows());
}

void ReaderMenu::listenToEntries()
{
    QSet<ActionSet*> heard;
    for (const MenuEntry* entry : m_shown) {
        const auto* action = std::get_if<ReaderAction>(&entry->what);
        ActionSet* set = action ? actionSetOffering(m_window, *action) : nullptr;
        // Each set is heard once, however many entries it serves, since one refresh() rebuilds all
        // the rows. The menu's own set is passed over, so moving the focus does not rebuild them.
        if (!set || set == &m_actions || heard.contains(set))
            continue;
        heard.insert(set);
        m_listening.push_back(set->listen([this](ReaderAction, const ActionInput&) { refresh(); }));
    }
}

void ReaderMenu::choose(int index)
{
    if (!isOpen() || index < 0 || index >= static_cast<int>(m_shown.size()))
        return;
    // This refers to the table's entry, not to a slot of m_shown, so it stays valid when a
    // refresh() set off below rebuilds m_shown.
    const MenuEntry& entry = *m_shown[static_cast<std::size_t>(index)];
    if (!isEnabled(entry))
        return;
    // Closing comes before acting, so reading is released and the window uncovered by the time the
    // action or setting runs.
    if (entry.closes)
        close();
    if (const auto* action = std::get_if<ReaderAction>(&entry.what)) {
        // The menu is closed or still covers the window: the set that offers
        // the action is asked itself.
        if (ActionSet* set = actionSetOffering(m_window, *action))
            set->trigger(*action);
    } else {
        m_settings.at(std::get<MenuSetting>(entry.what)).change();
        // Only action sets are listened to, so a changed setting refreshes the rows from here;
        // refresh() does nothing if the menu has closed.
        refresh();
    }
}

int ReaderMenu::indexOf(ReaderAction action) const
{
    // close() leaves m_shown filled, so a closed menu answers by the rows it last built.
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i]->what == std::variant<ReaderAction, MenuSetting>(action))
            return static_cast<int>(i);
    }
    return -1;
}

int ReaderMenu::indexOf(MenuSetting setting) const
{
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i]->what == std::variant<ReaderAction, MenuSetting>(setting))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace lumieno
