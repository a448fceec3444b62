#pragma once

#include "platform/host/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace lumieno {

class VirtualPad;

// Drives a virtual pad from the lines of a script, for tests of the whole
// program and for benchmarks: a test writes lines into a named pipe (the
// program's switch LUMIENO_TEST_CONTROLLER=<path of a FIFO>, see
// controller_module.cpp), as if a reader used a pad.
//
// One command a line (words separated by spaces; an empty line or one that
// starts with "#" is nothing):
//
//   press <input>      an input of controller_inputs.h goes down ("a",
//                      "dpdown", "lefttrigger", "-lefty" for the stick up)
//   release <input>    ... and comes up
//   tap <input>        down, then up
//   axis <axis> <n>    an axis ("leftx", "righttrigger") at n, -32768..32767
//   plug               the pad is plugged in (it is at the start)
//   unplug             the pad is taken away
//
// Every command waits for SDL's next read of the pads, and each read takes
// one, so that a press and its release are never merged into nothing (a real
// pad's button, too, is down for at least one report). A line that is no
// command is told to the complaint handler and skipped; a line longer than
// kMaxLineBytes is dropped whole.
class PadScript
{
public:
    static constexpr qsizetype kMaxLineBytes = 256;

    PadScript(VirtualPad& pad, std::function<void(const QString&)> complain);
    ~PadScript();

    // Reads the commands from a named pipe from now on, as they come, never
    // waiting for them: it must be a FIFO (not followed through a symbolic
    // link); it is held open for reading and writing, so that the writers may
    // come and go.
    Status listen(const QString& fifoPath);

    // Bytes of the script as they come, lines cut anywhere.
    void take(const QByteArray& bytes);
    // Carries out the next command, if any (before each read of the pads).
    void step();
    qsizetype pending() const { return static_cast<qsizetype>(m_commands.size()); }

private:
    void readPipe();
    void command(const QByteArray& line);

    VirtualPad& m_pad;
    std::function<void(const QString&)> m_complain;
    QByteArray m_partial;
    bool m_dropping = false;
    std::deque<std::function<void()>> m_commands;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace lumieno
