#pragma once
// Where the menu's clipboard commands (Вырезать, Копировать, Вставить) go:
// the focused text box (an edit box, a selector, a cell editor) takes the
// command itself; otherwise the grid in focus, else the grid of the page on
// view.

#include <functional>

class QLineEdit;
class QWidget;

namespace ui {

class TextGrid;

class ClipboardRouting {
public:
    // window bounds the search for a focused grid; gridOnView names the grid
    // of the page on view (nullptr: none).
    ClipboardRouting(const QWidget& window, std::function<TextGrid*()> gridOnView);

    void Cut() const;
    void Copy() const;
    void Paste() const;

    // The grid a command goes to when no text box has the focus; nullptr when
    // one has it.
    TextGrid* Grid() const;

private:
    void Route(const std::function<void(QLineEdit&)>& inBox, const std::function<void(TextGrid&)>& inGrid) const;

    const QWidget& window_;
    std::function<TextGrid*()> gridOnView_;
};

}  // namespace ui
