/*
 * Runs the program on a simulated clock that stands still while code runs, so that waits take no
 * real time and events come in a repeatable order. step() drives it: it delivers Qt's events and
 * whatever is due, lets the scripted player act, answers message boxes, and only then moves the
 * clock to the next timer or action. runModal, runUntil and runFor are loops around it, and may
 * nest when a handler opens a modal window. Timers and actions draw their order numbers from one
 * counter, which settles ties between them. Sounds go through a SoundPlayer to an output that only
 * records them, and irregularities are collected in m_failures.
 */
#include "sim_host.h"

#include "event_loop_probe.h"
#include "message_box.h"
#include "platform/sound/sound_file.h"
#include "platform/sound/sound_loader.h"
#include "platform/sound/sound_player.h"
#include "platform/speech/readings_file.h"
#include "platform/speech/sim_voice.h"
#include "timer.h"
#include "window.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace lumieno {

namespace {
// The due time of a timer that is not active; as the greatest value it loses every comparison for
// the earliest.
constexpr qint64 kNever = std::numeric_limits<qint64>::max();
// The scripted player may act this many times in a row without the clock moving
// before the simulation is judged to be going round in circles.
constexpr int kMaxIdleStreak = 100'000;
} // namespace

// The host lists its timers by plain pointer. A timer takes itself off the list when it goes, and
// the host detaches those that outlive it, so either may go first.
class SimTimer : public Timer
{
public:
    explicit SimTimer(SimHost& host) : m_host(&host) { host.m_timers.push_back(this); }
    ~SimTimer() override
    {
        if (m_host)
            std::erase(m_host->m_timers, this);
    }

    void setInterval(int ms) override
    {
        m_interval = ms;
        if (m_enabled)
            restart();
    }
    int interval() const override { return m_interval; }
    void setEnabled(bool enabled) override
    {
        if (m_enabled == enabled)
            return;
        m_enabled = enabled;
        if (enabled)
            restart();
    }
    bool isEnabled() const override { return m_enabled; }

    bool active() const { return m_enabled && m_interval > 0; }
    qint64 due() const { return active() ? m_due : kNever; }
    quint64 order() const { return m_order; }
    void detach() { m_host = nullptr; }

    void tick()
    {
        // The next tick counts on from this one; a timer that fell behind (the
        // thread slept) fires once and starts afresh from now, as Qt's do.
        m_due += m_interval;
        // With an interval of 100, a tick due at 1000 but run at 1350 is next due at 1450; run at
        // 1050, it stays due at 1100.
        if (m_due < m_host->m_now)
            m_due = m_host->m_now + m_interval;
        // Last, so that a handler that sets a new interval has its own due time stand, without
        // this tick's interval added to it.
        fire();
    }

private:
    void restart()
    {
        if (!m_host)
            return;
        m_due = m_host->m_now + m_interval;
        // Only a restart takes a new number; a repeating timer keeps its place in ties from tick
        // to tick.
        m_order = ++m_host->m_order;
    }

    SimHost* m_host;
    int m_interval = 0;
    bool m_enabled = false;
    qint64 m_due = 0;
    quint64 m_order = 0;
};

// A clip sounding for its length on the simulated clock.
class SimSoundVoice : public SoundVoice
{
public:
    SimSoundVoice(SimHost& host, size_t sound) : m_host(&host), m_sound(sound) {}
    ~SimSoundVoice() override
    {
        if (m_host && m_host->m_inCall)
            m_host->m_failures << QStringLiteral("a sound's voice was deleted inside %1: the real "
                                                 "audio sink runs the event loop as it goes")
                                      .arg(QLatin1String(m_host->m_inCall));
    }

    bool sounding() const override
    {
        if (m_stopped || !m_host)
            return false;
        const SimHost::Sound& sound = m_host->m_sounds[m_sound];
        // The end is exclusive: a clip of 200 ms started at 500 sounds at 699 and no longer at
        // 700.
        return m_host->m_now < sound.at + sound.lengthMs;
    }

    void stop() override
    {
        // Only a clip still sounding is marked as cut; one that has run out keeps its record as it
        // is.
        if (sounding())
            m_host->m_sounds[m_sound].cutAt = m_host->m_now;
        m_stopped = true;
    }

    void setVolume(double gain) override
    {
        if (sounding())
            m_host->m_sounds[m_sound].levels.push_back({m_host->m_now, gain});
    }

    void detach() { m_host = nullptr; }

private:
    SimHost* m_host;
    size_t m_sound;
    bool m_stopped = false;
};

// The simulated host's audio output: a voice for each clip, kept by the host.
class SimHost::Output : public SoundOutput
{
public:
    explicit Output(SimHost& host) : m_host(host) {}

