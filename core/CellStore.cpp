#include "core/CellStore.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/CellStoreJournal.h"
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
        tags_ = std::move(other.tags_);
        tagColumns_ = other.tagColumns_;
        lastTag_ = other.lastTag_;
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

const std::u16string& CellStore::InTable(int col, int row) const {
    CheckCell(col, row);
    if (col >= colCount_ || row >= rowCount_) return kEmptyText;
    return Cell(col, row);
}

const std::u16string& CellStore::Cell(int col, int row) const {
    CheckCell(col, row);
    if (col == 0) {
        if (const RowNumbering::Range* n = numbering_.At(row)) {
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
    if (!Rewritten(row, col) && Teller() != nullptr) Tell(CellStoreChanges::CellWrite(col, row, Cell(col, row), text));
    EndTag(col, row);
    if (col == 0) {
        numbering_.Remove(row, row + 1LL);
        // The row's own number is kept as a range, so that renumbering (and
        // undoing it) need not visit the row.
        if (RowNumbering::IsOwnNumber(row, text)) numbering_.Add({row, row + 1, 0});
    }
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
    if (Teller() != nullptr) Tell(CellStoreChanges::RowCopy(dst, src, RowTexts(dst)));
    if (quiet_ == 0 && tags_.count(dst) != 0) {
        std::map<int, std::uint64_t> tags = tags_;
        tags.erase(dst);
        ChangeTags(std::move(tags));
    }
    const Quiet quiet(*this);
    // Row dst's number becomes whatever row src reads in column 0.
    if (numbering_.At(src) != nullptr) Cell(0, src);
    numbering_.Remove(dst, dst + 1LL);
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
    if (Teller() != nullptr) Tell(CellStoreChanges::RowShift(true, first, last, RowTexts(last)));
    if (quiet_ == 0 && !tags_.empty()) {
        // Tags of rows first + 1 .. last - 1 move down; row first keeps its
        // own, its copy gets none, and the tag of the row overwritten ends.
        std::map<int, std::uint64_t> tags;
        for (const auto& [row, tag] : tags_) {
            if (row == last) continue;
            tags.emplace(row > first && row < last ? row + 1 : row, tag);
        }
        ChangeTags(std::move(tags));
    }
    const Quiet quiet(*this);
    if (CanMoveHandles() && Index(last) < dense_.size()) {
        // Rows first .. last - 1 move down one place by handle; the old last
        // row comes round to first and becomes a copy of the row after it,
        // which is exactly what the copy loop leaves in row first.
        const auto begin = dense_.begin() + first;
        const auto end = dense_.begin() + last + 1;
        std::rotate(begin, end - 1, end);
        // Numbers move with their rows; rows through first keep theirs, and
        // row first + 1 (the copy) reads the number row first had.
        numbering_.Move(first + 1, last + 1, first, last, +1);
        CopyStored(first, first + 1);
        return;
    }
    for (int k = last; k > first; --k) CopyRow(k, k - 1);
}

void CellStore::ShiftRowsUp(int first, int last) {
    if (first >= last) return;
    CheckIndex(first);
    if (Teller() != nullptr) Tell(CellStoreChanges::RowShift(false, first, last, RowTexts(first)));
    if (quiet_ == 0 && !tags_.empty()) {
        // Tags of rows first + 1 .. last move up; that of row first ends.
        std::map<int, std::uint64_t> tags;
        for (const auto& [row, tag] : tags_) {
            if (row == first) continue;
            tags.emplace(row > first && row <= last ? row - 1 : row, tag);
        }
        ChangeTags(std::move(tags));
    }
    const Quiet quiet(*this);
    if (CanMoveHandles() && Index(last) < dense_.size()) {
        // Rows first + 1 .. last move up one place by handle; the old first
        // row comes round to last and becomes a copy of the row before it,
        // which the copy loop leaves unchanged in row last.
        const auto begin = dense_.begin() + first;
        const auto end = dense_.begin() + last + 1;
        std::rotate(begin, begin + 1, end);
        // Numbers move up with their rows; row last keeps the number it had.
        numbering_.Move(first, last, first + 1, last + 1, -1);
        CopyStored(last, last - 1);
        return;
    }
    for (int i = first; i < last; ++i) CopyRow(i, i + 1);
}

void CellStore::ClearColumn(int col, int fromRow, int toRow) {
    CheckIndex(fromRow);
    CheckIndex(col);
    if (fromRow >= toRow) return;
    if (rewrite_ != nullptr) {
        const int end = std::min(toRow, rewrite_->end);
        for (int r = std::max(fromRow, 1); r < end; ++r) Rewritten(r, col);
    }
    if (Teller() != nullptr) {
        // Rows of a rewrite were handed over whole; only the others need their texts kept.
        const int skipFrom = rewrite_ != nullptr ? 1 : 0;
        const int skipTo = rewrite_ != nullptr ? rewrite_->end : 0;
        std::vector<std::pair<int, std::u16string>> texts;
        const std::size_t c = Index(col);
        const auto keep = [&](int r, const Row* row) {
            if (row != nullptr && c < row->size() && !(*row)[c].empty() && (r < skipFrom || r >= skipTo))
                texts.emplace_back(r, (*row)[c]);
        };
        const std::size_t denseEnd = std::min(dense_.size(), Index(toRow));
        for (std::size_t r = Index(fromRow); r < denseEnd; ++r) keep(static_cast<int>(r), dense_[r]);
        for (auto it = sparse_.lower_bound(fromRow); it != sparse_.end() && it->first < toRow; ++it)
            keep(it->first, it->second.get());
        Tell(CellStoreChanges::ColumnClear(col, fromRow, toRow, numbering_, std::move(texts)));
    }
    if (quiet_ == 0 && IsTagColumn(col)) {
        std::map<int, std::uint64_t> tags = tags_;
        tags.erase(tags.lower_bound(fromRow), tags.lower_bound(toRow));
        if (tags.size() != tags_.size()) ChangeTags(std::move(tags));
    }
    if (col == 0) numbering_.Remove(fromRow, toRow);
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
    if (Teller() != nullptr) {
        // Rows already numbered come back with the ranges; of the others only
        // the texts other than the row's own number need keeping (a read of a
        // renumbered row writes its own number into it).
        std::vector<std::pair<int, std::u16string>> texts;
        for (int r = fromRow; r < toRow; ++r) {
            if (const RowNumbering::Range* n = numbering_.At(r)) {
                r = n->end - 1;
                continue;
            }
            const Row* row = FindRow(r);
            const std::u16string& text = row != nullptr && !row->empty() ? (*row)[0] : kEmptyText;
            if (!RowNumbering::IsOwnNumber(r, text)) texts.emplace_back(r, text);
        }
        Tell(CellStoreChanges::Numbers(fromRow, toRow, numbering_, std::move(texts)));
    }
    numbering_.Remove(fromRow, toRow);
    numbering_.Add({fromRow, toRow, 0});
}

std::size_t CellStore::MemoryBytes() const {
    // A map node holds its key and handle beside the tree's links.
    constexpr std::size_t kNode = 4 * sizeof(void*) + sizeof(int) + sizeof(void*);
    std::size_t bytes = sizeof(*this) + dense_.capacity() * sizeof(Row*) + numbering_.Bytes();
    for (const Row* row : dense_)
        if (row != nullptr) bytes += RowBytes(*row);
    for (const auto& [index, row] : sparse_) bytes += kNode + RowBytes(*row);
    return bytes;
}

std::size_t CellStore::StoredRowCount() const {
    const auto dense = std::count_if(dense_.begin(), dense_.end(), [](const auto& row) { return row != nullptr; });
    return static_cast<std::size_t>(dense) + sparse_.size();
}

std::vector<std::u16string> CellStore::RowTexts(int row) const {
    std::vector<std::u16string> texts;
    texts.reserve(Index(colCount_));
    for (int c = 0; c < colCount_; ++c) texts.push_back(Cell(c, row));
    return texts;
}

void CellStore::Tell(std::unique_ptr<StoreChange> change) const { journal_->Record(std::move(change)); }

void CellStore::RestoreCounts(int colCount, int rowCount, int fixedCols, int fixedRows) {
    colCount_ = std::max(colCount, 1);
    rowCount_ = std::max(rowCount, 1);
    fixedCols_ = std::clamp(fixedCols, 0, colCount_ - 1);
    fixedRows_ = std::clamp(fixedRows, 0, rowCount_ - 1);
    GrowDense(Index(rowCount_));
}

// ---- Row tags

std::uint64_t CellStore::TagRow(int row) {
    CheckIndex(row);
    const std::uint64_t tag = ++lastTag_;
    SetRowTag(row, tag);
    return tag;
}

void CellStore::SetRowTag(int row, std::uint64_t tag) {
    CheckIndex(row);
    const auto it = tags_.find(row);
    if (it == tags_.end() ? tag == 0 : it->second == tag) return;
    std::map<int, std::uint64_t> tags = tags_;
    if (tag == 0) {
        tags.erase(row);
    } else {
        tags[row] = tag;
    }
    ChangeTags(std::move(tags));
}

std::uint64_t CellStore::RowTag(int row) const {
    const auto it = tags_.find(row);
    return it == tags_.end() ? 0 : it->second;
}

void CellStore::EndTag(int col, int row) {
    if (quiet_ != 0 || tags_.empty() || !IsTagColumn(col) || tags_.count(row) == 0) return;
    std::map<int, std::uint64_t> tags = tags_;
    tags.erase(row);
    ChangeTags(std::move(tags));
}

void CellStore::ChangeTags(std::map<int, std::uint64_t> tags) {
    // Tags are few (the rows a command marked): the change keeps both maps whole.
    if (Teller() != nullptr) Tell(CellStoreChanges::Tags(tags_, tags));
    tags_ = std::move(tags);
}

// ---- Rewrite

void CellStore::BeginRewrite() {
    if (rewrite_ != nullptr || Teller() == nullptr || colCount_ >= Rewrite::kTouched) return;
    auto change = std::make_unique<Rewrite>(rowCount_);
    for (int r = 1; r < rowCount_; ++r) std::swap(change->kept[Index(r)], dense_[Index(r)]);
    change->numbering = numbering_;
    rewrite_ = change.get();
    Tell(std::move(change));
}

bool CellStore::Rewritten(int row, int col) {
    if (rewrite_ == nullptr || row < 1 || row >= rewrite_->end) return false;
    std::uint64_t& bits = rewrite_->written[Index(row)];
    if (bits == 0) {
        bits = std::uint64_t{1} << Rewrite::kTouched;
        // Texts beyond the visible columns are not rewritten: the new row keeps them.
        const Row* old = rewrite_->kept[Index(row)];
        if (old != nullptr && old->size() > Index(colCount_)) {
            Row& now = RowForWrite(row);
            if (now.size() < old->size()) now.resize(old->size());
            for (std::size_t c = Index(colCount_); c < old->size(); ++c) now[c] = (*old)[c];
        }
    }
    if (col < colCount_) bits |= std::uint64_t{1} << col;
    return true;
}

void CellStore::EndRewrite() {
    if (rewrite_ == nullptr) return;
    Rewrite& w = *rewrite_;
    rewrite_ = nullptr;
    const std::uint64_t all = (std::uint64_t{1} << Rewrite::kTouched) | ((std::uint64_t{1} << colCount_) - 1);
    for (int r = 1; r < w.end; ++r) {
        const std::size_t at = Index(r);
        const std::uint64_t bits = w.written[at];
        if (bits == 0) {
            // Not written at all (the load stopped): the old row comes back whole.
            delete dense_[at];
            dense_[at] = w.kept[at];
            w.kept[at] = Rewrite::Untouched();
            continue;
        }
        const Row* old = w.kept[at];
        if (bits == all || old == nullptr) continue;
        // Written in part: the cells not written read as before.
        for (int c = 0; c < colCount_ && Index(c) < old->size(); ++c) {
            if ((bits >> c) & 1U || (*old)[Index(c)].empty()) continue;
            Row& now = RowForWrite(r);
            FitRow(now, c);
            now[Index(c)] = (*old)[Index(c)];
        }
    }
    std::vector<std::uint64_t>().swap(w.written);
}

}  // namespace core
