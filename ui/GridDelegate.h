#pragma once
// The grid's cell delegate: drawing and in-place editing of data cells.

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

namespace ui {

class TextGrid;

// Paints data cells with the grid's colours, and edits them in place: the
// cell holds the text as it is typed (so a command run while the editor is
// open sees it), Escape brings back the text the cell had before, and a text
// the program writes into the edited cell shows in the editor. Ctrl+V with a
// block of several cells on the clipboard closes the editor (keeping what it
// holds) and pastes the block at its cell through OnPaste; a single text is
// pasted into the editor.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(TextGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool PastesBlock(QEvent* event) const;
    // The program changed cells: the open editor shows what its cell now holds.
    void CellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    TextGrid* grid_;
    mutable QPointer<QLineEdit> editor_;
    mutable QPersistentModelIndex edited_;
    mutable QString before_;
};

}  // namespace ui
