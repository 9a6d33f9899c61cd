#pragma once
// The texts of a grid: cells addressed (column, row) from 0, plus the grid's
// counts. Texts are kept for any row and column from 0 upward, also at or
// beyond the counts, and survive a lowered count. Rows up to the row count are
// kept densely (one handle per row); rows far beyond it are kept sparsely, so a
// cell written at row 2147483647 costs memory for that cell only.
//
// Row moves shift row handles instead of copying texts: adding or deleting a
// row costs one pass over the handles, not one copy of every cell. Row numbers
// in column 0 are kept as ranges (RowNumbering), so renumbering a table, and
// the number changes a row move implies, cost no write per row. A text written
// into column 0 that is the row's own number joins the ranges.
//
// Row tags. A row can carry a tag, a number that names what a command did to
// it (TagRow): the tag moves with its row when rows are added or deleted
// before it, and ends when a cell of the row in a tag column is written (with
// the text it held too), cleared, or overwritten by a row move or copy. A
// row's copy is not tagged. Tags are told to the journal like texts, so undo
// brings back the tag a write ended; changes made inside another leave tags
// to that change.
//
// Undo. With a journal set, every change is told to it before it is made, as a
// StoreChange that can undo and redo itself on this store (changes made inside
// another, such as a row move's copies, are not told again). The changes are
// in CellStoreJournal: each keeps only what it destroys, and a rewrite (a
// load) hands the rows it replaces to its change by handle.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/RowNumbering.h"

namespace core {

class CellStore;

// One change of a store, able to undo and redo itself. Both run on the store
// in the state the change left (undo) or found (redo) it in.
class StoreChange {
public:
    virtual ~StoreChange() = default;
    virtual void Undo(CellStore& store) = 0;
    virtual void Redo(CellStore& store) = 0;
    // True when undoing would change no text (a cell written with its own text).
    virtual bool Empty() const { return false; }
    // Takes over a change made right after this one, when the two can be one
    // (writes to the same cell while it is typed). False: later stays separate.
    virtual bool Absorb(StoreChange& later) {
        static_cast<void>(later);
        return false;
    }
    // What the change keeps in memory, roughly, in bytes.
    virtual std::size_t Bytes() const { return sizeof(*this); }
};

class CellStore {
public:
    class Journal {
    public:
        virtual ~Journal() = default;
        virtual void Record(std::unique_ptr<StoreChange> change) = 0;
    };

    CellStore(int colCount, int rowCount, int fixedCols = 1, int fixedRows = 1);
    ~CellStore();
    CellStore(CellStore&& other) noexcept = default;
    CellStore& operator=(CellStore&& other) noexcept;
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }

    // Count changes keep every stored text. A count below 1 is taken as 1; a
    // count not greater than the fixed columns (rows) lowers those to count - 1.
    void SetColCount(int count);
    void SetRowCount(int count);

    // The stored text or the empty text. EListError for a negative index.
    const std::u16string& Cell(int col, int row) const;
    // A cell of the table as computations, copies, reports and checks read
    // it: the stored text inside the counts, the empty text beyond them (a
    // text kept out of sight is no part of the table, so a file gives the same
    // figures whatever was open before). EListError for a negative index.
    const std::u16string& InTable(int col, int row) const;
    // Stores the text (the empty text clears the cell). EListError for a
    // negative index; a failed write stores nothing.
    void SetCell(int col, int row, std::u16string text);

    // Rows[dst] := Rows[src]: copies columns 0 .. ColCount - 1, empty texts included;
    // columns at or beyond ColCount of row dst keep their texts.
    void CopyRow(int dst, int src);

    // For k from last down to first + 1: Rows[k] := Rows[k - 1].
    // (Adding a row after row first, with last the new last row.)
    // EListError for a negative first when the loop would run; nothing moves then.
    void ShiftRowsDown(int first, int last);
    // For i from first to last - 1: Rows[i] := Rows[i + 1].
    // (Deleting row first of a table whose last row is last.)
    // EListError for a negative first when the loop would run; nothing moves then.
    void ShiftRowsUp(int first, int last);

    // Cells (0, r) := IntToStr(r) for fromRow <= r < toRow (fromRow >= 0),
    // without touching any row: the texts are made when a cell is read.
    void SetRowNumbers(int fromRow, int toRow);

    // Clears cells (col, r) for fromRow <= r < toRow. Costs nothing for rows
    // that hold no text; used when a file ends early and the rest reads empty.
    void ClearColumn(int col, int fromRow, int toRow);

