// The controller module: SDL's game-controller API behind ControllerBackend,
// with the test switch described in controller_backend.h.

#include "controller_backend.h"
#include "controller_sink.h"
#include "pad_script.h"
#include "sdl_controllers.h"
#include "virtual_pad.h"

#include <QtGlobal>
#include <cstdio>
#include <memory>

namespace lumieno {

namespace {

// Flushes after each line, so that a test reading through a pipe gets it at once and still has it
// if the program ends abruptly.
void say(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

// Hands every report on, and writes it out first.
class EchoingSink : public ControllerSink
{
public:
    // The sink is only referred to, not owned: it must outlive this one.
    explicit EchoingSink(ControllerSink& next) : m_next(next) {}

    void controllerConnected(int id, const QString& name) override
    {
        // The name goes in last, so a "%1" within it is not taken for a place marker.
        say(QStringLiteral("controller: connected %1 %2").arg(id).arg(name));
        m_next.controllerConnected(id, name);
    }
    void controllerDisconnected(int id) override
    {
        say(QStringLiteral("controller: disconnected %1").arg(id));
        m_next.controllerDisconnected(id);
    }
    void buttonChanged(int id, const QString& button, bool down) override
    {
        // Gives, for instance, "controller: 0 a down". It is written before the report is handed
        // on, so the line is there even if handling the report goes wrong.
        say(QStringLiteral("controller: %1 %2 %3").arg(id).arg(button, down ? u"down" : u"up"));
        m_next.buttonChanged(id, button, down);
    }
    void axisMoved(int id, const QString& axis, int value) override
    {
        say(QStringLiteral("controller: %1 %2 %3").arg(id).arg(axis).arg(value));
        m_next.axisMoved(id, axis, value);
    }

private:
    ControllerSink& m_next;
};

// Joins the real controllers with the scripted pad. With an empty script there is no echo and no
// pad, and reports go straight to the given sink.
class SdlBackend : public ControllerBackend
{
public:
    // The sink it reports to, the test switch's echo put before it.
    SdlBackend(Host& host, ControllerSink& sink, const QString& script)
        : m_echo(script.isEmpty() ? nullptr : std::make_unique<EchoingSink>(sink)),
          m_controllers(host, m_echo ? *m_echo : sink)
    {
        // The virtual pad is attached through SDL, so without a running SDL there is nothing to
        // drive.
        if (script.isEmpty() || !m_controllers.started())
            return;
        m_pad = std::make_unique<VirtualPad>();
        m_script = std::make_unique<PadScript>(*m_pad, say);
        // If the pipe cannot be used, the pad stays unplugged and no hook is set, but real
        // controllers go on working.
        if (const Status listening = m_script->listen(script); !listening) {
            say(QStringLiteral("controller: ") + listening.error());
            return;
        }
        // A failure here is only told: the hook is set all the same, so a "plug" line in the
        // script can try again.
        if (!m_pad->plug())
            say(QStringLiteral("controller: the virtual pad could not be plugged in"));
        m_controllers.setBeforePoll([this] { m_script->step(); });
    }
    ~SdlBackend() override
    {
        // The virtual pad goes while SDL still runs.
        m_controllers.setBeforePoll({});
        // The hook is emptied first because it calls the script, and the script goes before the
        // pad because it refers to it.
        m_script.reset();
        m_pad.reset();
    }

    bool started() const { return m_controllers.started(); }
    Status addMapping(const QString& line) override { return m_controllers.addMapping(line); }

private:
    // Declared before m_controllers, which may report to it: members are built in this order and
    // destroyed in reverse.
    std::unique_ptr<EchoingSink> m_echo;
    SdlControllers m_controllers;
    std::unique_ptr<VirtualPad> m_pad;
    std::unique_ptr<PadScript> m_script;
};

} // namespace

} // namespace lumieno

// C linkage keeps the name unmangled, so that it can be looked up by that name. The caller owns
// the result, which is null if SDL did not start; host and sink must outlive it.
extern "C" Q_DECL_EXPORT lumieno::ControllerBackend*
lumieno_create_controller_backend(lumieno::Host& host, lumieno::ControllerSink& sink)
{
    auto backend = std::make_unique<lumieno::SdlBackend>(
        host, sink, qEnvironmentVariable(lumieno::kControllerTestSwitch));
    return backend->started() ? backend.release() : nullptr;
}
