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

#include "core/ClipboardText.h"
#include "core/NumberText.h"
#include "core/HtmlTable.h"
#include "ui/EditHistory.h"
#include "ui/QtText.h"

namespace ui {

void DrawCellText(QPainter& painter, const QRect& rect, QPoint topLeft, QStringView text) {
    painter.save();
    painter.fillRect(rect, painter.background().color());
    painter.setClipRect(rect, Qt::IntersectClip);
    const QFontMetrics metrics(painter.font());
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text.toString());
    painter.restore();
}

// ---- CellModel

namespace {

// A change of the store, undone and redone on the store and then shown.
class StoreStep final : public Change {
public:
    StoreStep(CellModel& model, std::unique_ptr<core::StoreChange> change)
        : model_(model), change_(std::move(change)) {}
    void Undo() override {
        model_.Replay([&](core::CellStore& store) { change_->Undo(store); });
    }
    void Redo() override {
        model_.Replay([&](core::CellStore& store) { change_->Redo(store); });
    }
    bool Empty() const override { return change_->Empty(); }
    bool Absorb(Change& later) override {
        auto* next = dynamic_cast<StoreStep*>(&later);
        return next != nullptr && &next->model_ == &model_ && change_->Absorb(*next->change_);
    }
    std::size_t Bytes() const override { return sizeof(*this) + change_->Bytes(); }
    ReplayGroup* Group() const override { return &model_; }

private:
    CellModel& model_;
    std::unique_ptr<core::StoreChange> change_;
};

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

class CellModel::Journal final : public core::CellStore::Journal {
public:
    explicit Journal(CellModel& model) : model_(model) {}
    void Record(std::unique_ptr<core::StoreChange> change) override {
        model_.history_->Record(&model_, std::make_unique<StoreStep>(model_, std::move(change)));
    }

private:
    CellModel& model_;
};

CellModel::CellModel(int colCount, int rowCount, QObject* parent)
    : QAbstractTableModel(parent), store_(colCount, rowCount) {}

CellModel::~CellModel() { store_.SetJournal(nullptr); }

void CellModel::SetHistory(EditHistory* history) {
    history_ = history;
    if (history_ != nullptr && !journal_) journal_ = std::make_unique<Journal>(*this);
    store_.SetJournal(history_ != nullptr ? journal_.get() : nullptr);
}

void CellModel::RewriteRows() {
    if (batchDepth_ > 0 && history_ != nullptr && history_->Recording()) store_.BeginRewrite();
}

void CellModel::Replay(const std::function<void(core::CellStore&)>& work) {
    BeginBatch();
    struct End {
        CellModel& model;
        ~End() { model.EndBatch(); }
    } end{*this};
    work(store_);
}

void CellModel::RestoreCounts(int colCount, int rowCount, int fixedCols, int fixedRows) {
    if (fixedCols == store_.FixedCols() && fixedRows == store_.FixedRows() && colCount > fixedCols &&
        rowCount > fixedRows) {
        SetColCount(colCount);
        SetRowCount(rowCount);
        return;
    }
    beginResetModel();
    store_.RestoreCounts(colCount, rowCount, fixedCols, fixedRows);
    endResetModel();
}

int CellModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : store_.RowCount() - store_.FixedRows();
}

int CellModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : store_.ColCount() - store_.FixedCols();
}

QVariant CellModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    return ToQString(store_.Cell(GridCol(index), GridRow(index)));
}

bool CellModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    store_.SetCell(GridCol(index), GridRow(index), ToU16(value.toString()));
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags CellModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant CellModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return QVariant();
    if (orientation == Qt::Horizontal) {
        if (store_.FixedRows() == 0 || section >= columnCount()) return QVariant();
        return ToQString(store_.Cell(section + store_.FixedCols(), 0));
    }
    if (store_.FixedCols() == 0 || section >= rowCount()) return QVariant();
    return ToQString(store_.Cell(0, section + store_.FixedRows()));
}

