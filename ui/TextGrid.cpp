/*
 * Implements the TextGrid view over its CellModel: it keeps its own current cell (col_, row_) in
 * step with the Qt selection, sizes the fixed headers and data columns, paints cells and tooltips,
 * and handles the wheel, clicks, clipboard keys and menu. Program moves go through SyncView with
 * syncing_ set, so currentChanged takes only the view's own moves as the user's and raises
 * OnSelectCell then. Count and current-cell changes are captured as a Shape before and after, and
 * RecordShape turns a difference into a ShapeStep in the history. Clipboard actions reach the
 * owner only through OnPaste and OnClear; copying and painting need no callback.
 */
#include "ui/TextGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QMouseEvent>
#include <QToolTip>
#include <QValidator>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>

#include "bridge/QtText.h"
#include "core/ClipboardText.h"
#include "core/NumberText.h"
#include "core/HtmlTable.h"
#include "ui/EditHistory.h"
#include "ui/GridDelegate.h"
#include "ui/GridHeader.h"

namespace ui {

QStringView LeadingPart(QStringView text, const QFontMetrics& metrics, int width) {
    // A few characters beyond the width, so that the last one that shows is
    // shaped with its neighbours as in the whole text.
    const qsizetype margin = 8;
    // n starts at the estimated character count for width plus the margin, but never below 64.
    // Example: width 150 and average width 7 give 150/7 + 8 = 29, so the first try measures 64
    // characters.
    qsizetype n = std::max<qsizetype>(64, width / std::max(1, metrics.averageCharWidth()) + margin);
    while (n < text.size()) {
        // With n < size, index n-1 is below the last index, so stepping past a high surrogate
        // keeps its low half and still leaves n ≤ size.
        if (text[n - 1].isHighSurrogate()) ++n;
        const QStringView part = text.first(std::min(n, text.size()));
        // The allowance of margin × maxWidth pixels past width makes room for the extra characters
        // kept for shaping. If no prefix passes that width before n reaches the size, the whole
        // text is returned without being measured.
        if (metrics.horizontalAdvance(part.toString()) > width + margin * metrics.maxWidth()) return part;
        n *= 2;  // characters narrower than thought (or of no width): twice as many, so the total stays linear
    }
    return text;
}

void DrawCellText(QPainter& painter, const QRect& rect, QPoint topLeft, QStringView text) {
    painter.save();
    // The whole rect is filled before the clip is set, so a cell with an empty text still gets its
    // background.
    painter.fillRect(rect, painter.background().color());
    painter.setClipRect(rect, Qt::IntersectClip);
    const QFontMetrics metrics(painter.font());
    // The width runs from the text's start to the rect's right edge, so an offset start needs
    // fewer characters.
    const QStringView shown = LeadingPart(text, metrics, rect.right() + 1 - topLeft.x());
    // drawText takes a baseline point, so the ascent is added to put the text's top at topLeft.
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), shown.toString());
    painter.restore();
}

namespace {

// An undo step that restores a whole Shape in one go, counts and current cell together. It names
// the grid's model as its group, the same object RecordShape passes to Record.
class ShapeStep final : public Change {
public:
    ShapeStep(TextGrid& grid, const TextGrid::Shape& before, const TextGrid::Shape& after)
        : grid_(grid), before_(before), after_(after) {}
    void Undo() override { grid_.RestoreShape(before_); }
    void Redo() override { grid_.RestoreShape(after_); }
    ReplayGroup* Group() const override { return grid_.Model(); }

private:
    TextGrid& grid_;
    TextGrid::Shape before_;
    TextGrid::Shape after_;
};

}  // namespace

