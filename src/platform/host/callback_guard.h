#pragma once

#include <QObject>
#include <QPointer>
#include <QtGlobal>
#include <memory>
#include <utility>

namespace lumieno {

// Callbacks that may outlive their owner: a task posted to the event loop's
// next turn, a handler left with an object that lives longer. The owner keeps
// a guard (as its last member, so that it goes first) and hands out only
// callbacks guarded by it: once the guard is gone they do nothing when called,
// and the owner may go whatever it still has pending. The guard can also drop
// what it has handed out so far (the owner starts afresh), while callbacks
// guarded afterwards run as usual.
//
// A QObject is its own guard: guarded(object, f) does nothing once the object
// is destroyed.
class CallbackGuard
{
public:
    CallbackGuard() = default;
    CallbackGuard(const CallbackGuard&) = delete;
    CallbackGuard& operator=(const CallbackGuard&) = delete;

    // The callbacks guarded so far do nothing from now on.
    void dropGuarded() { ++*m_round; }

private:
    template <typename F> friend auto guarded(const CallbackGuard& owner, F f);

    // Which round of callbacks runs; gone with the guard.
    std::shared_ptr<quint64> m_round = std::make_shared<quint64>(0);
};

// f, called only while the guard lives and has not dropped it since.
template <typename F> auto guarded(const CallbackGuard& owner, F f)
{
    return [round = std::weak_ptr<const quint64>(owner.m_round), was = *owner.m_round,
            f = std::move(f)](auto&&... args) mutable {
        if (const std::shared_ptr<const quint64> now = round.lock(); now && *now == was)
            f(std::forward<decltype(args)>(args)...);
    };
}

// f, called only while the object lives.
template <typename F> auto guarded(QObject* owner, F f)
{
    return [owner = QPointer<QObject>(owner), f = std::move(f)](auto&&... args) mutable {
        if (owner)
            f(std::forward<decltype(args)>(args)...);
    };
}

} // namespace lumieno