QModelIndex CellModel::IndexOf(int col, int row) const {
    return index(row - store_.FixedRows(), col - store_.FixedCols());
}

void CellModel::SetCell(int col, int row, std::u16string text) {
    store_.SetCell(col, row, std::move(text));
    if (batchDepth_ > 0) return;
    if (row < store_.FixedRows() && col >= store_.FixedCols() && col < store_.ColCount()) {
        const int section = col - store_.FixedCols();
        emit headerDataChanged(Qt::Horizontal, section, section);
    } else if (col < store_.FixedCols() && row >= store_.FixedRows() && row < store_.RowCount()) {
        const int section = row - store_.FixedRows();
        emit headerDataChanged(Qt::Vertical, section, section);
    } else if (const QModelIndex at = IndexOf(col, row); at.isValid()) {
        emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
    }
}

void CellModel::EndBatch() {
    if (--batchDepth_ > 0) return;
    store_.EndRewrite();
    RefreshAll();
}

void CellModel::RefreshAll() {
    const int rows = rowCount();
    const int cols = columnCount();
    if (rows > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows - 1, cols - 1), {Qt::DisplayRole, Qt::EditRole});
    if (cols > 0) emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    if (rows > 0) emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

// A count at or below the fixed count changes the mapping of every index
// (the store drops fixed rows or columns then), so that is a reset; any other
// count change inserts or removes rows or columns at the end.
void CellModel::SetRowCount(int count) {
    const int fixed = store_.FixedRows();
    const int old = store_.RowCount();
    if (count == old) return;
    if (count <= fixed) {
        beginResetModel();
        store_.SetRowCount(count);
        endResetModel();
    } else if (count > old) {
        beginInsertRows(QModelIndex(), old - fixed, count - fixed - 1);
        store_.SetRowCount(count);
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), count - fixed, old - fixed - 1);
        store_.SetRowCount(count);
        endRemoveRows();
    }
}

void CellModel::SetColCount(int count) {
    const int fixed = store_.FixedCols();
    const int old = store_.ColCount();
    if (count == old) return;
    if (count <= fixed) {
        beginResetModel();
        store_.SetColCount(count);
        endResetModel();
    } else if (count > old) {
        beginInsertColumns(QModelIndex(), old - fixed, count - fixed - 1);
        store_.SetColCount(count);
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), count - fixed, old - fixed - 1);
        store_.SetColCount(count);
        endRemoveColumns();
    }
}

// ---- TextGrid

TextGrid::TextGrid(int colCount, int rowCount, QWidget* parent)
    : QTableView(parent), model_(new CellModel(colCount, rowCount, this)) {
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
    if (corner == nullptr || event->type() != QEvent::Paint) return QTableView::eventFilter(watched, event);
    QPainter painter(corner);
    if (FixedCols() > 0 && FixedRows() > 0) {
        PaintFixedCell(painter, *horizontalHeader(), 0, 0, corner->rect());
    } else {
        painter.fillRect(corner->rect(), BackgroundColour());
    }
    return true;
}

// Data cells whose text does not fit show it whole in a tooltip.
bool TextGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex at = indexAt(help->pos());
    if (at.isValid()) {
        const QString text = ToQString(Cells(model_->GridCol(at), model_->GridRow(at)));
        const QRect rect = visualRect(at);
        const CellMark mark = MarkOf ? MarkOf(model_->GridCol(at), model_->GridRow(at)) : CellMark{};
        if (!mark.note.isEmpty()) {
            QToolTip::showText(help->globalPos(), mark.note, viewport(), rect);
            return true;
        }
        // The text starts 2 pixels inside the cell; the grid line takes one more.
        if (fontMetrics().horizontalAdvance(text) > rect.width() - 2 - kGridLineWidth) {
            // As rich text that keeps its blanks and never wraps, so any text shows as it is.
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()),
                               viewport(), rect);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

int TextGrid::ColWidths(int col) const {
    return col >= 0 && static_cast<std::size_t>(col) < colWidths_.size() ? colWidths_[static_cast<std::size_t>(col)]
                                                                         : kDefaultColWidth;
}

