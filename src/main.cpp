#include "app/program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    lumieno::Program program(application);
    program.start();
    return QApplication::exec();
}
