// The start-up benchmark's baseline: a Qt program that shows an empty main
// window (linked with QuitOnFirstExpose.cpp, which ends it once shown).

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    return QApplication::exec();
}
