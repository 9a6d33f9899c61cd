/*
 * Rebuilds the menu from RecentFiles each time it is about to show, so its items follow the
 * current list. Each item keeps its own file name. When an item is chosen, Open checks that the
 * file still exists before passing the name to the open callback; otherwise it drops the name from
 * the list and says so.
 */
#include "ui/RecentFilesMenu.h"

#include <QAction>
#include <QMenu>

#include <utility>
#include <vector>

#include "bridge/QtText.h"
#include "ui/Desktop.h"
#include "ui/Messages.h"

namespace ui {

namespace {

const char16_t kRecentMissing[] = u"Файл %1 не найден. Он удалён из списка последних файлов.";

}  // namespace

RecentFilesMenu::RecentFilesMenu(QMenu& menu, std::function<void(const std::string&)> open)
    : QObject(&menu), menu_(menu), open_(std::move(open)) {
    connect(&menu_, &QMenu::aboutToShow, this, &RecentFilesMenu::Fill);
}

void RecentFilesMenu::Fill() {
    // The previous fill's actions belong to the menu, so clearing it removes them and their
    // connections.
    menu_.clear();
    const std::vector<std::string> fileNames = RecentFiles::FileNames();
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        const std::string& fileName = fileNames[i];
        // The number is the item's mnemonic; '&' in a name is shown as it is.
        QString label =
            QStringLiteral("&%1 ").arg(i + 1) + FromNativePath(fileName).replace(u'&', QStringLiteral("&&"));
        QAction* item = menu_.addAction(label);
        // The name is captured by value, so the item stays valid after the list it came from is
        // gone.
        connect(item, &QAction::triggered, this, [this, fileName] { Open(fileName); });
    }
    if (fileNames.empty()) menu_.addAction(QStringLiteral("(пусто)"))->setEnabled(false);
}

void RecentFilesMenu::Open(const std::string& fileName) {
    if (!NativeFileExists(fileName)) {
        RecentFiles::Remove(fileName);
        ShowMessage(ToQString(kRecentMissing).arg(FromNativePath(fileName)));
        return;
    }
    open_(fileName);
}

}  // namespace ui
