/*
 * Implements the table model over a core::CellStore. Reads map a model index to grid coordinates
 * by adding the fixed column and row counts, and writes go to the store and then emit the matching
 * change signal. While a history is set, the store passes each change to a Journal, which wraps it
 * in a StoreStep and records it in the EditHistory; undo and redo run that step through Replay.
 * Batches nest through batchDepth_: inside one, SetCell emits nothing, and only the outermost
 * EndBatch ends a rewrite and refreshes the whole view.
 */
#include "ui/CellModel.h"

#include "bridge/QtText.h"
#include "ui/TextGrid.h"
#include "ui/EditHistory.h"

namespace ui {

namespace {

// A change of the store, undone and redone on the store and then shown.
class StoreStep final : public Change {
public:
    StoreStep(CellModel& model, std::unique_ptr<core::StoreChange> change)
        : model_(model), change_(std::move(change)) {}
    void Undo() override {
        // The store change runs inside Replay, so the view gets one refresh after it rather than a
        // signal per cell.
        model_.Replay([&](core::CellStore& store) { change_->Undo(store); });
    }
    void Redo() override {
        model_.Replay([&](core::CellStore& store) { change_->Redo(store); });
    }
    bool Empty() const override { return change_->Empty(); }
    // Two steps merge only when the later one is also a StoreStep of the same model and the store
    // change agrees to absorb it; otherwise they stay separate.
    bool Absorb(Change& later) override {
        auto* next = dynamic_cast<StoreStep*>(&later);
        return next != nullptr && &next->model_ == &model_ && change_->Absorb(*next->change_);
    }
    // The size is the step itself plus what the store change reports for its own data.
    std::size_t Bytes() const override { return sizeof(*this) + change_->Bytes(); }
    ReplayGroup* Group() const override { return &model_; }

private:
    CellModel& model_;
    std::unique_ptr<core::StoreChange> change_;
};

}  // namespace

// The store calls Record for each change while this journal is attached; SetHistory attaches it
// only with a non-null history_, which Record relies on.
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

// journal_ is destroyed before store_, so the store is detached first and never holds a pointer to
// a freed journal.
CellModel::~CellModel() { store_.SetJournal(nullptr); }

void CellModel::SetHistory(EditHistory* history) {
    history_ = history;
    // The journal is made once, on the first non-null history, and then kept; a null history only
    // detaches it, so store changes stop being recorded.
    if (history_ != nullptr && !journal_) journal_ = std::make_unique<Journal>(*this);
    store_.SetJournal(history_ != nullptr ? journal_.get() : nullptr);
}

void CellModel::RewriteRows() {
    // The matching EndRewrite comes in the outermost EndBatch, so the old texts are kept by handle
    // until then.
    if (batchDepth_ > 0 && history_ != nullptr && history_->Recording()) store_.BeginRewrite();
}

void CellModel::Replay(const std::function<void(core::CellStore&)>& work) {
    BeginBatch();
    // The guard calls EndBatch even if work throws, so batchDepth_ cannot stay raised and the view
    // still gets its refresh.
    struct End {
        CellModel& model;
        ~End() { model.EndBatch(); }
    } end{*this};
    work(store_);
}

void CellModel::RestoreCounts(int colCount, int rowCount, int fixedCols, int fixedRows) {
    // With unchanged fixed counts and both counts above them, every existing index keeps its
    // meaning, so the change is reported as inserts or removals at the end; otherwise, for example
    // one fixed row becoming none, every index shifts and the model is reset.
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
    // Example: 5 store rows with 1 fixed row give 4 model rows, and model row 0 is grid row 1.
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
    // A horizontal header reads grid row 0 and a vertical one reads grid column 0; e.g. with one
    // fixed column, horizontal section 0 shows cell (1, 0).
    if (role != Qt::DisplayRole || section < 0) return QVariant();
    if (orientation == Qt::Horizontal) {
        if (store_.FixedRows() == 0 || section >= columnCount()) return QVariant();
        return ToQString(store_.Cell(section + store_.FixedCols(), 0));
    }
    if (store_.FixedCols() == 0 || section >= rowCount()) return QVariant();
    return ToQString(store_.Cell(0, section + store_.FixedRows()));
}

QModelIndex CellModel::IndexOf(int col, int row) const {
    // A fixed cell gives a negative model row or column, for which index() returns an invalid
    // index.
    return index(row - store_.FixedRows(), col - store_.FixedCols());
}

void CellModel::SetCell(int col, int row, std::u16string text) {
    store_.SetCell(col, row, std::move(text));
    // Inside a batch the signals wait for RefreshAll at the outermost EndBatch.
    if (batchDepth_ > 0) return;
    // Example: with one fixed column, cell (3, 0) updates horizontal section 2; the corner cell
    // and cells outside the counts emit nothing.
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
    // Inner EndBatch calls only count down.
    if (--batchDepth_ > 0) return;
    store_.EndRewrite();
    RefreshAll();
}

void CellModel::RefreshAll() {
    const int rows = rowCount();
    const int cols = columnCount();
    // With no data rows or columns, index(0, 0) would be invalid, so nothing is emitted.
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
        // Example: 1 fixed row, old count 5, new count 8 inserts model rows 4 to 6; new count 3
        // would remove model rows 2 to 3.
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
    // Same rule as SetRowCount, applied to columns.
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

}  // namespace ui
