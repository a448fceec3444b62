#pragma once

#include <QObject>

namespace lumieno {

// Tells whether the event loop ran while the probe lived: it posts an event to
// itself, which any turn of the loop delivers (processEvents, a nested loop, a
// modal window's loop) and nothing else does. For the simulated host and the
// tests, which check that a call returns without running anything else.
class EventLoopProbe : public QObject
{
public:
    EventLoopProbe();

    bool loopRan() const { return m_ran; }

protected:
    bool event(QEvent* event) override;

private:
    bool m_ran = false;
};

} // namespace lumieno
