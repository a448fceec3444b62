#pragma once

#include "platform/host/result.h"

#include <QString>

namespace lumieno {

// A controller mapping in SDL's format, as a reader copies it from SDL's
// community database or a mapping tool:
//
//   03000000c82d00000060000000010000,My Pad,a:b1,b:b0,dpup:h0.1,leftx:a0,platform:Linux,
//
// the pad's GUID (32 hexadecimal digits), its name, then each standard
// element (a button or axis of controller_inputs.h, "leftx", "lefty",
// "rightx", "righty", an axis' half as "+leftx" or "-leftx") bound to the
// pad's own button ("b3"), hat direction ("h0.4") or axis ("a2", "+a2",
// "-a2", "a2~" inverted), and the fields "platform", "crc", "hint", "sdk>=" and
// "sdk<=". SDL itself takes much that is wrong without a word (a binding
// "q7" is dropped silently), so a line is checked here first, and the reader
// told what is wrong with it.
//
// The line as SDL is to take it: the fields trimmed (an INI reader may have
// put a space after each comma) and a comma at the end (without it, SDL 2.26
// appends the GUID's checksum to the last binding and loses it); or what is
// wrong, in Japanese, for the reader.
Result<QString> checkedMappingLine(const QString& line);

} // namespace lumieno
