#pragma once

#include "platform/host/result.h"

#include <QString>
#include <vector>

namespace lumieno {

// The lines of a scenario file and which of them are message pages ("8" and
// "9"), as the player reads the file.
struct ScenarioPages
{
    int lines = 0;
    std::vector<int> pages; // line numbers, in order

    // The first page at or after the line, the last one at or before it; 0
    // when there is none.
    int pageFrom(int line) const;
    int pageUpTo(int line) const;
};

// Reads the file with the player's line reader; the failure is the reader's.
Result<ScenarioPages> readScenarioPages(const QString& path);

} // namespace lumieno
