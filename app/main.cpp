#include <QApplication>

#include "app/Batch.h"
#include "ui/QtText.h"
#include "ui/U_Main.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> batch = app::RunBatch(argc, argv)) return *batch;
    QApplication application(argc, argv);
    QApplication::setApplicationName(ui::ToQString(ui::kApplicationTitle));
    TForm1 window;
    Form1 = &window;
    window.show();
    const int code = QApplication::exec();
    Form1 = nullptr;
    return code;
}
