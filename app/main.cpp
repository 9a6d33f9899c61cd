#include <QApplication>

#include <cstdio>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "ui/Desktop.h"
#include "app/Batch.h"
#include "ui/Messages.h"
#include "ui/QtText.h"
#include "ui/U_Main.h"

namespace {

// Options that print and end (help, version, a wrong option) need no window:
// without a display the toolkit then starts on its offscreen platform, so
// they work in a terminal too.
void PrintingNeedsNoDisplay(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    app::StartOptions probe;
    if (!app::ParseCommandLine(arguments, ProgramVersion, probe).run) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int main(int argc, char* argv[]) {
    app::AttachParentConsole();
    if (const std::optional<int> batch = app::RunBatch(argc, argv)) return *batch;
    PrintingNeedsNoDisplay(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(ui::ToQString(ui::kApplicationTitle));
    QApplication::setApplicationVersion(ProgramVersion);
    ui::InstallToolkitTranslations(application);

    app::StartOptions options;
    const app::ParseOutcome parsed = app::ParseCommandLine(QApplication::arguments(), ProgramVersion, options);
    if (!parsed.run) {
        app::Print(parsed.exitCode == 0 ? stdout : stderr, parsed.output);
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