TextGrid::TextGrid(int colCount, int rowCount, QWidget* parent)
    : QTableView(parent), model_(new CellModel(colCount, rowCount, this)) {
    // The grid starts on its first data cell. SyncView below selects it with syncing_ set, so
    // creation raises no OnSelectCell.
    col_ = FixedCols();
    row_ = FixedRows();
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setItemDelegate(new GridDelegate(this));
    setModel(model_);

    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    // Every section is one grid line wider than the cell it shows, because cell rectangles leave
    // out the line to their right and below.
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidth + kGridLineWidth);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight + kGridLineWidth);

    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click on a selected cell opens the editor at once (mouseReleaseEvent),
    // not after the double-click interval as Qt's SelectedClicked does: keys
    // typed meanwhile would be lost and the editor then open on the old text.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The corner is a button of the table view's own, drawn by the style as a
    // header section unless painted here.
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);

    ApplyGeometry();
    SyncView();
}

bool TextGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    // Only paint events of the corner button are taken over. Everything else, including other
    // watched objects, goes to the base class.
    if (corner == nullptr || event->type() != QEvent::Paint) return QTableView::eventFilter(watched, event);
    QPainter painter(corner);
    if (FixedCols() > 0 && FixedRows() > 0) {
        PaintFixedCell(painter, *horizontalHeader(), 0, 0, corner->rect());
    } else {
        painter.fillRect(corner->rect(), BackgroundColour());
    }
    // Returning true keeps the style from drawing the button over what was painted here.
    return true;
}

// Data cells whose text does not fit show it whole in a tooltip.
bool TextGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex at = indexAt(help->pos());
    if (at.isValid()) {
        const QRect rect = visualRect(at);
        const CellMark mark = MarkOf ? MarkOf(model_->GridCol(at), model_->GridRow(at)) : CellMark{};
        // A cell's note takes precedence over the whole-text tooltip.
        if (!mark.note.isEmpty()) {
            QToolTip::showText(help->globalPos(), mark.note, viewport(), rect);
            return true;
        }
        if (ShowWholeText(*help, model_->GridCol(at), model_->GridRow(at), rect, *viewport())) return true;
    }
    QToolTip::hideText();
    // An ignored tooltip event with nothing shown leaves no stale tooltip and no tooltip from the
    // base class.
    event->ignore();
    return true;
}

bool TextGrid::ShowWholeText(const QHelpEvent& help, int col, int row, const QRect& rect, QWidget& over) const {
    const std::u16string& cell = Cells(col, row);
    const QStringView whole(cell.data(), static_cast<qsizetype>(cell.size()));
    // The text starts 2 pixels inside the cell; the grid line takes one more.
    // Only as much is measured as could fit: a longer text does not.
    const int room = rect.width() - 2 - kGridLineWidth;
    const QStringView lead = LeadingPart(whole, over.fontMetrics(), room);
    // The text fits only when LeadingPart returned all of it and that whole is no wider than room.
    // Because of the && order, a text longer than the measured lead is never measured in full.
    if (lead.size() == whole.size() && over.fontMetrics().horizontalAdvance(whole.toString()) <= room) return false;
    const QString text = whole.toString();
    // As rich text that keeps its blanks and never wraps, so any text shows as it is.
    QToolTip::showText(help.globalPos(), QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()),
                       &over, rect);
    return true;
}

int TextGrid::ColWidths(int col) const {
    // Columns without a stored width, negative ones included, get kDefaultColWidth.
    return col >= 0 && static_cast<std::size_t>(col) < colWidths_.size() ? colWidths_[static_cast<std::size_t>(col)]
                                                                         : kDefaultColWidth;
}

void TextGrid::SetColWidth(int col, int width) {
    if (col < 0) return;
    const auto at = static_cast<std::size_t>(col);
    // The vector grows with default widths, so SetColWidth(3, 80) on an empty vector gives {150,
    // 150, 150, 80}.
    if (colWidths_.size() <= at) colWidths_.resize(at + 1, kDefaultColWidth);
    colWidths_[at] = width;
    ApplyGeometry();
}

