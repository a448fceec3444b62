#pragma once

namespace lumieno {

// The program's version numbers, as the version box shows them.
struct Version
{
    int major;
    int minor;
    int revision;
};

inline constexpr Version kVersion{1, 0, 0};

} // namespace lumieno
