#pragma once
// What the program needs from the desktop around its window: the toolkit's own
// texts in the user's language, a start position on the screen, and the list
// of recently used files.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QCoreApplication;

namespace ui {

// Loads Qt's own Russian translations (qtbase) from Qt's translations
// folder, so that file and print dialogs, standard buttons and context menus
// speak the program's one language under any locale (the decimal mark still
// follows the regional settings); false when they are not installed.
bool InstallToolkitTranslations(QCoreApplication& application);

// The top-left corner that keeps a window's frame inside the available area:
// moved left or up as far as needed, never past the area's left or top edge.
QPoint PlaceInside(const QRect& frame, const QRect& available);

// The files last loaded or saved, newest first, kept in the user's settings
// (organisation and application "interpolation"). The names are the files
// layer's (ToNativePath). A name that is no text in the system's encoding of
// file names (the bytes of another code page, as an old archive unpacks
// them) is kept as its bytes, so that it opens again; the others are kept as
// texts, as they always were.
class RecentFiles {
public:
    static constexpr int kLimit = 8;

    static std::vector<std::string> FileNames();
    // Puts fileName first; an older entry of it goes, the list keeps kLimit names.
    static void Add(const std::string& fileName);
    static void Remove(const std::string& fileName);
    static void Clear();

    // The same for names given as text: Files() as they are shown
    // (FromNativePath, a byte that is no text as a replacement mark).
    static QStringList Files();
    static void Add(const QString& path);
    static void Remove(const QString& path);
};

}  // namespace ui
