/*
 * Posts an event of its own registered type to itself when made and sets a flag on delivery; Qt
 * discards the event if the probe is destroyed first.
 */
#include "event_loop_probe.h"

#include <QCoreApplication>
#include <QEvent>

namespace lumieno {

namespace {
const QEvent::Type kProbe = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

EventLoopProbe::EventLoopProbe()
{
    QCoreApplication::postEvent(this, new QEvent(kProbe));
}

bool EventLoopProbe::event(QEvent* event)
{
    if (event->type() != kProbe)
        return QObject::event(event);
    m_ran = true;
    return true;
}

} // namespace lumieno
