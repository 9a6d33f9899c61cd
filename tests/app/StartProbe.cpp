// Linked with app/main.cpp into a probe of the program's start: message boxes
// are printed instead of shown, and once the window has first been exposed
// (the file named on the command line is loaded by then) the probe prints
// the current file and the first factor text and ends the program. It hooks
// in from the application object's constructor, so main() stays as it is.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

#include "ui/Messages.h"
#include "ui/U_Main.h"

namespace {

void Print(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

#ifdef _WIN32
// Asked for by scripts/check-windows-console.sh: whether the window is
// attached to a console.
void PrintConsole() {
    DWORD process = 0;
    Print(GetConsoleProcessList(&process, 1) > 0 ? QStringLiteral("console: attached")
                                                 : QStringLiteral("console: none"));
}
#endif

class StartProbe final : public QObject {
public:
    explicit StartProbe(QCoreApplication& application) : QObject(&application) {
        ui::TestMessageSink() = [](const ui::ShownMessage& message) {
            Print((message.kind == ui::ShownMessage::Kind::Failure ? QStringLiteral("failure: ")
                                                                   : QStringLiteral("message: ")) +
                  message.text);
            return true;
        };
        application.installEventFilter(this);
        QTimer::singleShot(10'000, this, [] { QCoreApplication::exit(3); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Expose && Form1 != nullptr) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isExposed()) {
                done_ = true;
                QTimer::singleShot(0, this, [] {
                    Print(QStringLiteral("current: ") + QString::fromStdString(CurrentFileName));
                    Print(QStringLiteral("np: ") + Form1->ed_np->text());
#ifdef _WIN32
                    if (qEnvironmentVariableIsSet("INTERP_PROBE_CONSOLE")) PrintConsole();
#endif
                    QCoreApplication::quit();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

void InstallStartProbe() { new StartProbe(*QCoreApplication::instance()); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallStartProbe)
