#pragma once

namespace lumieno {

// The program's version numbers, as the version box and --version show them.
struct Version
{
    int major;
    int minor;
    int revision;
};

// The project's version in the top CMakeLists.txt, which also names the
// package.
inline constexpr Version kVersion{LUMIENO_VERSION_MAJOR, LUMIENO_VERSION_MINOR,
                                  LUMIENO_VERSION_PATCH};

} // namespace lumieno
