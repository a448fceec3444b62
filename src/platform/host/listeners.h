#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lumieno {

// A listener's hold on what it listens to: it hears as long as the handle
// lives, and stops when the handle goes or is stopped. Either side may go
// first: a handle that outlives what it listened to does nothing when it
// goes. A listener keeps the handle as a member, so that it stops hearing
// before any of its other members go.
class Listening
{
public:
    Listening() = default;
    Listening(Listening&&) noexcept = default;
    Listening& operator=(Listening&& other) noexcept
    {
        if (this != &other) {
            stop();
            m_stop = std::move(other.m_stop);
        }
        return *this;
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;
    ~Listening() { stop(); }

    void stop()
    {
        if (m_stop)
            std::exchange(m_stop, {})();
    }

private:
    template <typename... Args> friend class Listeners;
    explicit Listening(std::function<void()> stop) : m_stop(std::move(stop)) {}

    std::function<void()> m_stop;
};

// Any number of listeners to one kind of event, told in the order they began
// to listen. A listener that stops while the others are told (itself or
// another) is told no more, one that begins meanwhile is told from the next
// event on.
template <typename... Args> class Listeners
{
public:
    [[nodiscard]] Listening listen(std::function<void(Args...)> listener)
    {
        auto entry = std::make_shared<Entry>(
            Entry{std::make_shared<const std::function<void(Args...)>>(std::move(listener))});
        m_entries->push_back(entry);
        return Listening(
            [entries = std::weak_ptr<Entries>(m_entries), weak = std::weak_ptr<Entry>(entry)] {
                const std::shared_ptr<Entry> gone = weak.lock();
                if (!gone)
                    return;
                gone->listener.reset();
                if (const std::shared_ptr<Entries> list = entries.lock())
                    std::erase(*list, gone);
            });
    }

    void tell(const Args&... args) const
    {
        // A copy: what a listener does may change who listens.
        const Entries now = *m_entries;
        for (const std::shared_ptr<Entry>& entry : now) {
            // Kept while it runs, should it stop listening meanwhile.
            if (const auto listener = entry->listener)
                (*listener)(args...);
        }
    }

    bool isEmpty() const { return m_entries->empty(); }

private:
    struct Entry
    {
        std::shared_ptr<const std::function<void(Args...)>> listener;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
};

} // namespace lumieno
