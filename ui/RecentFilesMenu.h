#pragma once
// The menu "Последние файлы": filled from ui::RecentFiles each time it opens,
// "&1 <name>" and on, "(пусто)" disabled when there are none. An item opens
// its file; a file that is gone is taken off the list with a message instead.

#include <QObject>

#include <functional>
#include <string>

class QMenu;

namespace ui {

class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    // open loads a file by its name as the files layer takes it.
    RecentFilesMenu(QMenu& menu, std::function<void(const std::string&)> open);

    // Fills the menu anew (what opening it does).
    void Fill();
    // Opens fileName, or says it is gone and takes it off the list.
    void Open(const std::string& fileName);

private:
    QMenu& menu_;
    std::function<void(const std::string&)> open_;
};

}  // namespace ui
