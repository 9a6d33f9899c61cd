// The program's start-up for the start-up benchmark: app/main.cpp as it is,
// plus the quit once the window is first exposed.

#include <QApplication>

#include "bench/QuitOnFirstExpose.h"
#include "ui/QtText.h"
#include "ui/U_Main.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    new bench::QuitOnFirstExpose(application);
    QApplication::setApplicationName(ui::ToQString(ui::kApplicationTitle));
    TForm1 window;
    Form1 = &window;
    window.show();
    const int code = QApplication::exec();
    Form1 = nullptr;
    return code;
}
