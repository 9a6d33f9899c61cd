#include "core/CellStore.h"

#include <algorithm>
#include <climits>
#include <cstdint>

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

// What the allocator adds to each block it hands out, about.
constexpr std::size_t kBlockOverhead = 2 * sizeof(void*);

// Memory a text takes: its object, and its characters when they do not fit
// inside it.
std::size_t TextBytes(const std::u16string& text) {
    static const std::size_t inside = std::u16string().capacity();
    return sizeof(text) + (text.capacity() > inside ? (text.capacity() + 1) * sizeof(char16_t) + kBlockOverhead : 0);
}

// A row held by handle: the row object and its texts, each a block of its own.
std::size_t RowBytes(const std::vector<std::u16string>& row) {
    std::size_t bytes = sizeof(row) + 2 * kBlockOverhead + (row.capacity() - row.size()) * sizeof(std::u16string);
    for (const std::u16string& text : row) bytes += TextBytes(text);
    return bytes;
}

template <class Pairs>
std::size_t PairBytes(const Pairs& texts) {
    std::size_t bytes = texts.capacity() * sizeof(typename Pairs::value_type);
    for (const auto& [row, text] : texts) bytes += TextBytes(text) - sizeof(text);
    return bytes;
}

}  // namespace

// The changes a store tells its journal.
class CellStoreChanges {
public:
    using Row = CellStore::Row;
    using Texts = std::vector<std::pair<int, std::u16string>>;

    // Writes stored texts back as they were, numbering aside.
    static void PutBack(CellStore& store, int col, const Texts& texts) {
        for (const auto& [row, text] : texts) {
            Row* r = store.FindRow(row);
            if (r == nullptr && text.empty()) continue;
            Row& to = store.RowForWrite(row);
            store.FitRow(to, col);
            to[Index(col)] = text;
        }
    }

    static void PutRow(CellStore& store, int row, const std::vector<std::u16string>& texts) {
        for (std::size_t c = 0; c < texts.size(); ++c) store.SetCell(static_cast<int>(c), row, texts[c]);
    }

    class CellWrite final : public StoreChange {
    public:
        CellWrite(int col, int row, std::u16string before, std::u16string after)
            : col_(col), row_(row), before_(std::move(before)), after_(std::move(after)) {}
        void Undo(CellStore& store) override {
            const CellStore::Quiet quiet(store);
            store.SetCell(col_, row_, before_);
        }
        void Redo(CellStore& store) override {
            const CellStore::Quiet quiet(store);
            store.SetCell(col_, row_, after_);
        }
        bool Empty() const override { return before_ == after_; }
        std::size_t Bytes() const override { return sizeof(*this) + TextBytes(before_) + TextBytes(after_); }
        bool Absorb(StoreChange& later) override {
            auto* next = dynamic_cast<CellWrite*>(&later);
            if (next == nullptr || next->col_ != col_ || next->row_ != row_) return false;
            after_ = std::move(next->after_);
            return true;
        }

    private:
        int col_;
        int row_;
        std::u16string before_;
        std::u16string after_;
    };

    class RowCopy final : public StoreChange {
    public:
        RowCopy(int dst, int src, std::vector<std::u16string> before)
            : dst_(dst), src_(src), before_(std::move(before)) {}
        void Undo(CellStore& store) override {
            const CellStore::Quiet quiet(store);
            PutRow(store, dst_, before_);
        }
        void Redo(CellStore& store) override {
            const CellStore::Quiet quiet(store);
            store.CopyRow(dst_, src_);
        }
        std::size_t Bytes() const override { return sizeof(*this) + RowBytes(before_); }

    private:
        int dst_;
        int src_;
        std::vector<std::u16string> before_;
    };

