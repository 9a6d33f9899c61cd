#pragma once
// The text grid: a table view over a model that wraps a core::CellStore.
//
// Coordinates. The grid addresses cells (col, row) like the store, fixed row 0
// and column 0 included. The fixed row and column are shown as the view's
// headers, so they stay in sight while scrolling: model row i is grid row
// i + FixedRows, model column j is grid column j + FixedCols; horizontal header
// section j shows cell (j + FixedCols, 0), vertical section i cell (0, i + FixedRows).
//
// Current cell. The grid keeps its own Col/Row and raises OnSelectCell, before
// taking the new cell as current, when the user moves it (click on another data
// cell, keys, the wheel while focused), when the program sets another Row, and
// when a count change leaves it outside (it then moves to the last row/column).
// Creation, clicks on the current cell or on headers, and a count change that
// drops a fixed row or column (the current cell is reset) raise nothing.
//
// Drawing. Every cell, header cells included, is painted like this: background
// by state, the default text at (Left + 2, Top + 2), then OnDrawCell with the
// painter's background and pen set to the cell's colours, then header edges or
// the focus mark. Cell rectangles exclude the grid line right and below. The
// corner where the fixed row meets the fixed column is cell (0, 0), drawn like
// the other fixed cells; the space beyond the last column or row, headers
// included, has the grid's background. A data cell whose text is wider than
// the cell shows the whole text in a tooltip.
//
// Writing cells. Program code writes through the grid, one of three ways:
// - SetCell: one cell, reported to the view at once (inside a BulkUpdate,
//   when that ends).
// - EditCells(work): work, a core function taking the CellStore, writes many
//   cells, reported once when work returns or throws. work must not change
//   the counts: the model would not hear of it.
// - BulkUpdate: a scope for code that never sees the store, such as the file
//   reader writing through its target with SetCell, SetRowCount and
//   SetColCount; its cell writes are reported once, when the outermost scope
//   ends, the counts as they change.
// Every write is recorded in the history the same way (SetHistory). The
// model's setData is the view's own way in (the cell editor and its Escape),
// not the program's.

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CellStore.h"
#include "core/ClipboardText.h"
#include "ui/CellModel.h"
#include "ui/EditHistory.h"

namespace ui {

inline constexpr int kGridLineWidth = 1;
inline constexpr int kDefaultColWidth = 150;
inline constexpr int kDefaultRowHeight = 20;

// Fills rect with the painter's background colour, then draws text in the
// painter's font and pen with its top-left corner at topLeft, cut to rect.
// Only the part of the text that can reach into rect is laid out, so a cell
// of megabytes paints as fast as a short one.
void DrawCellText(QPainter& painter, const QRect& rect, QPoint topLeft, QStringView text);

// The start of text that reaches at least width pixels past its first
// character (the whole text when it is narrower), never ending inside a
// surrogate pair. Costs time in proportion to the part returned.
QStringView LeadingPart(QStringView text, const QFontMetrics& metrics, int width);

class TextGrid : public QTableView {
    Q_OBJECT
public:
    TextGrid(int colCount, int rowCount, QWidget* parent = nullptr);

    const std::u16string& Cells(int col, int row) const { return model_->Store().Cell(col, row); }
    // One cell (see "Writing cells" above).
    void SetCell(int col, int row, std::u16string text) { model_->SetCell(col, row, std::move(text)); }
    const core::CellStore& Store() const { return model_->Store(); }

    // All rows and columns, the fixed ones included; the model's rowCount and
    // columnCount count the data ones only. A raised count shows its new rows
    // (columns) empty: texts the store kept out of sight there (of deleted
    // rows, of a longer table loaded before) are cleared, as a recorded change.
    int ColCount() const { return model_->Store().ColCount(); }
    int RowCount() const { return model_->Store().RowCount(); }
    int FixedCols() const { return model_->Store().FixedCols(); }
    int FixedRows() const { return model_->Store().FixedRows(); }
    void SetColCount(int count);
    void SetRowCount(int count);

    // The counts and the current cell together, as an undo step keeps them.
    struct Shape {
        int colCount;
        int rowCount;
        int fixedCols;
        int fixedRows;
        int col;
        int row;
        bool operator==(const Shape&) const = default;
    };
    Shape CurrentShape() const;
    // Back to a shape: counts as they were, then the current cell, raising
    // OnSelectCell when it moves (not when a fixed row or column comes back).
    void RestoreShape(const Shape& shape);
    // RestoreShape as a change of the program's, recorded in the history (a
    // fresh table's shape, also after a file took away its fixed row or column).
    void SetShape(const Shape& shape);

    // Cell writes, count changes and program moves of the current cell are
    // recorded in history; a closed cell editor ends its loose step.
    void SetHistory(EditHistory* history);
    // Closes an open cell editor, keeping what it holds.
    void FinishEditing();

    int Col() const { return col_; }
    int Row() const { return row_; }
    // Another row: raises OnSelectCell, moves there and scrolls it into view.
    void SetRow(int row);

    int ColWidths(int col) const;
    void SetColWidth(int col, int width);
    int RowHeight() const { return kDefaultRowHeight; }

    // A cell's rectangle in the viewport (for a data cell) or in its header
    // (for a fixed cell), without the grid line.
    QRect CellRect(int col, int row) const;

