#include <QApplication>

#include "ui/QtText.h"
#include "ui/U_Main.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ui::ToQString(ui::kApplicationTitle));
    TForm1 window;
    Form1 = &window;
    window.show();
    const int code = QApplication::exec();
    Form1 = nullptr;
    return code;
}
