#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <map>

namespace lumieno {

// What a controller's button asks of the reader, by name: the ids the
// reader's actions answer to, whatever key, click or button brings them.
namespace controller_action {

inline const QString kNextPage = QStringLiteral("next-page");
inline const QString kFinishPage = QStringLiteral("finish-page");
inline const QString kSkipRead = QStringLiteral("skip-read");
inline const QString kSkipAll = QStringLiteral("skip-all");
inline const QString kAutoAdvance = QStringLiteral("auto-advance");
inline const QString kBacklog = QStringLiteral("backlog");
inline const QString kCopy = QStringLiteral("copy");
inline const QString kSettings = QStringLiteral("settings");
inline const QString kFullScreen = QStringLiteral("full-screen");
inline const QString kMenu = QStringLiteral("menu");
inline const QString kClose = QStringLiteral("close");
inline const QString kPressFocused = QStringLiteral("press-focused");
inline const QString kFocusUp = QStringLiteral("focus-up");
inline const QString kFocusDown = QStringLiteral("focus-down");
inline const QString kFocusLeft = QStringLiteral("focus-left");
inline const QString kFocusRight = QStringLiteral("focus-right");
inline const QString kBackPage = QStringLiteral("back-page");

const QStringList& all();
bool isAction(QStringView id);

} // namespace controller_action

// Where the reader is when a button is pressed: reading in the game window,
// or in a window of controls to move between and press (the title, the
// chapter select, the profile page, every dialog, the reader's menu).
enum class ControllerContext
{
    Reading,
    Window,
};

// One input's actions: while reading, and in a window ("" for none).
struct ControllerBinding
{
    QStringView input;
    QStringView reading;
    QStringView window;
};

// The buttons as they are unless the reader maps them otherwise, after the
// other readers of visual novels: A moves on (the rest of the page at once,
// the next page when it waits; presses the focused control in a window); B
// closes (the backlog, the menu, a dialog, as its cancel; nothing else while
// reading); X skips the pages read while held, the right shoulder every page
// while held; Y turns automatic advance on and off; the left shoulder goes
// back one page; Start the reader's menu (in a window, whatever the window
// has for it: 決定 on the board of kana); Back (Select) full screen; the d-pad
// and the left stick move the focus in a window and scroll the backlog.
// Buttons the table leaves out do nothing.
inline constexpr std::array<ControllerBinding, 16> kDefaultControllerBindings{{
    {u"a", u"next-page", u"press-focused"},
    {u"b", u"close", u"close"},
    {u"x", u"skip-read", u""},
    {u"y", u"auto-advance", u""},
    {u"leftshoulder", u"back-page", u""},
    {u"rightshoulder", u"skip-all", u""},
    {u"start", u"menu", u"menu"},
    {u"back", u"full-screen", u"full-screen"},
    {u"dpup", u"focus-up", u"focus-up"},
    {u"dpdown", u"focus-down", u"focus-down"},
    {u"dpleft", u"focus-left", u"focus-left"},
    {u"dpright", u"focus-right", u"focus-right"},
    {u"-lefty", u"focus-up", u"focus-up"},
    {u"+lefty", u"focus-down", u"focus-down"},
    {u"-leftx", u"focus-left", u"focus-left"},
    {u"+leftx", u"focus-right", u"focus-right"},
}};

// Which action each input of a controller brings, in each context.
class ControllerMapping
{
public:
    // The default bindings.
    ControllerMapping();

    // The action of the input there, or "" for none.
    QString action(ControllerContext context, const QString& input) const;
    // Binds the input to an action there ("" for none).
    void bind(ControllerContext context, const QString& input, const QString& action);

    bool operator==(const ControllerMapping&) const = default;

private:
    std::map<QString, QString>& of(ControllerContext context);
    const std::map<QString, QString>& of(ControllerContext context) const;

    std::map<QString, QString> m_reading;
    std::map<QString, QString> m_window;
};

} // namespace lumieno
