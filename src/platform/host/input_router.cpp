#include "input_router.h"

#include "window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <algorithm>

namespace lumieno {

namespace {

QPointer<InputRouter>& theRouter()
{
    static QPointer<InputRouter> router;
    return router;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

InputRouter::InputRouter(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

InputRouter& InputRouter::instance()
{
    QPointer<InputRouter>& router = theRouter();
    if (!router)
        router = new InputRouter(QCoreApplication::instance());
    return *router;
}

InputRouter::Hook::~Hook()
{
    m_entry->filter = nullptr;
    if (InputRouter* router = theRouter())
        router->remove(m_entry.get());
}

std::unique_ptr<InputRouter::Hook> InputRouter::hook(Place place, Window* window, Filter filter)
{
    InputRouter& router = instance();
    auto entry = std::make_shared<Hook::Entry>(
        Hook::Entry{place, QPointer<Window>(window), window == nullptr, std::move(filter)});
    // After every hook of its place and those before it.
    const auto at = std::upper_bound(router.m_entries.begin(), router.m_entries.end(), place,
                                     [](Place wanted, const std::shared_ptr<Hook::Entry>& held) {
                                         return wanted < held->place;
                                     });
    router.m_entries.insert(at, entry);
    return std::unique_ptr<Hook>(new Hook(std::move(entry)));
}

void InputRouter::remove(const Hook::Entry* entry)
{
    std::erase_if(m_entries, [entry](const std::shared_ptr<Hook::Entry>& held) {
        return held.get() == entry;
    });
}

Window* InputRouter::windowOf(QObject* watched) const
{
    const bool native = watched->isWindowType();
    for (const std::shared_ptr<Hook::Entry>& entry : m_entries) {
        Window* window = entry->window;
        if (!window)
            continue;
        if (native ? static_cast<QObject*>(window->windowHandle()) == watched
                   : static_cast<QWidget*>(watched)->window() == window)
            return window;
    }
    return nullptr;
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (!isInput(event->type()))
        return false;
    if (watched->isWindowType()) {
        Window* window = windowOf(watched);
        return window && route(*window, *event, false);
    }
    // A key sent straight to a widget, not through its native window: only
    // the guard looks at it (one that came through the window is seen again
    // here, and the guard answers as it did).
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        Window* window = windowOf(watched);
        return window && route(*window, *event, true);
    }
    return false;
}

bool InputRouter::route(Window& window, QEvent& event, bool guardOnly)
{
    const QPointer<Window> alive(&window);
    // A copy: a filter may hook or unhook others, or close the window.
    const std::vector<std::shared_ptr<Hook::Entry>> entries = m_entries;
    for (const std::shared_ptr<Hook::Entry>& entry : entries) {
        if (guardOnly && entry->place != Place::Guard)
            break;
        if (!entry->filter || (!entry->everyWindow && entry->window != &window))
            continue;
        // Kept while it runs, should its hook go meanwhile.
        const Filter filter = entry->filter;
        if (filter(window, event))
            return true;
        // A window that went meanwhile takes the rest of its input with it.
        if (!alive)
            return true;
    }
    return false;
}

} // namespace lumieno