    // Completes the record that playSound() has just added, so it must run within that call. The
    // voice gets the record's index, since a pointer would not survive the growth of m_sounds.
    SoundVoice* start(const SoundClip& clip, double gain) override
    {
        m_host.m_sounds.back().lengthMs = clip.durationMs;
        m_host.m_sounds.back().levels.push_back({m_host.m_now, gain});
        m_host.m_voices.push_back(
            std::make_unique<SimSoundVoice>(m_host, m_host.m_sounds.size() - 1));
        return m_host.m_voices.back().get();
    }

private:
    SimHost& m_host;
};

SimHost::SimHost(QString programFolder)
    : m_programFolder(std::move(programFolder)),
      m_player(std::make_unique<SoundPlayer>(std::make_unique<Output>(*this)))
{
}

SimHost::~SimHost()
{
    // The player goes first, while the host its output refers to and the voices it was handed
    // still exist.
    m_player.reset();
    for (const std::unique_ptr<SimSoundVoice>& voice : m_voices)
        voice->detach();
    // The voice's timer goes while the host's timers are still known.
    m_voice.reset();
    for (SimTimer* timer : m_timers)
        timer->detach();
}

void SimHost::processPendingEvents()
{
    // The voices that no longer sound go, as the real ones go from the loop.
    std::erase_if(m_voices,
                  [](const std::unique_ptr<SimSoundVoice>& voice) { return !voice->sounding(); });
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    fireDue();
}

std::unique_ptr<Timer> SimHost::createTimer()
{
    return std::make_unique<SimTimer>(*this);
}

// Fires all that is due at the present time, one at a time. The search starts over after each,
// because a handler may add or remove timers and actions, or run a nested modal loop that comes
// back here. Work posted by a handler is due at once and so runs in the same call.
bool SimHost::fireDue()
{
    bool fired = false;
    for (;;) {
        // The earliest due timer or action; ties go to the one started first.
        SimTimer* timer = nullptr;
        for (SimTimer* t : m_timers) {
            if (t->due() <= m_now && (!timer || t->due() < timer->due() ||
                                      (t->due() == timer->due() && t->order() < timer->order())))
                timer = t;
        }
        auto action = std::min_element(
            m_actions.begin(), m_actions.end(), [](const Action& a, const Action& b) {
                return a.at < b.at || (a.at == b.at && a.order < b.order);
            });
        const bool actionDue = action != m_actions.end() && action->at <= m_now;
        if (actionDue && (!timer || action->at < timer->due() ||
                          (action->at == timer->due() && action->order < timer->order()))) {
            // Taken out of the list before it runs: the action may add others, which can move the
            // list's storage, and a nested loop must not find it again.
            std::function<void()> run = std::move(action->run);
            m_actions.erase(action);
            run();
            fired = true;
            continue;
        }
        if (!timer)
            return fired;
        timer->tick();
        fired = true;
    }
}

qint64 SimHost::nextDue() const
{
    qint64 next = kNever;
    for (const SimTimer* t : m_timers)
        next = std::min(next, t->due());
    for (const Action& a : m_actions)
        next = std::min(next, a.at);
    return next;
}

// Makes one move and returns whether the caller should go on. False means that done holds, nothing
// is waiting, the next event lies beyond the deadline, or the player has acted too often in a row.
bool SimHost::step(qint64 deadline, const std::function<bool()>& done)
{
    processPendingEvents();
    // What the caller waits for is checked before the clock moves on, so it
    // is seen at the very time it happened.
    if (done && done())
        return false;
    if (m_idle && m_idle()) {
        if (++m_idleStreak > kMaxIdleStreak) {
            m_failures << QStringLiteral(
                              "the scripted player acted %1 times without the clock moving")
                              .arg(kMaxIdleStreak);
            return false;
        }
        return true;
    }
    m_idleStreak = 0;
    if (Window* top = topModal()) {
        if (auto* box = qobject_cast<MessageBox*>(top); box && !box->isUnloaded()) {
            // Recorded before the box is closed. The scripted player had its turn first, so only a
            // box it left alone is answered here.
            m_messageBoxes << box->text();
            box->accept();
            return true;
        }
    }
    const qint64 next = nextDue();
    if (next == kNever)
        return false;
    if (next > deadline) {
        // With a deadline of 1000 and the next event at 1200 the clock stops at 1000; an event at
        // exactly 1000 is still reached and fires in the next step. The maximum keeps a clock that
        // a stall took past the deadline from going back.
        m_now = std::max(m_now, deadline);
        return false;
    }
    m_now = std::max(m_now, next);
    return true;
}

