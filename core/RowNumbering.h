#pragma once
// The row numbers of a store's column 0, kept as ranges ("row r reads
// r + offset"), so that renumbering a table, and the number changes a row
// move implies, cost no write per row. The store makes a number into the
// row's own text when the cell is read; here are only the ranges.

#include <cstddef>
#include <string>
#include <vector>

namespace core {

class RowNumbering {
public:
    // Rows [begin, end) whose column 0 reads as the decimal text of row + offset.
    struct Range {
        int begin;
        int end;
        int offset;
        bool operator==(const Range&) const = default;
    };

    // The range that numbers row, nullptr when none does.
    const Range* At(int row) const;

    // Rows [begin, end) stop being numbered; the caller then writes their
    // column 0. end is wide so that the row 2147483647 can be named (it is
    // never numbered).
    void Remove(int begin, long long end);

    // Numbers added; added overlaps no range (the caller has made room).
    // Ranges stay sorted, and neighbours that read the same way are joined.
    void Add(Range added);

    // After a row move: numbering of rows below keepBelow and from keepFrom on
    // stays, that of rows [moveBegin, moveEnd) moves by delta rows (and reads
    // the same texts there).
    void Move(int keepBelow, int keepFrom, int moveBegin, int moveEnd, int delta);

    // Sorted and non-overlapping; few: renumbering replaces them with one.
    const std::vector<Range>& Ranges() const { return ranges_; }
    std::size_t Bytes() const { return ranges_.capacity() * sizeof(Range); }

    // Whether text is the decimal text of row, which a write may keep as a
    // range instead. Row 2147483647 never is: its range would end past the
    // int range.
    static bool IsOwnNumber(int row, const std::u16string& text);

private:
    std::vector<Range> ranges_;
};

}  // namespace core
