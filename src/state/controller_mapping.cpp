/*
 * Keeps two tables from an input's name to an action's name, one for each context, filled with the
 * default bindings at construction and changed afterwards through bind. Lookup and binding both
 * pick their table through of, so an input unbound in one context never falls back on the other.
 * No name is checked here; isAction is there for a caller to use before it binds.
 */
#include "controller_mapping.h"

namespace lumieno {

namespace controller_action {

const QStringList& all()
{
    static const QStringList ids{
        kNextPage, kFinishPage, kSkipRead,   kSkipAll,    kAutoAdvance, kBacklog,
        kCopy,     kSettings,   kFullScreen, kMenu,       kClose,       kPressFocused,
        kFocusUp,  kFocusDown,  kFocusLeft,  kFocusRight, kBackPage,
    };
    return ids;
}

bool isAction(QStringView id)
{
    return all().contains(id);
}

} // namespace controller_action

ControllerMapping::ControllerMapping()
{
    for (const ControllerBinding& binding : kDefaultControllerBindings) {
        const QString input = binding.input.toString();
        bind(ControllerContext::Reading, input, binding.reading.toString());
        bind(ControllerContext::Window, input, binding.window.toString());
    }
}

std::map<QString, QString>& ControllerMapping::of(ControllerContext context)
{
    return context == ControllerContext::Reading ? m_reading : m_window;
}

const std::map<QString, QString>& ControllerMapping::of(ControllerContext context) const
{
    return context == ControllerContext::Reading ? m_reading : m_window;
}

QString ControllerMapping::action(ControllerContext context, const QString& input) const
{
    const auto& bindings = of(context);
    const auto found = bindings.find(input);
    return found == bindings.end() ? QString() : found->second;
}

void ControllerMapping::bind(ControllerContext context, const QString& input, const QString& action)
{
    // An unbound input has no entry at all, rather than one holding "", so the defaulted
    // comparison finds two mappings equal however they came to be unbound.
    if (action.isEmpty())
        of(context).erase(input);
    else
        of(context)[input] = action;
}

} // namespace lumieno