void TextGrid::ApplyGeometry() {
    const int fixedCols = FixedCols();
    verticalHeader()->setVisible(fixedCols > 0);
    int headerWidth = 0;
    // The vertical header stands for all fixed columns, so its width is their widths summed, each
    // with its grid line.
    for (int c = 0; c < fixedCols; ++c) headerWidth += ColWidths(c) + kGridLineWidth;
    verticalHeader()->setFixedWidth(headerWidth);
    horizontalHeader()->setVisible(FixedRows() > 0);
    horizontalHeader()->setFixedHeight(FixedRows() * (kDefaultRowHeight + kGridLineWidth));
    const int dataCols = model_->columnCount();
    // Data column j of the view shows grid column j + fixedCols, so it takes that column's width.
    for (int j = 0; j < dataCols; ++j) horizontalHeader()->resizeSection(j, ColWidths(j + fixedCols) + kGridLineWidth);
}

QRect TextGrid::CellRect(int col, int row) const {
    const bool fixedCol = col < FixedCols();
    const bool fixedRow = row < FixedRows();
    // Fixed cells are placed in header coordinates, so they start at 0. A fixed column's width is
    // that of the whole vertical header.
    const int x = fixedCol ? 0 : columnViewportPosition(col - FixedCols());
    const int y = fixedRow ? 0 : rowViewportPosition(row - FixedRows());
    const int width = fixedCol ? verticalHeader()->width() : columnWidth(col - FixedCols());
    const int height = fixedRow ? horizontalHeader()->height() : rowHeight(row - FixedRows());
    return QRect(x, y, width - kGridLineWidth, height - kGridLineWidth);
}

void TextGrid::Notify(int col, int row) {
    if (OnSelectCell) OnSelectCell(col, row);
}

void TextGrid::SyncView() {
    syncing_ = true;
    // A current cell that is not a data cell has no model index, so the view's selection is
    // cleared instead.
    const QModelIndex at = model_->IndexOf(col_, row_);
    if (at.isValid()) {
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clear();
    }
    syncing_ = false;
}

void TextGrid::MoveCurrent(int col, int row) {
    // OnSelectCell is raised before col_ and row_ change, so the callback still reads the old cell
    // through Col() and Row().
    if (col == col_ && row == row_) return;
    Notify(col, row);
    col_ = col;
    row_ = row;
}

void TextGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Moves made through SyncView or during count changes have syncing_ set. They are not taken as
    // the user's.
    if (syncing_ || !current.isValid()) return;
    MoveCurrent(model_->GridCol(current), model_->GridRow(current));
}

void TextGrid::SetRow(int row) {
    // Asking for the row that is already current records nothing and raises nothing.
    if (row == row_) return;
    const Shape before = CurrentShape();
    MoveCurrent(col_, row);
    SyncView();
    const QModelIndex at = model_->IndexOf(col_, row_);
    if (at.isValid()) scrollTo(at);
    RecordShape(before);
}

void TextGrid::SetRowCount(int count) {
    const Shape before = CurrentShape();
    core::CellStore& store = model_->store_;
    // Each column is cleared from the old row count to the new one before the model grows. Texts
    // the store kept out of sight there therefore show empty, as the header describes.
    for (int c = 0; c < before.colCount; ++c) store.ClearColumn(c, before.rowCount, count);
    // While the model removes rows, the view can move its current index. syncing_ keeps those
    // moves from raising OnSelectCell, and AfterCountChange then places the current cell.
    syncing_ = true;
    model_->SetRowCount(count);
    syncing_ = false;
    AfterCountChange(before.fixedCols, before.fixedRows);
    RecordShape(before);
}

void TextGrid::SetColCount(int count) {
    const Shape before = CurrentShape();
    core::CellStore& store = model_->store_;
    // Each new column is cleared over all the old rows, so stale texts do not reappear.
    for (int c = before.colCount; c < count; ++c) store.ClearColumn(c, 0, before.rowCount);
    syncing_ = true;
    model_->SetColCount(count);
    syncing_ = false;
    AfterCountChange(before.fixedCols, before.fixedRows);
    RecordShape(before);
}

