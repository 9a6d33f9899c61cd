#pragma once
// What the program needs from the desktop around its window: the toolkit's own
// texts in the user's language, a start position on the screen, and the list
// of recently used files.

#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace ui {

// Loads Qt's own translations (qtbase) for locale (the system's unless told)
// from Qt's translations folder, so dialogs, standard buttons and context
// menus speak the user's language; false when there are none for it.
bool InstallToolkitTranslations(QCoreApplication& application, const QLocale& locale = QLocale::system());

// The top-left corner that keeps a window's frame inside the available area:
// moved left or up as far as needed, never past the area's left or top edge.
QPoint PlaceInside(const QRect& frame, const QRect& available);

// The files last loaded or saved, newest first, kept in the user's settings
// (organisation and application "interpolation").
class RecentFiles {
public:
    static constexpr int kLimit = 8;

    static QStringList Files();
    // Puts path first; an older entry of it goes, the list keeps kLimit names.
    static void Add(const QString& path);
    static void Remove(const QString& path);
    static void Clear();
};

}  // namespace ui
