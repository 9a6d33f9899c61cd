/*
 * Finds the user guide's first HTML page among its possible install places and opens it through
 * the desktop's URL handler, or through a replaceable opener. UserGuideCandidates gives the
 * ordered places, and UserGuideIndex picks the first existing file. OpenUserGuide shows a message
 * when no file exists or opening fails. InstallUserGuideCommand wires it to an F1 help-menu
 * action.
 */
#include "ui/UserGuide.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

#include "ui/Messages.h"
#include "ui/U_Main.h"

namespace ui {

QStringList UserGuideCandidates(const QString& programDir) {
    const QDir dir(programDir);
    QStringList places = {dir.filePath(QStringLiteral("guide/index.html")),
                          dir.filePath(QStringLiteral("../share/interpolation/guide/index.html"))};
    places << QStringLiteral(INTERP_GUIDE_BUILD_DIR "/index.html");
    // cleanPath collapses "..", so "/opt/app/bin/../share/interpolation/guide/index.html" becomes
    // "/opt/app/share/interpolation/guide/index.html".
    for (QString& place : places) place = QDir::cleanPath(place);
    return places;
}

QString UserGuideIndex(const QString& programDir) {
    for (const QString& place : UserGuideCandidates(programDir))
        if (QFileInfo(place).isFile()) return place;
    return {};
}

UrlOpener& TestUrlOpener() {
    // One shared opener, empty until a caller assigns it.
    static UrlOpener opener;
    return opener;
}

void OpenUserGuide() {
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString index = UserGuideIndex(programDir);
    if (index.isEmpty()) {
        ShowMessage(QStringLiteral("Руководство пользователя не найдено: нет файла ") +
                    QDir::toNativeSeparators(UserGuideCandidates(programDir).first()) + QStringLiteral("."));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(index);
    // A non-empty opener replaces QDesktopServices entirely.
    const bool opened = TestUrlOpener() ? TestUrlOpener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ShowMessage(QStringLiteral("Не удалось открыть руководство пользователя в браузере. Откройте файл ") +
                    QDir::toNativeSeparators(index) + QStringLiteral(" сами."));
}

void InstallUserGuideCommand(TForm1& form) {
    // Parented to form, so the form deletes it.
    auto* action = new QAction(QStringLiteral("&Руководство пользователя"), &form);
    action->setObjectName(QStringLiteral("NGuide"));
    action->setShortcut(QKeySequence(Qt::Key_F1));
    form.Nhelp->insertAction(form.NAbout, action);
    QObject::connect(action, &QAction::triggered, &form, [] { RunGuarded([] { OpenUserGuide(); }); });
}

}  // namespace ui
