// Linked into each program of the start-up benchmark, this source alone
// changes what the program does: it ends the program as soon as its window
// has first been exposed. The quit is queued behind the expose event, so the
// window's first paint, which Qt does while handling that event, is part of
// the start-up. It hooks in from the application object's constructor, so the
// program's own main() stays as it is. Exits with 3 when no window is exposed
// within ten seconds.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace {

class QuitOnFirstExpose final : public QObject {
public:
    explicit QuitOnFirstExpose(QCoreApplication& application) : QObject(&application) {
        application.installEventFilter(this);
        QTimer::singleShot(10'000, this, [] { QCoreApplication::exit(3); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!exposed_ && event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isExposed()) {
                exposed_ = true;
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool exposed_ = false;
};

void InstallQuitOnFirstExpose() { new QuitOnFirstExpose(*QCoreApplication::instance()); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallQuitOnFirstExpose)
