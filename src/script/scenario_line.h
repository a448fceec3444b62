#pragma once

#include <QChar>
#include <QString>

namespace lumieno {

// How a scenario line is read: a command character, a separator that is never
// looked at, and the argument from the third character on. Shared by the
// player and the scenario checker, so both read a line the same way.
struct ScenarioLine
{
    QChar command;    // the first character, or a null character for an empty line
    QString argument; // the line without its first two characters
    bool isCommand = false;
    bool missingArgument = false; // a command that takes an argument on a line shorter than 2

    static ScenarioLine parse(const QString& line);
};

// Whether the character is one of the fifteen command characters.
bool isScenarioCommand(QChar command);
// Commands "A", "C", "D" and "E" take no argument.
bool takesArgument(QChar command);

} // namespace lumieno
