#pragma once

#include "host.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace lumieno {

class SimTimer;

// A host on simulated time, for tests. Timers fire when the clock reaches
// them, posted tasks run at the time they were posted, and whenever nothing
// is due the loop asks the scripted player (the idle handler) to act, or else
// jumps the clock to the next due timer. Modal windows run the same loop until
// they are unloaded, so a test plays whole chapters in milliseconds of real
// time.
class SimHost : public Host
{
public:
    explicit SimHost(QString programFolder = QString());
    ~SimHost() override;

    qint64 now() const override { return m_now; }
    // Runs queued paint and input events, then whatever timers and tasks are
    // due now, then returns.
    void processPendingEvents();
    std::unique_ptr<Timer> createTimer() override;
    using Host::post;
    void post(std::function<void()> task) override;
    void runModal(Window& window) override;
    void openModal(Window& window, std::function<void()> closed) override;
    Result<int> playSound(const QString& path, SoundMode mode) override;
    QString programFolder() const override { return m_programFolder; }
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

    // --- the test's side ---

    // A player action at a given simulated time: it runs in the first event
    // pass at or after that time.
    void at(qint64 timeMs, std::function<void()> action);
    // Called whenever nothing is due now; returns true when it did something.
    // The scripted player looks at what is on screen (topModal() and the
    // windows' state) and acts.
    void setIdleHandler(std::function<bool()> handler) { m_idle = std::move(handler); }
    // The innermost modal window that is open, or nullptr.
    Window* topModal() const { return m_modals.empty() ? nullptr : m_modals.back(); }
    int modalDepth() const { return static_cast<int>(m_modals.size()); }

    // Runs the loop until done() holds, time passes limitMs past now, or nothing
    // can happen any more. Returns done().
    bool runUntil(const std::function<bool()>& done, qint64 limitMs = 3'600'000);
    // Runs the loop for exactly the given simulated time.
    void runFor(qint64 ms);
    // The thread is busy elsewhere for the given time: the clock moves on and
    // nothing fires meanwhile; timers that fell due fire late, at the next turn.
    void stall(qint64 ms);

    struct Sound
    {
        qint64 at;
        QString path;
        SoundMode mode;
    };
    const std::vector<Sound>& sounds() const { return m_sounds; }

    // Message boxes nobody scripted an answer for are read out here and closed
    // with OK, as a player would.
    const QStringList& messageBoxes() const { return m_messageBoxes; }
    // What went wrong in the simulation itself: a modal window nothing could
    // close, the time limit reached.
    const QStringList& failures() const { return m_failures; }

private:
    friend class SimTimer;
    struct Action
    {
        qint64 at;
        quint64 order;
        std::function<void()> run;
    };

    // One turn of the loop: returns false when nothing at all can happen.
    bool step(qint64 deadline, const std::function<bool()>& done);
    bool fireDue();
    qint64 nextDue() const;
    void closeUnanswered(Window& window);

    QString m_programFolder;
    qint64 m_now = 0;
    // Simulated time at which the loop gives up (a stuck or endless game).
    static constexpr qint64 kTimeLimit = 24LL * 3'600'000;
    quint64 m_order = 0;
    std::vector<SimTimer*> m_timers;
    std::vector<Action> m_actions;
    std::vector<Window*> m_modals;
    std::function<bool()> m_idle;
    std::vector<Sound> m_sounds;
    QStringList m_messageBoxes;
    QStringList m_failures;
    int m_idleStreak = 0;
};

} // namespace lumieno