    // A row move keeps only the row it overwrites: the last row moving down,
    // the first moving up. The move back is the opposite move of the others.
    class RowShift final : public StoreChange {
    public:
        RowShift(bool down, int first, int last, std::vector<std::u16string> lost)
            : down_(down), first_(first), last_(last), lost_(std::move(lost)) {}
        void Undo(CellStore& store) override {
            const CellStore::Quiet quiet(store);
            if (down_) {
                store.ShiftRowsUp(first_ + 1, last_);
                PutRow(store, last_, lost_);
            } else {
                store.ShiftRowsDown(first_, last_ - 1);
                PutRow(store, first_, lost_);
            }
        }
        void Redo(CellStore& store) override {
            const CellStore::Quiet quiet(store);
            if (down_) {
                store.ShiftRowsDown(first_, last_);
            } else {
                store.ShiftRowsUp(first_, last_);
            }
        }
        std::size_t Bytes() const override { return sizeof(*this) + RowBytes(lost_); }

    private:
        bool down_;
        int first_;
        int last_;
        std::vector<std::u16string> lost_;
    };

    class Numbers final : public StoreChange {
    public:
        Numbers(int from, int to, std::vector<CellStore::Numbering> numbering, Texts texts)
            : from_(from), to_(to), numbering_(std::move(numbering)), texts_(std::move(texts)) {}
        void Undo(CellStore& store) override {
            store.numbering_ = numbering_;
            PutBack(store, 0, texts_);
        }
        void Redo(CellStore& store) override {
            const CellStore::Quiet quiet(store);
            store.SetRowNumbers(from_, to_);
        }
        std::size_t Bytes() const override {
            return sizeof(*this) + numbering_.capacity() * sizeof(CellStore::Numbering) + PairBytes(texts_);
        }

    private:
        int from_;
        int to_;
        std::vector<CellStore::Numbering> numbering_;
        Texts texts_;
    };

    class ColumnClear final : public StoreChange {
    public:
        ColumnClear(int col, int from, int to, std::vector<CellStore::Numbering> numbering, Texts texts)
            : col_(col), from_(from), to_(to), numbering_(std::move(numbering)), texts_(std::move(texts)) {}
        void Undo(CellStore& store) override {
            if (col_ == 0) store.numbering_ = numbering_;
            PutBack(store, col_, texts_);
        }
        void Redo(CellStore& store) override {
            const CellStore::Quiet quiet(store);
            store.ClearColumn(col_, from_, to_);
        }
        std::size_t Bytes() const override {
            return sizeof(*this) + numbering_.capacity() * sizeof(CellStore::Numbering) + PairBytes(texts_);
        }

    private:
        int col_;
        int from_;
        int to_;
        std::vector<CellStore::Numbering> numbering_;
        Texts texts_;
    };
};

// A rewrite keeps the rows it replaced, by handle, and the numbering from
// before; undo and redo exchange them with the store's.
class CellStore::Rewrite final : public StoreChange {
public:
    // Bit of a row's written mask that says the row was touched; columns use the bits below.
    static constexpr int kTouched = 63;

    explicit Rewrite(int rowCount) : end(rowCount), kept(Index(rowCount), nullptr), written(Index(rowCount), 0) {}
    ~Rewrite() override {
        for (Row* row : kept)
            if (row != Untouched()) delete row;
    }
    Rewrite(const Rewrite&) = delete;
    Rewrite& operator=(const Rewrite&) = delete;

    void Undo(CellStore& store) override { Exchange(store); }
    void Redo(CellStore& store) override { Exchange(store); }
    std::size_t Bytes() const override {
        std::size_t bytes = sizeof(*this) + kept.capacity() * sizeof(Row*) + written.capacity() * sizeof(std::uint64_t);
        for (const Row* row : kept)
            if (row != nullptr && row != Untouched()) bytes += RowBytes(*row);
        return bytes;
    }

    // Marks a row the rewrite did not reach (it stayed in the store).
    static Row* Untouched() {
        static Row none;
        return &none;
    }