void TextGrid::SetColWidth(int col, int width) {
    if (col < 0) return;
    const auto at = static_cast<std::size_t>(col);
    if (colWidths_.size() <= at) colWidths_.resize(at + 1, kDefaultColWidth);
    colWidths_[at] = width;
    ApplyGeometry();
}

void TextGrid::ApplyGeometry() {
    const int fixedCols = FixedCols();
    verticalHeader()->setVisible(fixedCols > 0);
    int headerWidth = 0;
    for (int c = 0; c < fixedCols; ++c) headerWidth += ColWidths(c) + kGridLineWidth;
    verticalHeader()->setFixedWidth(headerWidth);
    horizontalHeader()->setVisible(FixedRows() > 0);
    horizontalHeader()->setFixedHeight(FixedRows() * (kDefaultRowHeight + kGridLineWidth));
    const int dataCols = model_->columnCount();
    for (int j = 0; j < dataCols; ++j) horizontalHeader()->resizeSection(j, ColWidths(j + fixedCols) + kGridLineWidth);
}

QRect TextGrid::CellRect(int col, int row) const {
    const bool fixedCol = col < FixedCols();
    const bool fixedRow = row < FixedRows();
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
    const QModelIndex at = model_->IndexOf(col_, row_);
    if (at.isValid()) {
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clear();
    }
    syncing_ = false;
}

void TextGrid::MoveCurrent(int col, int row) {
    if (col == col_ && row == row_) return;
    Notify(col, row);
    col_ = col;
    row_ = row;
}

void TextGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    MoveCurrent(model_->GridCol(current), model_->GridRow(current));
}

void TextGrid::SetRow(int row) {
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
    for (int c = 0; c < before.colCount; ++c) store.ClearColumn(c, before.rowCount, count);
    syncing_ = true;
    model_->SetRowCount(count);
    syncing_ = false;
    AfterCountChange(before.fixedCols, before.fixedRows);
    RecordShape(before);
}

void TextGrid::SetColCount(int count) {
    const Shape before = CurrentShape();
    core::CellStore& store = model_->store_;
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
    if (history_ == nullptr || !history_->Recording()) return;
    const Shape after = CurrentShape();
    if (after != before) history_->Record(model_, std::make_unique<ShapeStep>(*this, before, after));
}

void TextGrid::RestoreShape(const Shape& shape) {
    const bool fixedChange = shape.fixedCols != FixedCols() || shape.fixedRows != FixedRows();
    syncing_ = true;
    model_->RestoreCounts(shape.colCount, shape.rowCount, shape.fixedCols, shape.fixedRows);
    syncing_ = false;
    ApplyGeometry();
    if (fixedChange) {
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
    event->accept();
    if (steps == 0) return;
    const int target = std::clamp(row_ + steps, FixedRows(), RowCount() - 1);
    const QModelIndex at = model_->IndexOf(col_, target);
    if (target == row_ || !at.isValid()) return;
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
    pressedSelected_ = selected ? QPersistentModelIndex(at) : QPersistentModelIndex();
    QTableView::mousePressEvent(event);
}

void TextGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    const bool click = event->button() == Qt::LeftButton && pressedSelected_.isValid() && at == pressedSelected_;
    pressedSelected_ = QPersistentModelIndex();
    if (click && at == currentIndex() && !IsEditing()) edit(at);
}

TextGrid::Range TextGrid::SelectedRange() const {
    Range range{col_, row_, col_, row_};
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return range;
    range = Range{ColCount(), RowCount(), -1, -1};
    for (const QModelIndex& at : selected) {
        range.left = std::min(range.left, model_->GridCol(at));
        range.right = std::max(range.right, model_->GridCol(at));
        range.top = std::min(range.top, model_->GridRow(at));
        range.bottom = std::max(range.bottom, model_->GridRow(at));
    }
    return range;
}