    // Number of rows that hold storage (for memory checks).
    std::size_t StoredRowCount() const;
    // The memory the store takes, roughly, in bytes (rows and their texts).
    std::size_t MemoryBytes() const;

    // The journal told of every change from now on (nullptr: none). Not
    // taken over by a move.
    void SetJournal(Journal* journal) { journal_ = journal; }
    Journal* GetJournal() const { return journal_; }

    // Starts a rewrite of rows 1 .. RowCount - 1 (with a journal and at most 64
    // columns; otherwise cells are journaled one by one). Each of those rows is
    // handed whole to the journaled change before its first write, and starts
    // empty; when the rewrite ends, the cells it did not write read as before.
    // Counts must not change and rows not move until EndRewrite.
    void BeginRewrite();
    void EndRewrite();
    bool Rewriting() const { return rewrite_ != nullptr; }

    // Counts and fixed counts as given, keeping every text (undo of a count
    // change that dropped a fixed row or column).
    void RestoreCounts(int colCount, int rowCount, int fixedCols, int fixedRows);

    // Row tags (see the top). Tag columns: bit c set for column c (all at start).
    void SetTagColumns(std::uint64_t columns) { tagColumns_ = columns; }
    // Gives row a tag no row of this store had before, and returns it.
    std::uint64_t TagRow(int row);
    // Gives row the tag (0: none), as another change kept it.
    void SetRowTag(int row, std::uint64_t tag);
    // The row's tag; 0 when it has none.
    std::uint64_t RowTag(int row) const;
    // Every tagged row (rows beyond the row count too) with its tag.
    const std::map<int, std::uint64_t>& RowTags() const { return tags_; }

private:
    friend class CellStoreChanges;
    using Row = std::vector<std::u16string>;
    class Rewrite;

    Row* FindRow(int row) const;
    Row& RowForWrite(int row) const;
    // Row copy of the stored texts alone, columns 0 .. ColCount - 1.
    void CopyStored(int dst, int src);
    // Makes room for column col in row r, without regrowing once per column
    // while a loader fills a widened table column by column.
    void FitRow(Row& r, int col) const;
    void GrowDense(std::size_t size) const;
    // Row moves by handle are exact while no row holds a text at or beyond
    // ColCount, the columns a row copy leaves alone.
    bool CanMoveHandles() const { return widestCol_ < colCount_; }

    int colCount_;
    int rowCount_;
    int fixedCols_;
    int fixedRows_;
    // Highest column that ever held a text; while it is below ColCount, rows
    // can move by handle because no row holds texts beyond the copied columns.
    int widestCol_ = -1;
    // Rows 0 .. dense_.size() - 1; a null handle is a row without storage.
    // dense_.size() >= rowCount_ always. Plain owning pointers (freed by the
    // destructor): a row move then rotates them as one block of memory.
    // Reading a numbered cell writes its text into the row, hence mutable.
    mutable std::vector<Row*> dense_;
    // Rows at or beyond dense_.size(). Held by handle as well, so a row keeps
    // its address when it moves into dense_.
    mutable std::map<int, std::unique_ptr<Row>> sparse_;
    RowNumbering numbering_;

    // The journal, when changes are told to it at this level (0 while inside a change).
    Journal* Teller() const { return quiet_ == 0 ? journal_ : nullptr; }
    void Tell(std::unique_ptr<StoreChange> change) const;
    // Whether (col, row) lies in the rows of a running rewrite; marks it written.
    bool Rewritten(int row, int col);
    // Columns 0 .. ColCount - 1 of a row, as read.
    std::vector<std::u16string> RowTexts(int row) const;

    // Inside a change: what it does is not told again.
    struct Quiet {
        explicit Quiet(CellStore& store) : s(store) { ++s.quiet_; }
        ~Quiet() { --s.quiet_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
        CellStore& s;
    };

    // Tags after a change at this level: told to the journal, then taken.
    void ChangeTags(std::map<int, std::uint64_t> tags);
    // A write to (col, row) at this level ends the row's tag.
    void EndTag(int col, int row);
    bool IsTagColumn(int col) const { return col < 64 && ((tagColumns_ >> col) & 1U) != 0; }

    std::map<int, std::uint64_t> tags_;
    std::uint64_t tagColumns_ = ~std::uint64_t{0};
    std::uint64_t lastTag_ = 0;

    Journal* journal_ = nullptr;
    int quiet_ = 0;
    Rewrite* rewrite_ = nullptr;
};

}  // namespace core