TextGrid::Shape TextGrid::CurrentShape() const {
    return Shape{ColCount(), RowCount(), FixedCols(), FixedRows(), col_, row_};
}

void TextGrid::RecordShape(const Shape& before) {
    // Without a history, or while it is not recording, counts and moves change with no step
    // recorded. A shape that ends equal to before records nothing.
    if (history_ == nullptr || !history_->Recording()) return;
    const Shape after = CurrentShape();
    if (after != before) history_->Record(model_, std::make_unique<ShapeStep>(*this, before, after));
}

void TextGrid::RestoreShape(const Shape& shape) {
    // This is compared before the counts are restored, while FixedCols and FixedRows are still the
    // old ones.
    const bool fixedChange = shape.fixedCols != FixedCols() || shape.fixedRows != FixedRows();
    syncing_ = true;
    model_->RestoreCounts(shape.colCount, shape.rowCount, shape.fixedCols, shape.fixedRows);
    syncing_ = false;
    ApplyGeometry();
    if (fixedChange) {
        // When a fixed row or column comes back, the cell is set without OnSelectCell, as for the
        // reset in AfterCountChange.
        col_ = shape.col;
        row_ = shape.row;
    } else {
        MoveCurrent(shape.col, shape.row);
    }
    SyncView();
    const QModelIndex at = model_->IndexOf(col_, row_);
    if (at.isValid()) scrollTo(at);
}

void TextGrid::SetShape(const Shape& shape) {
    const Shape before = CurrentShape();
    RestoreShape(shape);
    RecordShape(before);
}

void TextGrid::SetHistory(EditHistory* history) {
    // The grid records shape steps and the model records cell writes, so both are given the same
    // history.
    history_ = history;
    model_->SetHistory(history);
}

void TextGrid::FinishEditing() {
    if (!IsEditing()) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    } else {
        setFocus();
    }
}

void TextGrid::AfterCountChange(int oldFixedCols, int oldFixedRows) {
    if (FixedCols() != oldFixedCols || FixedRows() != oldFixedRows) {
        // A fixed row or column was dropped: the grid starts over at its first data cell.
        col_ = FixedCols();
        row_ = FixedRows();
    }
    ApplyGeometry();
    // The current cell is clamped to the last column and row. Example: row 9 with the row count
    // cut to 5 moves to row 4 and raises OnSelectCell.
    MoveCurrent(std::min(col_, ColCount() - 1), std::min(row_, RowCount() - 1));
    SyncView();
}

void TextGrid::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        QTableView::wheelEvent(event);
        return;
    }
    // One notch (120 eighths of a degree) moves the current row by one; away
    // from the user is up.
    wheelDelta_ += event->angleDelta().y();
    int steps = 0;
    for (; wheelDelta_ >= 120; wheelDelta_ -= 120) --steps;
    for (; wheelDelta_ <= -120; wheelDelta_ += 120) ++steps;
    // The event is accepted even for a partial notch, so a focused grid never scrolls by the wheel
    // itself.
    event->accept();
    if (steps == 0) return;
    // The row is clamped to the data rows, from FixedRows to RowCount − 1.
    const int target = std::clamp(row_ + steps, FixedRows(), RowCount() - 1);
    const QModelIndex at = model_->IndexOf(col_, target);
    if (target == row_ || !at.isValid()) return;
    // setCurrentIndex goes through currentChanged without syncing_, so this counts as a user move
    // and raises OnSelectCell.
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    scrollTo(at);
}

QColor TextGrid::BackgroundColour() const { return viewport()->palette().color(viewport()->backgroundRole()); }

