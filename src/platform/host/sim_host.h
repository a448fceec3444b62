#pragma once

#include "host.h"
#include "platform/input/controller_input.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumieno {

class SimTimer;
class SimVoice;
class SimSoundVoice;
class SoundPlayer;

// A host on simulated time, for tests. Timers fire when the clock reaches
// them, posted tasks run at the time they were posted, and whenever nothing
// is due the loop asks the scripted player (the idle handler) to act, or else
// jumps the clock to the next due timer. Modal windows run the same loop until
// they are unloaded, so a test plays whole chapters in milliseconds of real
// time. Sounds play through the player the sound module holds, on voices
// that sound for the clip's length on the simulated clock; a sound that lets
// the event loop run before it returns, or deletes a voice there (the real
// audio sink runs the loop as it goes), is a failure.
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
    Window* topModal() const override;
    Result<int> playSound(const QString& path, SoundMode mode) override;
    void setSoundVolume(double gain) override;
    double soundVolume() const { return m_soundGain; }
    Voice& voice() override;
    QString programFolder() const override { return m_programFolder; }
    ControllerSource& controllers() override { return m_controllers; }
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

    // --- the test's side ---

    // A player action at a given simulated time: it runs in the first event
    // pass at or after that time.
    void at(qint64 timeMs, std::function<void()> action);
    // Called whenever nothing is due now; returns true when it did something.
    // The scripted player looks at what is on screen (topModal() and the
    // windows' state) and acts.
    void setIdleHandler(std::function<bool()> handler) { m_idle = std::move(handler); }
    int modalDepth() const;

    // Runs the loop until done() holds, time passes limitMs past now, or nothing
    // can happen any more. Returns done().
    bool runUntil(const std::function<bool()>& done, qint64 limitMs = 3'600'000);
    // Runs the loop for exactly the given simulated time.
    void runFor(qint64 ms);
    // The thread is busy elsewhere for the given time: the clock moves on and
    // nothing fires meanwhile; timers that fell due fire late, at the next turn.
    void stall(qint64 ms);

    // The controllers the game hears: a test plugs pads in and presses
    // their buttons here, as the SDL module does on the real host, and their
    // presses repeat on the simulated clock.
    ControllerSink& simulatedControllers() { return m_controllers; }

    // Every sound the game asked for, in order.
    struct Sound
    {
        qint64 at;
        QString path;
        SoundMode mode;
        // The clip's length; 0 when nothing played (a missing or refused file).
        int lengthMs = 0;
        // When another sound stopped it before its end (at most four sound at
        // once); -1 when it played out.
        qint64 cutAt = -1;
        // How loud it sounded: the gain it started at, then each change
        // while it sounded; none when nothing played.
        struct Level
        {
            qint64 at;
            double gain;
            bool operator==(const Level&) const = default;
        };
        std::vector<Level> levels = {};
    };
    const std::vector<Sound>& sounds() const { return m_sounds; }

    // The voice once something asked for it (a desktop host then loads its
    // speech module), nullptr until then.
    SimVoice* madeVoice() const { return m_voice.get(); }
    // The voice made from now on cannot speak, for that reason (no speech
    // service, no Japanese voice), as a real one finds out.
    void setVoiceProblem(const QString& problem) { m_voiceProblem = problem; }

    // Message boxes nobody scripted an answer for are read out here and closed
    // with OK, as a player would.
    const QStringList& messageBoxes() const { return m_messageBoxes; }
    // What went wrong in the simulation itself: a modal window nothing could
    // close, the time limit reached.
    const QStringList& failures() const { return m_failures; }

private:
    friend class SimTimer;
    friend class SimSoundVoice;
    class Output;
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
    // A window may go without being unloaded (with the window that opened it).
    std::vector<QPointer<Window>> m_modals;
    std::function<bool()> m_idle;
    std::vector<Sound> m_sounds;
    std::vector<std::unique_ptr<SimSoundVoice>> m_voices;
    std::unique_ptr<SoundPlayer> m_player;
    double m_soundGain = 1.0;
    // Inside playSound, where nothing else may run.
    const char* m_inCall = nullptr;
    std::unique_ptr<SimVoice> m_voice;
    std::optional<QString> m_voiceProblem;
    QStringList m_messageBoxes;
    QStringList m_failures;
    int m_idleStreak = 0;
    // Last: its timer goes before the host's list of timers.
    ControllerInput m_controllers{*this};
};

} // namespace lumieno