core::TextBlock TextGrid::SelectedCells() const {
    const Range range = SelectedRange();
    core::TextBlock rows;
    for (int r = range.top; r <= range.bottom; ++r) {
        auto& row = rows.emplace_back();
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
    QGuiApplication::clipboard()->setMimeData(mime);
}

// One step, named as a cut, whatever step the clearing opens.
void TextGrid::CutSelection() {
    if (!OnClear) return;
    const EditHistory::Step step(model_->History(), u"вырезание");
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
    return key.matches(QKeySequence::Copy) || (key.matches(QKeySequence::Cut) && OnClear) ||
           (key.matches(QKeySequence::Paste) && OnPaste) ||
           (key.key() == Qt::Key_Delete && key.modifiers() == Qt::NoModifier && OnClear);
}

bool TextGrid::event(QEvent* event) {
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
        OnClear();
    }
    event->accept();
}

void TextGrid::ShowClipboardMenu(QPoint globalPos, int col, int row) {
    QMenu menu(this);
    menu.setFont(font());
    if (OnClear) menu.addAction(QStringLiteral("Вырезать"), this, [this] { CutSelection(); });
    menu.addAction(QStringLiteral("Копировать"), this, [this] { CopySelection(); });
    if (OnPaste) menu.addAction(QStringLiteral("Вставить"), this, [this, col, row] { OnPaste(col, row); });
    menu.exec(globalPos);
}

// A right click selects the cell under it first (the view does that on any
// press); the menu pastes at the current cell.
void TextGrid::contextMenuEvent(QContextMenuEvent* event) {
    ShowClipboardMenu(event->globalPos(), col_, row_);
    event->accept();
}

void TextGrid::PaintCell(QPainter& painter, int col, int row, const QRect& rect, const QColor& background,
                         const QColor& text) const {
    painter.save();
    painter.setFont(font());
    painter.setBackground(background);
    painter.setPen(text);
    DrawCellText(painter, rect, QPoint(rect.left() + 2, rect.top() + 2), ToQString(Cells(col, row)));
    if (OnDrawCell) OnDrawCell(painter, col, row, rect);
    painter.restore();
}

// ---- GridDelegate

namespace {

// Every text entering the cell editor, typed, pasted or dropped, has its line
// breaks turned into blanks, as the property file's writer would write them.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        static_cast<void>(pos);  // one character for one: the cursor stays
        for (QChar& ch : input)
            if (ch == u'\r' || ch == u'\n') ch = u' ';
        return Acceptable;
    }
};

}  // namespace

GridDelegate::GridDelegate(TextGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {
    connect(grid->Model(), &QAbstractItemModel::dataChanged, this, &GridDelegate::CellsChanged);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setMaxLength(std::numeric_limits<int>::max());  // cell texts have no length limit
        line->setValidator(new OneLineValidator(line));
        editor_ = line;
        edited_ = index;
        before_ = index.data(Qt::EditRole).toString();
        auto* self = const_cast<GridDelegate*>(this);
        connect(line, &QLineEdit::textEdited, self, [self, line] { emit self->commitData(line); });
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Writing the same text back would move the cursor to the end while typing.
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && line->text() == index.data(Qt::EditRole).toString()) return;
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    const bool ours = editor == editor_;
    if (ours) editor_.clear();
    QStyledItemDelegate::destroyEditor(editor, index);
    // A changed text in a number column is kept as entered; an unchanged one
    // (a loaded cell only looked at) keeps its bytes.
    if (ours && edited_.isValid()) {
        const QString typed = edited_.data(Qt::EditRole).toString();
        const QString entered = ToQString(grid_->AsEntered(grid_->Model()->GridCol(edited_), ToU16(typed)));
        if (typed != before_ && entered != typed) grid_->Model()->setData(edited_, entered, Qt::EditRole);
    }
    // What was typed in it is one step.
    if (EditHistory* history = grid_->Model()->History()) history->CloseLoose();
}

