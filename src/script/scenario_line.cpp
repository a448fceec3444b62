/*
 * Splits a scenario line into command character and argument without judging what the argument
 * says. parse asks isScenarioCommand first and leaves the argument empty on a line that is no
 * command.
 */
#include "scenario_line.h"

#include <algorithm>
#include <iterator>

namespace lumieno {

namespace {

constexpr QChar kCommands[] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                               u'8', u'9', u'A', u'B', u'C', u'D', u'E'};

} // namespace

bool isScenarioCommand(QChar command)
{
    return std::find(std::begin(kCommands), std::end(kCommands), command) != std::end(kCommands);
}

bool takesArgument(QChar command)
{
    // Also true for characters that are no command, so callers test isScenarioCommand before it.
    return command != u'A' && command != u'C' && command != u'D' && command != u'E';
}

ScenarioLine ScenarioLine::parse(const QString& line)
{
    ScenarioLine parsed;
    parsed.command = line.isEmpty() ? QChar() : line[0];
    parsed.isCommand = isScenarioCommand(parsed.command);
    if (!parsed.isCommand)
        return parsed;
    parsed.missingArgument = takesArgument(parsed.command) && line.size() < 2;
    parsed.argument = line.mid(2);
    return parsed;
}

} // namespace lumieno