void SimHost::openModal(Window& window, std::function<void()> closed)
{
    if (window.isUnloaded())
        return;
    std::erase(m_modals, nullptr);
    m_modals.push_back(&window);
    QObject::connect(
        &window, &Window::unloadedSignal, &window,
        [this, &window, closed = std::move(closed)] {
            // Off the list before closed runs, so that a window opened from there finds this one
            // gone.
            std::erase(m_modals, QPointer<Window>(&window));
            closed();
        },
        Qt::SingleShotConnection);
    window.show();
}

Window* SimHost::topModal() const
{
    // One unloaded stays in the list until its loop has returned.
    for (auto it = m_modals.crbegin(); it != m_modals.crend(); ++it) {
        if (*it && !(*it)->isUnloaded())
            return *it;
    }
    return nullptr;
}

// Unlike topModal(), this also counts windows already unloaded whose runModal() has yet to return.
int SimHost::modalDepth() const
{
    return static_cast<int>(std::ranges::count_if(
        m_modals, [](const QPointer<Window>& window) { return !window.isNull(); }));
}

void SimHost::runModal(Window& window)
{
    if (window.isUnloaded())
        return;
    std::erase(m_modals, nullptr);
    m_modals.push_back(&window);
    window.show();
    // Given to step() so that the clock does not move on once the window has been unloaded.
    const auto closed = [&window] { return window.isUnloaded(); };
    while (!window.isUnloaded()) {
        if (!step(kTimeLimit, closed) && !window.isUnloaded()) {
            closeUnanswered(window);
            break;
        }
    }
    std::erase(m_modals, QPointer<Window>(&window));
}

// Unloads the window by force, so that a dialog nobody answers becomes a recorded failure and its
// caller still gets control back.
void SimHost::closeUnanswered(Window& window)
{
    if (window.isUnloaded())
        return;
    m_failures << QStringLiteral(
                      "modal window '%1' (%2) stayed open at %3 ms with nothing left to close it")
                      .arg(window.windowTitle(),
                           QString::fromLatin1(window.metaObject()->className()))
                      .arg(m_now);
    window.unload();
}

bool SimHost::runUntil(const std::function<bool()>& done, qint64 limitMs)
{
    const qint64 deadline = std::min(kTimeLimit, m_now + limitMs);
    while (!done()) {
        // The condition is asked once more, since step() also returns false when it has been met.
        if (!step(deadline, done))
            return done();
    }
    return true;
}

void SimHost::runFor(qint64 ms)
{
    const qint64 deadline = std::min(kTimeLimit, m_now + ms);
    while (step(deadline, nullptr)) {
    }
    // step() leaves the clock alone when nothing is waiting: from 1000, runFor(500) with no timers
    // gets to 1500 only here.
    m_now = std::max(m_now, deadline);
    processPendingEvents();
}

// Moves the clock without firing anything, as a blocked thread would; what fell due meanwhile
// fires late, at the next fireDue().
void SimHost::stall(qint64 ms)
{
    if (ms > 0)
        m_now += ms;
}

// A time already past is allowed and runs at the next fireDue(); actions for the same time run in
// the order they were added.
void SimHost::at(qint64 timeMs, std::function<void()> action)
{
    m_actions.push_back(Action{timeMs, ++m_order, std::move(action)});
}

Result<int> SimHost::playSound(const QString& path, SoundMode mode)
{
    // Recorded before the file is read, so a missing or unreadable file also leaves an entry, and
    // start() finds this one at the back.
    m_sounds.push_back(Sound{m_now, path, mode});
    // The file is read, decoded and started as the real host and its sound
    // module do; nothing else may run meanwhile.
    const EventLoopProbe probe;
    // While this is set, a voice that is deleted reports a failure.
    m_inCall = "playSound";
    const Result<QByteArray> file = readSoundFile(path);
    Result<int> played =
        !file ? (file.reason() == Failure::Reason::Missing ? Result<int>(0)
                                                           : Result<int>(file.failure()))
              : m_player->play(file.value(), path);
    m_inCall = nullptr;
    if (probe.loopRan())
        m_failures << QStringLiteral("the event loop ran inside playSound(%1): a call of the "
                                     "game's into the host returns before anything else runs")
                          .arg(path);
    return played;
}

void SimHost::setSoundVolume(double gain)
{
    m_soundGain = gain;
    m_player->setVolume(gain);
}

Voice& SimHost::voice()
{
    if (!m_voice) {
        m_voice = std::make_unique<SimVoice>(*this, m_voiceProblem);
        if (!m_voiceProblem)
            giveGameReadings(*m_voice, m_programFolder);
    }
    return *m_voice;
}

void SimHost::post(std::function<void()> task)
{
    // Queued even when called from a handler, so the task never runs inside post() itself.
    at(m_now, std::move(task));
}

} // namespace lumieno
