#pragma once

#include "platform/host/result.h"

#include <QString>

namespace lumieno {

class ControllerSink;
class Host;

// The test switch's environment variable (see below).
inline constexpr const char* kControllerTestSwitch = "LUMIENO_TEST_CONTROLLER";

// Reads the game controllers through SDL's game-controller API and reports
// them to a sink on the host's clock. It lives in a module of its own with
// SDL (lumieno_controller.so beside the executable), loaded once the title
// screen is on the screen and a pad is plugged in (PadWatch), so that
// starting the program pays for neither, and a reader without a pad never.
//
// The test switch: with LUMIENO_TEST_CONTROLLER set to the path of a named
// pipe (mkfifo), the module is loaded whether or not a pad is plugged in; it
// plugs in a virtual pad (VirtualPad, a standard
// controller inside SDL, read through the same game-controller path as a
// real one) and drives it from the lines written into the pipe, one command
// a line (PadScript has them all):
//
//   press <input>     release <input>     tap <input>
//   axis <axis> <value>     plug     unplug
//
// where an input is one of controller_inputs.h ("a", "start", "dpdown",
// "lefttrigger", "-lefty" for the left stick leaned up). It also writes
// what it reports to the program to the standard error output, one line
// each:
//
//   controller: connected <number> <name>
//   controller: disconnected <number>
//   controller: <number> <button> down|up
//   controller: <number> <axis> <value>
//
// so that a test of the whole program drives it without a real pad:
//
//   mkfifo pad
//   LUMIENO_TEST_CONTROLLER=$PWD/pad lumieno 2>program.log &
//   exec 3>pad; echo "tap a" >&3
//
// A pipe that cannot be opened, or a path that is no pipe, is told on the
// standard error output and the program plays on without the virtual pad.
class ControllerBackend
{
public:
    virtual ~ControllerBackend() = default;
    // Adds a mapping in SDL's format (GUID,name,element:binding,...; see
    // mapping_line.h) for a pad SDL's own database does not know; a pad of
    // that GUID plugged in now or later is then a controller. Fails with
    // SDL's reason when SDL refuses it.
    virtual Status addMapping(const QString& line) = 0;
};

} // namespace lumieno

// The module's one entry point: what reads the controllers, reporting to the
// sink through timers of the host, or nullptr when SDL's controller support
// cannot start (the program plays on without it). The host and the sink
// outlive it.
extern "C" lumieno::ControllerBackend*
lumieno_create_controller_backend(lumieno::Host& host, lumieno::ControllerSink& sink);
using LumienoCreateControllerBackend = lumieno::ControllerBackend* (*)(lumieno::Host&,
                                                                       lumieno::ControllerSink&);
