#pragma once

#include "platform/input/controller_source.h"

#include <QString>
#include <ostream>

namespace lumieno {

// What a controller event is, in a word: "pressed", "repeated", "released",
// "connected", "disconnected".
inline QString kindName(ControllerEvent::Kind kind)
{
    static const char* const kinds[] = {"pressed", "repeated", "released", "connected",
                                        "disconnected"};
    return QString::fromLatin1(kinds[static_cast<int>(kind)]);
}

// "<kind> <input or controller>", as the tests list what the game heard.
inline QString describe(const ControllerEvent& event)
{
    return kindName(event.kind) + u' ' + event.input + event.controller;
}

inline void PrintTo(const ControllerEvent& event, std::ostream* os)
{
    *os << describe(event).toStdString();
}

} // namespace lumieno
