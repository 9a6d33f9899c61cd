/*
 * Implements the changes the store tells its journal, and the byte estimates they report. Most
 * changes keep only what their action destroys. On redo they run the action again, and on undo
 * they write back what they kept, inside a Quiet guard so the store records nothing new.
 * NumbersChange and ColumnClearChange undo by setting the store's numbering and texts directly,
 * and TagsChange swaps whole tag maps. The Rewrite keeps the replaced row handles and numbering,
 * and each undo or redo swaps them with the store's. Byte figures add object sizes, heap
 * capacities and a fixed per-block allocator overhead.
 */
#include "core/CellStoreJournal.h"

namespace core {

namespace {

std::size_t Index(int nonNegative) { return static_cast<std::size_t>(nonNegative); }

// What the allocator adds to each block it hands out, about.
constexpr std::size_t kBlockOverhead = 2 * sizeof(void*);

// The pair array's capacity already counts each text object once, so each text adds only what
// TextBytes counts beyond sizeof(text), which is its heap block if it has one.
std::size_t PairBytes(const CellStoreChanges::Texts& texts) {
    std::size_t bytes = texts.capacity() * sizeof(CellStoreChanges::Texts::value_type);
    for (const auto& [row, text] : texts) bytes += TextBytes(text) - sizeof(text);
    return bytes;
}

}  // namespace

// inside is the capacity of an empty string, the most it holds without a heap block. With 8-byte
// pointers, a text of capacity 20 above that limit costs sizeof(text) + 21 * 2 + 16 bytes: the +1
// is the terminator and the 16 is kBlockOverhead.
std::size_t TextBytes(const std::u16string& text) {
    static const std::size_t inside = std::u16string().capacity();
    return sizeof(text) + (text.capacity() > inside ? (text.capacity() + 1) * sizeof(char16_t) + kBlockOverhead : 0);
}

std::size_t RowBytes(const std::vector<std::u16string>& row) {
    // Two blocks of overhead: one for the row object held by handle, one for its text array.
    // Unused slots are counted here; used slots are counted through TextBytes, which includes each
    // text object.
    std::size_t bytes = sizeof(row) + 2 * kBlockOverhead + (row.capacity() - row.size()) * sizeof(std::u16string);
    for (const std::u16string& text : row) bytes += TextBytes(text);
    return bytes;
}

// Writes straight into row storage, not through SetCell. No journal entry, no tag end and no
// numbering change comes from it. An empty text for a row without storage is skipped, so undoing a
// clear allocates nothing for rows that held nothing.
void CellStoreChanges::PutBack(CellStore& store, int col, const Texts& texts) {
    for (const auto& [row, text] : texts) {
        CellStore::Row* r = store.FindRow(row);
        // A row that has no storage already reads every cell as empty, so writing an empty text
        // there would only allocate storage.
        if (r == nullptr && text.empty()) continue;
        CellStore::Row& to = store.RowForWrite(row);
        store.FitRow(to, col);
        to[Index(col)] = text;
    }
}

// Goes through SetCell for every column of the saved row, empty texts included, so cells that read
// empty before are cleared again. Callers hold a Quiet guard so these writes are not journaled.
void CellStoreChanges::PutRow(CellStore& store, int row, const std::vector<std::u16string>& texts) {
    for (std::size_t c = 0; c < texts.size(); ++c) store.SetCell(static_cast<int>(c), row, texts[c]);
}

class CellStoreChanges::CellWriteChange final : public StoreChange {
public:
    CellWriteChange(int col, int row, std::u16string before, std::u16string after)
        : col_(col), row_(row), before_(std::move(before)), after_(std::move(after)) {}
    void Undo(CellStore& store) override {
        const CellStore::Quiet quiet(store);
        store.SetCell(col_, row_, before_);
    }
    void Redo(CellStore& store) override {
        const CellStore::Quiet quiet(store);
        store.SetCell(col_, row_, after_);
    }
    // before_ == after_ means undo would change no text, for example a cell rewritten with the
    // text it already held.
    bool Empty() const override { return before_ == after_; }
    std::size_t Bytes() const override { return sizeof(*this) + TextBytes(before_) + TextBytes(after_); }
    // Only a later write to the same cell is taken in. This change keeps its own before_ and takes
    // the later after_. For example, writing "a" over "" and then "ab" over "a" becomes one change
    // from "" to "ab".
    bool Absorb(StoreChange& later) override {
        auto* next = dynamic_cast<CellWriteChange*>(&later);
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

class CellStoreChanges::RowCopyChange final : public StoreChange {
public:
    RowCopyChange(int dst, int src, std::vector<std::u16string> before)
        : dst_(dst), src_(src), before_(std::move(before)) {}
    // before_ holds columns 0 .. ColCount - 1 as they read before the copy. Columns beyond those
    // were left alone by the copy, so they need no undo.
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

// The move back is the opposite move of the other rows, then the lost row.
class CellStoreChanges::RowShiftChange final : public StoreChange {
public:
    RowShiftChange(bool down, int first, int last, std::vector<std::u16string> lost)
        : down_(down), first_(first), last_(last), lost_(std::move(lost)) {}
    // Undoing a down shift with first 2 and last 5: the redo left old rows 2, 3, 4 in rows 3, 4,
    // 5, with row 2 unchanged. ShiftRowsUp(3, 5) restores rows 3 and 4, and PutRow brings back old
    // row 5.
    void Undo(CellStore& store) override {
        const CellStore::Quiet quiet(store);
        if (down_) {
            store.ShiftRowsUp(first_ + 1, last_);
            PutRow(store, last_, lost_);
        } else {
            // Undoing an up shift with first 2 and last 5: rows 2, 3, 4 hold old rows 3, 4, 5.
            // ShiftRowsDown(2, 4) restores rows 3 and 4, and PutRow brings back old row 2.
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

class CellStoreChanges::NumbersChange final : public StoreChange {
public:
    NumbersChange(int from, int to, RowNumbering numbering, Texts texts)
        : from_(from), to_(to), numbering_(std::move(numbering)), texts_(std::move(texts)) {}
    void Undo(CellStore& store) override {
        // The ranges come back first, then the texts that lay outside them are written over their
        // rows through PutBack.
        store.numbering_ = numbering_;
        PutBack(store, 0, texts_);
    }
    void Redo(CellStore& store) override {
        const CellStore::Quiet quiet(store);
        store.SetRowNumbers(from_, to_);
    }
    std::size_t Bytes() const override { return sizeof(*this) + numbering_.Bytes() + PairBytes(texts_); }

private:
    int from_;
    int to_;
    RowNumbering numbering_;
    Texts texts_;
};

class CellStoreChanges::ColumnClearChange final : public StoreChange {
public:
    ColumnClearChange(int col, int from, int to, RowNumbering numbering, Texts texts)
        : col_(col), from_(from), to_(to), numbering_(std::move(numbering)), texts_(std::move(texts)) {}
    void Undo(CellStore& store) override {
        // The numbering is kept for every column but is restored only for column 0, the only
        // column it covers.
        if (col_ == 0) store.numbering_ = numbering_;
        PutBack(store, col_, texts_);
    }
    void Redo(CellStore& store) override {
        const CellStore::Quiet quiet(store);
        store.ClearColumn(col_, from_, to_);
    }
    std::size_t Bytes() const override { return sizeof(*this) + numbering_.Bytes() + PairBytes(texts_); }

private:
    int col_;
    int from_;
    int to_;
    RowNumbering numbering_;
    Texts texts_;
};

class CellStoreChanges::TagsChange final : public StoreChange {
public:
    TagsChange(std::map<int, std::uint64_t> before, std::map<int, std::uint64_t> after)
        : before_(std::move(before)), after_(std::move(after)) {}
    // Both directions replace the whole tag map, so a tag change that affects many rows is undone
    // in one step.
    void Undo(CellStore& store) override { store.tags_ = before_; }
    void Redo(CellStore& store) override { store.tags_ = after_; }
    bool Empty() const override { return before_ == after_; }
    std::size_t Bytes() const override {
        // Each map node is estimated at four pointers of links and overhead, plus its key and
        // value.
        constexpr std::size_t kNode = 4 * sizeof(void*) + sizeof(int) + sizeof(std::uint64_t);
        return sizeof(*this) + (before_.size() + after_.size()) * kNode;
    }

private:
    std::map<int, std::uint64_t> before_;
    std::map<int, std::uint64_t> after_;
};

// These factories build the change classes, which are known only inside this file.
std::unique_ptr<StoreChange> CellStoreChanges::Tags(std::map<int, std::uint64_t> before,
                                                    std::map<int, std::uint64_t> after) {
    return std::make_unique<TagsChange>(std::move(before), std::move(after));
}

std::unique_ptr<StoreChange> CellStoreChanges::CellWrite(int col, int row, std::u16string before,
                                                         std::u16string after) {
    return std::make_unique<CellWriteChange>(col, row, std::move(before), std::move(after));
}

std::unique_ptr<StoreChange> CellStoreChanges::RowCopy(int dst, int src, std::vector<std::u16string> before) {
    return std::make_unique<RowCopyChange>(dst, src, std::move(before));
}

std::unique_ptr<StoreChange> CellStoreChanges::RowShift(bool down, int first, int last,
                                                        std::vector<std::u16string> lost) {
    return std::make_unique<RowShiftChange>(down, first, last, std::move(lost));
}

std::unique_ptr<StoreChange> CellStoreChanges::Numbers(int from, int to, RowNumbering numbering, Texts texts) {
    return std::make_unique<NumbersChange>(from, to, std::move(numbering), std::move(texts));
}

std::unique_ptr<StoreChange> CellStoreChanges::ColumnClear(int col, int from, int to, RowNumbering numbering,
                                                           Texts texts) {
    return std::make_unique<ColumnClearChange>(col, from, to, std::move(numbering), std::move(texts));
}

// ---- Rewrite

CellStore::Rewrite::Rewrite(int rowCount)
    : end(rowCount), kept(Index(rowCount), nullptr), written(Index(rowCount), 0) {}

CellStore::Rewrite::~Rewrite() {
    // Deleting a null handle does nothing. The Untouched marker is static storage and must never
    // be deleted.
    for (Row* row : kept)
        if (row != Untouched()) delete row;
}

std::size_t CellStore::Rewrite::Bytes() const {
    std::size_t bytes = sizeof(*this) + kept.capacity() * sizeof(Row*) + written.capacity() * sizeof(std::uint64_t);
    // Null handles and the Untouched marker own no row, so neither is counted.
    for (const Row* row : kept)
        if (row != nullptr && row != Untouched()) bytes += RowBytes(*row);
    return bytes;
}

// Its address is a marker that cannot be confused with nullptr, because nullptr in kept is a real
// handle meaning a row without storage. Exchange skips marked rows, and the destructor never
// deletes them.
CellStore::Row* CellStore::Rewrite::Untouched() {
    static Row none;
    return &none;
}

// A swap is its own inverse, so undo and redo are the same call, each alternating between the two
// states. Row 0 and rows marked Untouched stay in the store.
void CellStore::Rewrite::Exchange(CellStore& store) {
    for (int r = 1; r < end; ++r)
        if (kept[Index(r)] != Untouched()) std::swap(store.dense_[Index(r)], kept[Index(r)]);
    std::swap(store.numbering_, numbering);
}

}  // namespace core