    // Cell writes through the grid that are reported once, when the outermost
    // one ends (also when it ends by a failure). Counts still go through
    // SetColCount/SetRowCount.
    class BulkUpdate {
    public:
        explicit BulkUpdate(TextGrid& grid) : model_(*grid.model_) { model_.BeginBatch(); }
        ~BulkUpdate() { model_.EndBatch(); }
        BulkUpdate(const BulkUpdate&) = delete;
        BulkUpdate& operator=(const BulkUpdate&) = delete;

    private:
        CellModel& model_;
    };

    // Runs work(store) on the cells as one bulk update; work must not change counts.
    template <class Work>
    void EditCells(Work&& work) {
        const BulkUpdate bulk(*this);
        std::forward<Work>(work)(model_->store_);
    }

    // As EditCells, for texts derived from others (figures computed from the
    // data): the writes are not recorded in the history.
    template <class Work>
    void EditDerivedCells(Work&& work) {
        const BulkUpdate bulk(*this);
        core::CellStore& store = model_->store_;
        struct Unjournaled {
            core::CellStore& store;
            core::CellStore::Journal* journal = store.GetJournal();
            explicit Unjournaled(core::CellStore& s) : store(s) { store.SetJournal(nullptr); }
            ~Unjournaled() { store.SetJournal(journal); }
            Unjournaled(const Unjournaled&) = delete;
            Unjournaled& operator=(const Unjournaled&) = delete;
        } unjournaled(store);
        std::forward<Work>(work)(store);
    }

    CellModel* Model() const { return model_; }
    // Whether the in-place editor is open.
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

    // The selected data cells' bounds (the current cell when none is
    // selected): left, top, right, bottom in grid coordinates.
    struct Range {
        int left;
        int top;
        int right;
        int bottom;
    };
    Range SelectedRange() const;
    // The current cell becomes the whole selection; raises nothing.
    void SelectCurrentOnly();
    // The selected range's texts, row by row.
    core::TextBlock SelectedCells() const;
    // The selected range's texts as spreadsheets put them on the clipboard,
    // the numbers of number columns with the regional mark.
    std::u16string SelectedText() const;
    // Ctrl+C and "Копировать": the selected range goes on the clipboard, as
    // tab-separated text and as an HTML table.
    void CopySelection() const;
    // Ctrl+X and "Вырезать" (with OnClear): copied, then cleared by OnClear.
    void CutSelection();
    // Ctrl+V and "Вставить" (with OnPaste) at the current cell.
    void PasteAtCurrent();
    // The menu of "Вырезать" (with OnClear), "Копировать" and (with OnPaste)
    // "Вставить" at (col, row).
    void ShowClipboardMenu(QPoint globalPos, int col, int row);

    // Number columns: a number typed into one of them (when its editor
    // closes on a changed text) or pasted there (PrepareEntered) is kept with
    // the mark separator() gives, and copying writes their numbers with it
    // (core::WithDecimalMark). Texts that are not numbers, and cells written
    // by the program, stay as they are.
    void SetNumberColumns(std::vector<int> columns, std::function<char16_t()> separator);
    bool IsNumberColumn(int col) const;
    // text as a number column keeps it: with the regional mark when col is one.
    std::u16string AsEntered(int col, std::u16string text) const;
    // Every cell of a block to be written with its left column at col, as entered.
    void PrepareEntered(std::vector<std::vector<std::u16string>>& block, int col) const;

    std::function<void(int col, int row)> OnSelectCell;
    // Ctrl+V and "Вставить" at the cell (col, row): the current cell, or the
    // header cell the menu was opened on. Unset: the grid offers no paste.
    std::function<void(int col, int row)> OnPaste;
    // Delete outside the cell editor. Unset: the key does nothing here.
    std::function<void()> OnClear;
    std::function<void(QPainter& canvas, int col, int row, const QRect& rect)> OnDrawCell;

    // A note on a data cell (a hint about its data): the cell shows the note
    // in its tooltip and, when colour is valid, a small triangle of that
    // colour in its top-right corner. Unset, or an empty note: no mark.
    struct CellMark {
        QString note;
        QColor colour;
    };
    std::function<CellMark(int col, int row)> MarkOf;

    // Paints one cell (see the header comment); used by the delegate and the headers.
    void PaintCell(QPainter& painter, int col, int row, const QRect& rect, const QColor& background,
                   const QColor& text) const;
    // Paints a fixed cell as a raised one; rect includes the grid line right
    // and below, colours come from widget (a header or the corner).
    void PaintFixedCell(QPainter& painter, const QWidget& widget, int col, int row, const QRect& rect) const;
    // The colour of the grid's empty space.
    QColor BackgroundColour() const;
    // A tooltip with the whole text of cell (col, row) when it does not fit
    // rect (in over's coordinates, over's font); true when one is shown.
    bool ShowWholeText(const QHelpEvent& help, int col, int row, const QRect& rect, QWidget& over) const;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool HandlesKey(const QKeyEvent& key) const;
    void Notify(int col, int row);
    void MoveCurrent(int col, int row);
    void SyncView();
    void AfterCountChange(int oldFixedCols, int oldFixedRows);
    void ApplyGeometry();
    void RecordShape(const Shape& before);

    CellModel* model_;
    EditHistory* history_ = nullptr;
    std::vector<int> colWidths_;
    std::vector<int> numberColumns_;
    std::function<char16_t()> separator_;
    int col_;
    int row_;
    bool syncing_ = false;
    int wheelDelta_ = 0;
    // The cell under the last left press, when it was selected and no editor
    // was open: its release opens the editor there.
    QPersistentModelIndex pressedSelected_;
};

}  // namespace ui