void TextGrid::PaintFixedCell(QPainter& painter, const QWidget& widget, int col, int row, const QRect& rect) const {
    const QRect cell = rect.adjusted(0, 0, -kGridLineWidth, -kGridLineWidth);
    const QPalette& colours = widget.palette();
    QStyleOptionViewItem option;
    option.initFrom(this);
    painter.save();
    // The line right of and below the cell, in the colour of the table's grid.
    const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    // The whole rect is first filled in the grid-line colour. The cell area painted over it next
    // leaves only the line to the right and below in that colour.
    painter.fillRect(rect, QColor::fromRgba(static_cast<QRgb>(gridHint)));
    painter.fillRect(cell, colours.color(QPalette::Button));
    PaintCell(painter, col, row, cell, colours.color(QPalette::Button), colours.color(QPalette::WindowText));
    // The raised edges go over the text, as the grid draws them after the cell.
    qDrawShadePanel(&painter, cell, colours, false, 1);
    painter.restore();
}

void TextGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    const bool selected =
        event->button() == Qt::LeftButton && at.isValid() && !IsEditing() && selectionModel()->isSelected(at);
    // A persistent index stays valid if rows change between press and release.
    pressedSelected_ = selected ? QPersistentModelIndex(at) : QPersistentModelIndex();
    QTableView::mousePressEvent(event);
}

void TextGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    // The editor opens only when the press landed on an already selected cell and the release is
    // on that same cell.
    const bool click = event->button() == Qt::LeftButton && pressedSelected_.isValid() && at == pressedSelected_;
    pressedSelected_ = QPersistentModelIndex();
    // A click that moved the current cell elsewhere, or one made with an editor open, does not
    // open the editor.
    if (click && at == currentIndex() && !IsEditing()) edit(at);
}

TextGrid::Range TextGrid::SelectedRange() const {
    Range range{col_, row_, col_, row_};
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return range;
    // The bounds start inverted, with ColCount and RowCount as minima and −1 as maxima. Example:
    // selected cells (2,3), (3,3) and (2,4) give left 2, top 3, right 3, bottom 4.
    range = Range{ColCount(), RowCount(), -1, -1};
    for (const QModelIndex& at : selected) {
        range.left = std::min(range.left, model_->GridCol(at));
        range.right = std::max(range.right, model_->GridCol(at));
        range.top = std::min(range.top, model_->GridRow(at));
        range.bottom = std::max(range.bottom, model_->GridRow(at));
    }
    return range;
}

