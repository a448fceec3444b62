/*
 * Finds the message pages of a scenario file and answers which page is nearest to a line on either
 * side. readScenarioPages adds pages in reading order, and both searches need that ascending
 * order.
 */
#include "scenario_pages.h"

#include "platform/text/text_line_reader.h"
#include "scenario_command.h"

#include <algorithm>

namespace lumieno {

int ScenarioPages::pageFrom(int line) const
{
    const auto found = std::lower_bound(pages.begin(), pages.end(), line);
    return found == pages.end() ? 0 : *found;
}

int ScenarioPages::pageUpTo(int line) const
{
    const auto after = std::upper_bound(pages.begin(), pages.end(), line);
    return after == pages.begin() ? 0 : *std::prev(after);
}

Result<ScenarioPages> readScenarioPages(const QString& path)
{
    TextLineReader reader;
    if (const Status opened = reader.open(path); !opened)
        return opened.failure();
    ScenarioPages read;
    while (!reader.atEnd()) {
        const ScenarioCommand decoded = ScenarioCommand::decode(reader.readLine());
        // An "8" with nothing after it has a problem and is not counted.
        if (!decoded.problem && std::holds_alternative<command::Page>(decoded.command))
            read.pages.push_back(reader.lineNumber());
    }
    read.lines = reader.lineNumber();
    return read;
}

} // namespace lumieno