// A block of several cells on the clipboard goes to the grid's paste at the
// edited cell, not into the editor.
bool GridDelegate::PastesBlock(QEvent* event) const {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->matches(QKeySequence::Paste) || !grid_->OnPaste || !edited_.isValid()) return false;
    const core::TextBlock block = core::ParseTextBlock(ToU16(QGuiApplication::clipboard()->text()));
    return block.size() > 1 || core::TextBlockWidth(block) > 1;
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (key && object == editor_ && PastesBlock(event)) {
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            const CellModel* model = grid_->Model();
            grid_->OnPaste(model->GridCol(edited_), model->GridRow(edited_));
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress && object == editor_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && edited_.isValid()) {
        grid_->Model()->setData(edited_, before_, Qt::EditRole);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::CellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (editor_.isNull() || !edited_.isValid()) return;
    if (edited_.row() < topLeft.row() || edited_.row() > bottomRight.row() || edited_.column() < topLeft.column() ||
        edited_.column() > bottomRight.column())
        return;
    setEditorData(editor_, edited_);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    // The focused cell: the current cell while the grid has the keyboard focus
    // in the active window. It shows the plain colours with a focus mark;
    // every other selected cell shows the highlight.
    const bool focused = index == grid_->currentIndex() && grid_->hasFocus() && grid_->isActiveWindow();
    const bool selected = !focused && (opt.state & QStyle::State_Selected);
    if (!selected) opt.state &= ~QStyle::State_Selected;
    const QColor background = opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);

    QStyle* style = grid_->style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, grid_);
    const CellModel* model = grid_->Model();
    grid_->PaintCell(*painter, model->GridCol(index), model->GridRow(index), opt.rect, background, text);
    if (grid_->MarkOf) {
        const TextGrid::CellMark mark = grid_->MarkOf(model->GridCol(index), model->GridRow(index));
        if (!mark.note.isEmpty()) {
            // A corner triangle, as spreadsheets mark a cell with a comment.
            const int size = std::min(7, std::min(opt.rect.width(), opt.rect.height()) / 2);
            const QPoint corner = opt.rect.topRight();
            const QPolygon triangle({corner, corner - QPoint(size, 0), corner + QPoint(0, size)});
            painter->save();
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark.colour);
            painter->drawPolygon(triangle);
            painter->restore();
        }
    }
    if (focused) {
        QStyleOptionFocusRect mark;
        mark.QStyleOption::operator=(opt);
        mark.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
        mark.backgroundColor = background;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, painter, grid_);
    }
}

// ---- GridHeader

GridHeader::GridHeader(Qt::Orientation orientation, TextGrid* grid) : QHeaderView(orientation, grid), grid_(grid) {}

// On a header cell the menu's paste names that fixed cell, which the owner refuses.
void GridHeader::contextMenuEvent(QContextMenuEvent* event) {
    const int section = logicalIndexAt(event->pos());
    const int col = orientation() == Qt::Horizontal ? std::max(section, 0) + grid_->FixedCols() : 0;
    const int row = orientation() == Qt::Horizontal ? 0 : std::max(section, 0) + grid_->FixedRows();
    grid_->ShowClipboardMenu(event->globalPos(), col, row);
    event->accept();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int col = orientation() == Qt::Horizontal ? logicalIndex + grid_->FixedCols() : 0;
    const int row = orientation() == Qt::Horizontal ? 0 : logicalIndex + grid_->FixedRows();
    grid_->PaintFixedCell(*painter, *this, col, row, rect);
}

// Past the last section the header shows the grid's background, not its own.
void GridHeader::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    const int sections = count();
    const int end = sections == 0 ? 0 : sectionViewportPosition(sections - 1) + sectionSize(sections - 1);
    const QRect area = viewport()->rect();
    const QRect empty = orientation() == Qt::Horizontal ? QRect(QPoint(end, area.top()), area.bottomRight())
                                                        : QRect(QPoint(area.left(), end), area.bottomRight());
    if (empty.isEmpty()) return;
    QPainter painter(viewport());
    painter.fillRect(empty, grid_->BackgroundColour());
}

}  // namespace ui