void TextGrid::SelectCurrentOnly() {
    const QModelIndex at = model_->IndexOf(col_, row_);
    if (at.isValid()) {
        // select, unlike setCurrentIndex, leaves the current index alone, so currentChanged is not
        // called and nothing is raised.
        selectionModel()->select(at, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
    }
}

core::TextBlock TextGrid::SelectedCells() const {
    const Range range = SelectedRange();
    core::TextBlock rows;
    for (int r = range.top; r <= range.bottom; ++r) {
        auto& row = rows.emplace_back();
        // AsEntered gives number-column cells the regional mark on the way out, as the clipboard
        // receives them.
        for (int c = range.left; c <= range.right; ++c) row.push_back(AsEntered(c, Cells(c, r)));
    }
    return rows;
}

std::u16string TextGrid::SelectedText() const { return core::FormatTextBlock(SelectedCells()); }

// Spreadsheets take the text, word processors the HTML table.
void TextGrid::CopySelection() const {
    const core::TextBlock cells = SelectedCells();
    auto* mime = new QMimeData;
    mime->setText(ToQString(core::FormatTextBlock(cells)));
    mime->setHtml(ToQString(core::FormatHtmlTable(cells)));
    // The clipboard takes ownership of the QMimeData allocated above.
    QGuiApplication::clipboard()->setMimeData(mime);
}

// One step, named as a cut, whatever step the clearing opens.
void TextGrid::CutSelection() {
    // Without OnClear a cut does nothing, and not even the copy is made.
    if (!OnClear) return;
    const EditHistory::Step step(model_->History(), u"вырезание");
    // The copy comes before OnClear, which would otherwise empty the cells first.
    CopySelection();
    OnClear();
}

void TextGrid::PasteAtCurrent() {
    if (OnPaste) OnPaste(col_, row_);
}

void TextGrid::SetNumberColumns(std::vector<int> columns, std::function<char16_t()> separator) {
    numberColumns_ = std::move(columns);
    separator_ = std::move(separator);
}

bool TextGrid::IsNumberColumn(int col) const {
    // Without a separator function, no column counts as a number column, whatever the list holds.
    return separator_ && std::find(numberColumns_.begin(), numberColumns_.end(), col) != numberColumns_.end();
}

std::u16string TextGrid::AsEntered(int col, std::u16string text) const {
    if (!IsNumberColumn(col)) return text;
    return core::WithDecimalMark(text, separator_());
}

void TextGrid::PrepareEntered(core::TextBlock& block, int col) const {
    for (std::vector<std::u16string>& line : block)
        for (std::size_t c = 0; c < line.size(); ++c)
            line[c] = AsEntered(col + static_cast<int>(c), std::move(line[c]));
}

// The clipboard keys the grid handles itself, before any menu shortcut.
bool TextGrid::HandlesKey(const QKeyEvent& key) const {
    // Copy is always handled. Cut and Delete need OnClear, and Paste needs OnPaste, so that
    // without them a window shortcut can still take the key.
    return key.matches(QKeySequence::Copy) || (key.matches(QKeySequence::Cut) && OnClear) ||
           (key.matches(QKeySequence::Paste) && OnPaste) ||
           (key.key() == Qt::Key_Delete && key.modifiers() == Qt::NoModifier && OnClear);
}

bool TextGrid::event(QEvent* event) {
    // Accepting the override sends the key to keyPressEvent instead of letting it trigger a menu
    // shortcut.
    if (event->type() == QEvent::ShortcutOverride && HandlesKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void TextGrid::keyPressEvent(QKeyEvent* event) {
    if (!HandlesKey(*event)) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
    } else if (event->matches(QKeySequence::Cut)) {
        CutSelection();
    } else if (event->matches(QKeySequence::Paste)) {
        PasteAtCurrent();
    } else {
        // The only case left from HandlesKey is Delete, which HandlesKey accepts only when OnClear
        // is set.
        OnClear();
    }
    event->accept();
}

void TextGrid::ShowClipboardMenu(QPoint globalPos, int col, int row) {
    QMenu menu(this);
    menu.setFont(font());
    if (OnClear) menu.addAction(QStringLiteral("Вырезать"), this, [this] { CutSelection(); });
    menu.addAction(QStringLiteral("Копировать"), this, [this] { CopySelection(); });
    // col and row are captured by value, so "Вставить" pastes at the cell the menu was opened for.
    if (OnPaste) menu.addAction(QStringLiteral("Вставить"), this, [this, col, row] { OnPaste(col, row); });
    menu.exec(globalPos);
}

// A right click selects the cell under it first (the view does that on any
// press); the menu pastes at the current cell.
void TextGrid::contextMenuEvent(QContextMenuEvent* event) {
    // By the time the menu opens, the press has already made the cell under the pointer current,
    // so the current cell is used.
    ShowClipboardMenu(event->globalPos(), col_, row_);
    event->accept();
}

void TextGrid::PaintCell(QPainter& painter, int col, int row, const QRect& rect, const QColor& background,
                         const QColor& text) const {
    painter.save();
    painter.setFont(font());
    painter.setBackground(background);
    painter.setPen(text);
    const std::u16string& cell = Cells(col, row);
    // The default text starts 2 pixels inside the cell. ShowWholeText measures with the same
    // inset.
    DrawCellText(painter, rect, QPoint(rect.left() + 2, rect.top() + 2),
                 QStringView(cell.data(), static_cast<qsizetype>(cell.size())));
    // OnDrawCell draws over the default text, with the painter's font, background and pen still
    // set to the cell's. The restore below undoes whatever it changes.
    if (OnDrawCell) OnDrawCell(painter, col, row, rect);
    painter.restore();
}

}  // namespace ui
