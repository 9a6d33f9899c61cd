#include <QApplication>

#include <cstdio>

#include "app/CommandLine.h"
#include "ui/Desktop.h"
#include "ui/QtText.h"
#include "ui/U_Main.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ui::ToQString(ui::kApplicationTitle));
    QApplication::setApplicationVersion(ProgramVersion);
    ui::InstallToolkitTranslations(application);

    app::StartOptions options;
    const app::ParseOutcome parsed = app::ParseCommandLine(QApplication::arguments(), ProgramVersion, options);
    if (!parsed.run) {
        std::fputs(parsed.output.toLocal8Bit().constData(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }

    TForm1 window;
    Form1 = &window;
    window.show();
    if (!options.file.isEmpty()) window.OpenFile(options.file);
    const int code = QApplication::exec();
    Form1 = nullptr;
    return code;
}
