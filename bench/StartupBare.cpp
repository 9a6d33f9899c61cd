// The start-up benchmark's baseline: a Qt program that shows an empty main
// window and quits once it is first exposed.

#include <QApplication>
#include <QMainWindow>

#include "bench/QuitOnFirstExpose.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    new bench::QuitOnFirstExpose(application);
    QMainWindow window;
    window.show();
    return QApplication::exec();
}
