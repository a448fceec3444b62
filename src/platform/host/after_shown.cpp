/*
 * Posts a task to the host's loop once a window is exposed: straight away if it already is,
 * otherwise through an event filter that waits for the first such expose event and then deletes
 * itself. On both paths the task is dropped if the window is destroyed before its turn comes.
 */
#include "after_shown.h"

#include "host.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace lumieno {

namespace {

// Watches the window's first exposure, then goes.
class ShownWatch : public QObject
{
public:
    ShownWatch(Host& host, QWindow& window, std::function<void()> task)
        : QObject(&window), m_host(host), m_task(std::move(task))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed() && m_task) {
            // The window paints while it handles this very event: the task
            // comes on the turn after.
            m_host.post([window = QPointer<QWindow>(window), task = std::move(m_task)] {
                if (window)
                    task();
            });
            // A moved-from std::function has no specified content, so it is emptied here: further
            // expose events before the deferred deletion then fail the m_task test.
            m_task = nullptr;
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Host& m_host;
    std::function<void()> m_task;
};

} // namespace

void afterShown(Host& host, QWidget& window, std::function<void()> task)
{
    QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    if (handle->isExposed()) {
        host.post(guarded(&window, std::move(task)));
        return;
    }
    new ShownWatch(host, *handle, std::move(task));
}

} // namespace lumieno
