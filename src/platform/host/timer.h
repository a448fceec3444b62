#pragma once

#include <functional>

namespace lumieno {

// A game timer: an interval in milliseconds and an enabled flag, firing its
// handler on the user-interface thread every interval while enabled. An
// interval of 0 never fires. Changing the interval of an enabled timer starts
// its countdown afresh; enabling a timer that is already enabled changes nothing.
class Timer
{
public:
    virtual ~Timer() = default;

    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;

    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

protected:
    void fire()
    {
        if (m_handler)
            m_handler();
    }

private:
    std::function<void()> m_handler;
};

} // namespace lumieno
