#pragma once
// The cell store's side of undo: the changes it tells its journal, each
// keeping only what it destroys (a cell's old text, the row a row move drops,
// the column-0 texts a renumbering replaces), and the rewrite, which hands the
// rows it replaces over by handle instead. Only the store and its tests use
// this header; everyone else sees StoreChange.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CellStore.h"
#include "core/RowNumbering.h"

namespace core {

// Memory a text takes: its object, and its characters when they do not fit
// inside it.
std::size_t TextBytes(const std::u16string& text);
// A row held by handle: the row object and its texts, each a block of its own.
std::size_t RowBytes(const std::vector<std::u16string>& row);

// The changes a store tells its journal; each undoes and redoes itself on the
// store without telling the journal again.
class CellStoreChanges {
public:
    using Texts = std::vector<std::pair<int, std::u16string>>;

    // A cell written; writes to the same cell in a row join into one.
    static std::unique_ptr<StoreChange> CellWrite(int col, int row, std::u16string before, std::u16string after);
    // Row dst copied from row src; before is what row dst read.
    static std::unique_ptr<StoreChange> RowCopy(int dst, int src, std::vector<std::u16string> before);
    // Rows first .. last moved one place (down or up); lost is the row the
    // move overwrote: the last moving down, the first moving up.
    static std::unique_ptr<StoreChange> RowShift(bool down, int first, int last, std::vector<std::u16string> lost);
    // Rows [from, to) renumbered: the numbering before, and the column-0 texts
    // that were neither numbered nor the row's own number.
    static std::unique_ptr<StoreChange> Numbers(int from, int to, RowNumbering numbering, Texts texts);
    // Column col cleared in rows [from, to): the numbering before (for column
    // 0) and the texts the clear removed.
    static std::unique_ptr<StoreChange> ColumnClear(int col, int from, int to, RowNumbering numbering, Texts texts);
    // The row tags before and after a change.
    static std::unique_ptr<StoreChange> Tags(std::map<int, std::uint64_t> before, std::map<int, std::uint64_t> after);

private:
    class CellWriteChange;
    class RowCopyChange;
    class RowShiftChange;
    class NumbersChange;
    class ColumnClearChange;
    class TagsChange;

    // Writes stored texts of column col back as they were, numbering aside.
    static void PutBack(CellStore& store, int col, const Texts& texts);
    static void PutRow(CellStore& store, int row, const std::vector<std::u16string>& texts);
};

// A rewrite keeps the rows it replaced, by handle, and the numbering from
// before; undo and redo exchange them with the store's.
class CellStore::Rewrite final : public StoreChange {
public:
    // Bit of a row's written mask that says the row was touched; columns use the bits below.
    static constexpr int kTouched = 63;

    explicit Rewrite(int rowCount);
    ~Rewrite() override;
    Rewrite(const Rewrite&) = delete;
    Rewrite& operator=(const Rewrite&) = delete;

    void Undo(CellStore& store) override { Exchange(store); }
    void Redo(CellStore& store) override { Exchange(store); }
    std::size_t Bytes() const override;

    // Marks a row the rewrite did not reach (it stayed in the store).
    static Row* Untouched();

    int end;                             // rows 1 .. end - 1 are rewritten
    std::vector<Row*> kept;              // owned; the other state's rows
    RowNumbering numbering;              // the other state's numbering
    std::vector<std::uint64_t> written;  // while rewriting: columns written, per row

private:
    void Exchange(CellStore& store);
};

}  // namespace core