    int end;                             // rows 1 .. end - 1 are rewritten
    std::vector<Row*> kept;              // owned; the other state's rows
    std::vector<Numbering> numbering;    // the other state's numbering
    std::vector<std::uint64_t> written;  // while rewriting: columns written, per row

private:
    void Exchange(CellStore& store) {
        for (int r = 1; r < end; ++r)
            if (kept[Index(r)] != Untouched()) std::swap(store.dense_[Index(r)], kept[Index(r)]);
        std::swap(store.numbering_, numbering);
    }
};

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
    if (!Rewritten(row, col) && Teller() != nullptr)
        Tell(std::make_unique<CellStoreChanges::CellWrite>(col, row, Cell(col, row), text));
    if (col == 0) {
        Unnumber(row, row + 1LL);
        // The row's own number is kept as a range, so that renumbering (and
        // undoing it) need not visit the row.
        if (IsOwnNumber(row, text)) AddNumbering({row, row + 1, 0});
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
    if (Teller() != nullptr) Tell(std::make_unique<CellStoreChanges::RowCopy>(dst, src, RowTexts(dst)));
    const Quiet quiet(*this);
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
    if (Teller() != nullptr) Tell(std::make_unique<CellStoreChanges::RowShift>(true, first, last, RowTexts(last)));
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
        MoveNumbering(first + 1, last + 1, first, last, +1);
        CopyStored(first, first + 1);
        return;
    }
    for (int k = last; k > first; --k) CopyRow(k, k - 1);
}

void CellStore::ShiftRowsUp(int first, int last) {
    if (first >= last) return;
    CheckIndex(first);
    if (Teller() != nullptr) Tell(std::make_unique<CellStoreChanges::RowShift>(false, first, last, RowTexts(first)));
    const Quiet quiet(*this);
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
        Tell(std::make_unique<CellStoreChanges::ColumnClear>(col, fromRow, toRow, numbering_, std::move(texts)));
    }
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
    if (Teller() != nullptr) {
        // Rows already numbered come back with the ranges; of the others only
        // the texts other than the row's own number need keeping (a read of a
        // renumbered row writes its own number into it).
        std::vector<std::pair<int, std::u16string>> texts;
        for (int r = fromRow; r < toRow; ++r) {
            if (const Numbering* n = NumberingAt(r)) {
                r = n->end - 1;
                continue;
            }
            const Row* row = FindRow(r);
            const std::u16string& text = row != nullptr && !row->empty() ? (*row)[0] : kEmptyText;
            if (!IsOwnNumber(r, text)) texts.emplace_back(r, text);
        }
        Tell(std::make_unique<CellStoreChanges::Numbers>(fromRow, toRow, numbering_, std::move(texts)));
    }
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
    if (std::none_of(numbering_.begin(), numbering_.end(),
                     [&](const Numbering& n) { return n.end > begin && n.begin < end; }))
        return;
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

std::size_t CellStore::MemoryBytes() const {
    // A map node holds its key and handle beside the tree's links.
    constexpr std::size_t kNode = 4 * sizeof(void*) + sizeof(int) + sizeof(void*);
    std::size_t bytes = sizeof(*this) + dense_.capacity() * sizeof(Row*) + numbering_.capacity() * sizeof(Numbering);
    for (const Row* row : dense_)
        if (row != nullptr) bytes += RowBytes(*row);
    for (const auto& [index, row] : sparse_) bytes += kNode + RowBytes(*row);
    return bytes;
}

std::size_t CellStore::StoredRowCount() const {
    const auto dense = std::count_if(dense_.begin(), dense_.end(), [](const auto& row) { return row != nullptr; });
    return static_cast<std::size_t>(dense) + sparse_.size();
}

bool CellStore::IsOwnNumber(int row, const std::u16string& text) const {
    // Row INT_MAX is never numbered: its range would end past the int range.
    if (row == INT_MAX || text.empty() || text.size() > 10) return false;
    char16_t digits[10];
    std::size_t count = 0;
    for (unsigned v = static_cast<unsigned>(row); count == 0 || v != 0; v /= 10)
        digits[count++] = static_cast<char16_t>(u'0' + v % 10);
    if (text.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (text[i] != digits[count - 1 - i]) return false;
    return true;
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
