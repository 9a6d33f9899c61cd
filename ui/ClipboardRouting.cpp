/*
 * Sends the menu's cut, copy and paste either to the focused QLineEdit or to a grid. Route checks
 * the focus widget itself first. Grid walks from the focus widget up its parents and stops at a
 * line edit (nullptr), at a TextGrid (that grid) or at the window, then falls back to gridOnView_.
 */
#include "ui/ClipboardRouting.h"

#include <QApplication>
#include <QLineEdit>

#include <utility>

#include "ui/TextGrid.h"

namespace ui {

ClipboardRouting::ClipboardRouting(const QWidget& window, std::function<TextGrid*()> gridOnView)
    : window_(window), gridOnView_(std::move(gridOnView)) {}

TextGrid* ClipboardRouting::Grid() const {
    // A line edit met before any grid gives nullptr, so a command never reaches a grid that holds
    // that edit box; climbing stops at the window.
    for (QWidget* at = QApplication::focusWidget(); at != nullptr; at = at->parentWidget()) {
        if (qobject_cast<QLineEdit*>(at) != nullptr) return nullptr;
        if (auto* grid = qobject_cast<TextGrid*>(at)) return grid;
        if (at == &window_) break;
    }
    return gridOnView_();
}

void ClipboardRouting::Route(const std::function<void(QLineEdit&)>& inBox,
                             const std::function<void(TextGrid&)>& inGrid) const {
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        inBox(*edit);
    } else if (TextGrid* grid = Grid()) {
        inGrid(*grid);
    }
}

void ClipboardRouting::Cut() const {
    Route([](QLineEdit& edit) { edit.cut(); }, [](TextGrid& grid) { grid.CutSelection(); });
}

void ClipboardRouting::Copy() const {
    Route([](QLineEdit& edit) { edit.copy(); }, [](TextGrid& grid) { grid.CopySelection(); });
}

void ClipboardRouting::Paste() const {
    Route([](QLineEdit& edit) { edit.paste(); }, [](TextGrid& grid) { grid.PasteAtCurrent(); });
}

}  // namespace ui
