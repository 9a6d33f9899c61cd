#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

#include "app/Batch.h"
#include "app/CommandLine.h"
#include "app/Console.h"
#include "bridge/QtText.h"
#include "ui/Desktop.h"
#include "ui/Messages.h"
#include "ui/U_Main.h"

namespace {

void NameTheApplication() {
    QCoreApplication::setApplicationName(ui::ToQString(ui::kApplicationTitle));
    QCoreApplication::setApplicationVersion(ProgramVersion);
}

}  // namespace

int main(int argc, char* argv[]) {
    const QStringList arguments = app::ArgumentsOf(argc, argv);
    app::StartOptions options;
    const app::ParseOutcome parsed = app::ParseCommandLine(arguments, ProgramVersion, options);
    // Only the runs that print write to the console that started them; the
    // window keeps none (app::DetachConsole).
    if (!parsed.run || options.Batch())
        app::AttachParentConsole();
    else
        app::DetachConsole();

    // The answers that end at once (help, version, a wrong option) need no
    // toolkit platform at all; they are parsed again under the toolkit's
    // Russian translations, the language of the program's own texts there,
    // whatever the locale.
    if (!parsed.run) {
        QCoreApplication application(argc, argv);
        NameTheApplication();
        ui::InstallToolkitTranslations(application);
        const app::ParseOutcome translated = app::ParseCommandLine(arguments, ProgramVersion, options);
        app::Print(translated.exitCode == 0 ? stdout : stderr, translated.output);
        return translated.exitCode;
    }
    // The runs without a window need fonts and the PDF writer, never a
    // display: the offscreen platform, also where DISPLAY names a server
    // that is not there. Windows always has its desktop, and there the
    // offscreen platform would know none of the system's fonts (the report's
    // letters came out as boxes): the system's own platform, no window shown.
    if (options.Batch()) {
        app::DropToolkitNotices();
#ifndef _WIN32
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        QGuiApplication application(argc, argv);
        NameTheApplication();
        return app::RunBatch(options);
    }

    QApplication application(argc, argv);
    NameTheApplication();
    // The window's dialogs speak Russian whatever the locale, as its own texts do.
    ui::InstallToolkitTranslations(application);

    TForm1 window;
    Form1 = &window;
    window.show();
    // By the name's bytes, also where they are no UTF-8 (app::ArgumentsOf).
    if (!options.file.isEmpty()) window.OpenNativeFile(app::AbsoluteNativeName(options.file));
    const int code = QApplication::exec();
    Form1 = nullptr;
    return code;
}
