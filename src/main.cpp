#include "app/at_line_program.h"
#include "app/command_line.h"
#include "app/program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const lumieno::PlayerCommand command = lumieno::readPlayerCommandLine(argc, argv);
    // --help, --version and a command line that cannot be followed answer
    // before any window (or display) is needed.
    if (const std::optional<int> status = lumieno::answerPlayerCommand(command))
        return *status;
    QApplication application(argc, argv);
    // Only a start with command.exclusive is the player that each game store
    // has once; the author's windows (--at) are not, and run beside it.
    if (command.at) {
        lumieno::AtLineProgram author(application, *command.at, command.gameFolder);
        author.start();
        return QApplication::exec();
    }
    lumieno::Program program(application, command.gameFolder);
    if (const std::optional<int> ended = program.start())
        return *ended;
    return QApplication::exec();
}
