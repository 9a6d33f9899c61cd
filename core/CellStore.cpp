#include "core/CellStore.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/NumberText.h"

namespace core {

namespace {

const std::u16string kEmptyText;

void CheckIndex(int index) {
    if (index < 0) throw EListError(index);
}

// The row index is checked first: a cell is reached through its row.
void CheckCell(int col, int row) {
    CheckIndex(row);
    CheckIndex(col);
}

std::size_t Index(int nonNegative) { return static_cast<std::size_t>(nonNegative); }

bool IsBlank(const std::vector<std::u16string>& row) {
    return std::all_of(row.begin(), row.end(), [](const std::u16string& t) { return t.empty(); });
}

}  // namespace

CellStore::CellStore(int colCount, int rowCount, int fixedCols, int fixedRows)
    : colCount_(1), rowCount_(1), fixedCols_(fixedCols), fixedRows_(fixedRows) {
    SetColCount(colCount);
    SetRowCount(rowCount);
}

CellStore::~CellStore() {
    for (Row* row : dense_) delete row;
}

CellStore& CellStore::operator=(CellStore&& other) noexcept {
    if (this != &other) {
        for (Row* row : dense_) delete row;
        dense_ = std::move(other.dense_);
        other.dense_.clear();
        colCount_ = other.colCount_;
        rowCount_ = other.rowCount_;
        fixedCols_ = other.fixedCols_;
        fixedRows_ = other.fixedRows_;
        widestCol_ = other.widestCol_;
        sparse_ = std::move(other.sparse_);
        numbering_ = std::move(other.numbering_);
    }
    return *this;
}

void CellStore::SetColCount(int count) {
    count = std::max(count, 1);
    if (count <= fixedCols_) fixedCols_ = count - 1;
    colCount_ = count;
}

void CellStore::SetRowCount(int count) {
    count = std::max(count, 1);
    if (count <= fixedRows_) fixedRows_ = count - 1;
    rowCount_ = count;
    GrowDense(Index(count));
}

void CellStore::GrowDense(std::size_t size) const {
    if (size <= dense_.size()) return;
    dense_.resize(size);
    // Sparse rows that now fall under the dense size move in by handle.
    while (!sparse_.empty() && Index(sparse_.begin()->first) < size) {
        auto node = sparse_.begin();
        dense_[Index(node->first)] = node->second.release();
        sparse_.erase(node);
    }
}

CellStore::Row* CellStore::FindRow(int row) const {
    const std::size_t r = Index(row);
    if (r < dense_.size()) return dense_[r];
    const auto it = sparse_.find(row);
    return it == sparse_.end() ? nullptr : it->second.get();
}

CellStore::Row& CellStore::RowForWrite(int row) const {
    const std::size_t r = Index(row);
    // A write just past the dense rows extends them (amortised); one further
    // out goes to the sparse rows, so a far row costs memory for itself only.
    if (r == dense_.size()) GrowDense(r + 1);
    if (r < dense_.size()) {
        Row*& slot = dense_[r];
        if (slot == nullptr) slot = new Row(Index(colCount_));
        return *slot;
    }
    std::unique_ptr<Row>& slot = sparse_[row];
    if (!slot) slot = std::make_unique<Row>(Index(colCount_));
    return *slot;
}

void CellStore::FitRow(Row& r, int col) const {
    const std::size_t c = Index(col);
    if (c >= r.size()) r.resize(std::max(c + 1, Index(colCount_)));
}

const std::u16string& CellStore::Cell(int col, int row) const {
    CheckCell(col, row);
    if (col == 0) {
        if (const Numbering* n = NumberingAt(row)) {
            // The number is made into the row's own text on first read, so the
            // reference stays valid like that of any stored text.
            Row& stored = RowForWrite(row);
            FitRow(stored, 0);
            std::u16string text = IntToStr(static_cast<std::int32_t>(row + n->offset));
            if (stored[0] != text) stored[0] = std::move(text);
            return stored[0];
        }
    }
    const Row* r = FindRow(row);
    if (r == nullptr || Index(col) >= r->size()) return kEmptyText;
    return (*r)[Index(col)];
}

void CellStore::SetCell(int col, int row, std::u16string text) {
    CheckCell(col, row);
    if (col == 0) Unnumber(row, row + 1LL);
    if (text.empty()) {
        Row* r = FindRow(row);
        if (r == nullptr || Index(col) >= r->size()) return;
        (*r)[Index(col)] = std::u16string();
        // A far row that no longer holds anything gives its memory back.
        if (Index(row) >= dense_.size() && IsBlank(*r)) sparse_.erase(row);
        return;
    }
    Row& r = RowForWrite(row);
    FitRow(r, col);
    r[Index(col)] = std::move(text);
    widestCol_ = std::max(widestCol_, col);
}

void CellStore::CopyRow(int dst, int src) {
    CheckIndex(src);
    CheckIndex(dst);
    if (dst == src) return;
    // Row dst's number becomes whatever row src reads in column 0.
    if (NumberingAt(src) != nullptr) Cell(0, src);
    Unnumber(dst, dst + 1LL);
    CopyStored(dst, src);
}

void CellStore::CopyStored(int dst, int src) {
    // Both rows are reached by handle, so growing the row containers for dst
    // leaves the source row where it is.
    const Row* from = FindRow(src);
    Row* to = FindRow(dst);
    if (to == nullptr) {
        if (from == nullptr) return;
        to = &RowForWrite(dst);
    }
    const std::size_t copied = Index(colCount_);
    if (to->size() < copied) to->resize(copied);
    for (std::size_t c = 0; c < copied; ++c) {
        if (from != nullptr && c < from->size()) {
            (*to)[c] = (*from)[c];
        } else {
            (*to)[c].clear();
        }
    }
}

void CellStore::ShiftRowsDown(int first, int last) {
    if (first >= last) return;
    CheckIndex(first);
    if (CanMoveHandles() && Index(last) < dense_.size()) {
        // Rows first .. last - 1 move down one place by handle; the old last
        // row comes round to first and becomes a copy of the row after it,
        // which is exactly what the copy loop leaves in row first.
        const auto begin = dense_.begin() + first;
        const auto end = dense_.begin() + last + 1;
        std::rotate(begin, end - 1, end);
        // Numbers move with their rows; rows through first keep theirs, and
        // row first + 1 (the copy) reads the number row first had.
        MoveNumbering(first + 1, last + 1, first, last, +1);
        CopyStored(first, first + 1);
        return;
    }
    for (int k = last; k > first; --k) CopyRow(k, k - 1);
}

void CellStore::ShiftRowsUp(int first, int last) {
    if (first >= last) return;
    CheckIndex(first);
    if (CanMoveHandles() && Index(last) < dense_.size()) {
        // Rows first + 1 .. last move up one place by handle; the old first
        // row comes round to last and becomes a copy of the row before it,
        // which the copy loop leaves unchanged in row last.
        const auto begin = dense_.begin() + first;
        const auto end = dense_.begin() + last + 1;
        std::rotate(begin, begin + 1, end);
        // Numbers move up with their rows; row last keeps the number it had.
        MoveNumbering(first, last, first + 1, last + 1, -1);
        CopyStored(last, last - 1);
        return;
    }
    for (int i = first; i < last; ++i) CopyRow(i, i + 1);
}

void CellStore::ClearColumn(int col, int fromRow, int toRow) {
    CheckIndex(fromRow);
    CheckIndex(col);
    if (fromRow >= toRow) return;
    if (col == 0) Unnumber(fromRow, toRow);
    const std::size_t c = Index(col);
    const std::size_t denseEnd = std::min(dense_.size(), Index(toRow));
    for (std::size_t r = Index(fromRow); r < denseEnd; ++r) {
        Row* row = dense_[r];
        if (row != nullptr && c < row->size()) (*row)[c] = std::u16string();
    }
    // Only the far rows that exist are visited.
    for (auto it = sparse_.lower_bound(fromRow); it != sparse_.end() && it->first < toRow;) {
        Row& row = *it->second;
        if (c < row.size()) row[c] = std::u16string();
        it = IsBlank(row) ? sparse_.erase(it) : std::next(it);
    }
}

void CellStore::SetRowNumbers(int fromRow, int toRow) {
    CheckIndex(fromRow);
    if (fromRow >= toRow) return;
    Unnumber(fromRow, toRow);
    AddNumbering({fromRow, toRow, 0});
}

const CellStore::Numbering* CellStore::NumberingAt(int row) const {
    for (const Numbering& n : numbering_)
        if (row >= n.begin && row < n.end) return &n;
    return nullptr;
}

void CellStore::Unnumber(int begin, long long end) {
    // Every caller writes column 0 of these rows right after, so what they
    // store there (possibly an outdated number) never shows.
    std::vector<Numbering> rest;
    for (const Numbering& n : numbering_) {
        if (n.end <= begin || n.begin >= end) {
            rest.push_back(n);
            continue;
        }
        if (n.begin < begin) rest.push_back({n.begin, begin, n.offset});
        if (n.end > end) rest.push_back({static_cast<int>(end), n.end, n.offset});
    }
    numbering_ = std::move(rest);
}

void CellStore::MoveNumbering(int keepBelow, int keepFrom, int moveBegin, int moveEnd, int delta) {
    std::vector<Numbering> kept;
    std::vector<Numbering> moved;
    for (const Numbering& n : numbering_) {
        const Numbering low{n.begin, std::min(n.end, keepBelow), n.offset};
        const Numbering high{std::max(n.begin, keepFrom), n.end, n.offset};
        const Numbering part{std::max(n.begin, moveBegin), std::min(n.end, moveEnd), n.offset};
        if (low.begin < low.end) kept.push_back(low);
        if (high.begin < high.end) kept.push_back(high);
        // A row moved by delta reads the same text: its offset changes by -delta.
        if (part.begin < part.end) moved.push_back({part.begin + delta, part.end + delta, part.offset - delta});
    }
    numbering_ = std::move(kept);
    for (const Numbering& n : moved) AddNumbering(n);
}

void CellStore::AddNumbering(Numbering added) {
    // The caller has made room: added overlaps no range. Keep them sorted and
    // join neighbours that read the same way.
    auto at = std::lower_bound(numbering_.begin(), numbering_.end(), added,
                               [](const Numbering& a, const Numbering& b) { return a.begin < b.begin; });
    at = numbering_.insert(at, added);
    if (at + 1 != numbering_.end() && at->end == (at + 1)->begin && at->offset == (at + 1)->offset) {
        at->end = (at + 1)->end;
        numbering_.erase(at + 1);
    }
    if (at != numbering_.begin() && (at - 1)->end == at->begin && (at - 1)->offset == at->offset) {
        (at - 1)->end = at->end;
        numbering_.erase(at);
    }
}

std::size_t CellStore::StoredRowCount() const {
    const auto dense = std::count_if(dense_.begin(), dense_.end(), [](const auto& row) { return row != nullptr; });
    return static_cast<std::size_t>(dense) + sparse_.size();
}

}  // namespace core
