#include "app/command_line.h"
#include "app/program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // --help and --version answer before any window (or display) is needed.
    if (const std::optional<int> status = lumieno::answerPlayerCommandLine(argc, argv))
        return *status;
    QApplication application(argc, argv);
    lumieno::Program program(application);
    if (!program.start())
        return 0;
    return QApplication::exec();
}
