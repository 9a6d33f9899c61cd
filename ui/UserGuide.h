#pragma once
// "О программе → Руководство пользователя" (F1): the user guide, pages of
// HTML, opened in the system's browser. It is looked for where the Debian
// package and the Windows setup install it, beside the program, and last in
// the build tree's copy (a program run from its build folder).

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class TForm1;

namespace ui {

// The guide's first page at each place it may be, in the order they are
// tried, for a program in programDir: programDir/guide (Windows),
// programDir/../share/interpolation/guide (Linux), then the build tree's.
QStringList UserGuideCandidates(const QString& programDir);
// The first of them that exists, empty when there is none.
QString UserGuideIndex(const QString& programDir);

// When set, receives the address instead of the system's browser; returns
// whether it opened.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener& TestUrlOpener();

// Opens the guide of this program; a box says so when it is missing or the
// browser does not start.
void OpenUserGuide();

// The menu item, before "О программе" in the help menu.
void InstallUserGuideCommand(TForm1& form);

}  // namespace ui
