// The yardstick of the start-up benchmark: the least a Qt Widgets program does
// to put one 300 x 300 window on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(300, 300);
    window.show();
    return QApplication::exec();
}
