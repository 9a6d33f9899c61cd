/*
 * Tests CellStore against its rules: out-of-range index failures and their messages, texts kept
 * beyond the row and column counts, how the counts are normalised, rows stored far out, row
 * copies, row shifts, column clears, moves of whole stores and row tags. Most suites are
 * parameterised over a table of cases and compare a Snapshot of the cells before and after, so
 * that a failed operation can be shown to change nothing. Row shifts are checked against
 * NaiveTable, a map that copies cells one by one, with both tables given the same random writes,
 * renumberings and clears. Two tests also check addresses and timing, to show that rows move by
 * handle rather than by copying texts.
 */
#include "core/CellStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "core/NumberText.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core::CellStore;
using core::EListError;
using core_test::FilledTable;
using core_test::PrintTo;
using core_test::Snapshot;
using core_test::U;

// ---- Index failures -------------------------------------------------------------

struct IndexCase {
    const char* name;
    int col;
    int row;
    const char* message;
};

// When both indexes are negative the row is the one named, so the row is checked first; a column
// of -7 with row INT_MAX still reports -7, so a very large row is no failure.
const IndexCase kIndexCases[] = {
    {"NegativeRow", 1, -1, "List index out of bounds (-1)"},
    {"NegativeColumn", -1, 2, "List index out of bounds (-1)"},
    {"BothNegativeNamesTheRow", -3, -2, "List index out of bounds (-2)"},
    {"MostNegativeRow", 0, INT_MIN, "List index out of bounds (-2147483648)"},
    {"NegativeColumnInFarRow", -7, INT_MAX, "List index out of bounds (-7)"},
    {"NegativeColumnInRowBeyondTheCount", -1, 4, "List index out of bounds (-1)"},
};

class CellIndexTest : public ::testing::TestWithParam<IndexCase> {};

// Cell is read on a const store and the result is thrown away; the test passes only if EListError
// carries exactly the expected text.
TEST_P(CellIndexTest, ReadFailsWithTheIndexInTheMessage) {
    const CellStore store = FilledTable();
    try {
        static_cast<void>(store.Cell(GetParam().col, GetParam().row));
        FAIL() << "no index failure";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

TEST_P(CellIndexTest, FailedWriteStoresNothing) {
    CellStore store = FilledTable();
    // The 8 by 8 snapshot and the stored row count must both be unchanged after the failure, so a
    // write may not store a row before it checks its indexes.
    const auto before = Snapshot(store, 8, 8);
    const std::size_t storedRows = store.StoredRowCount();
    try {
        store.SetCell(GetParam().col, GetParam().row, u"written");
        FAIL() << "no index failure";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    EXPECT_EQ(Snapshot(store, 8, 8), before);
    EXPECT_EQ(store.StoredRowCount(), storedRows);
    // For rows at 4 or beyond, a read must still give the empty text. INT_MIN is skipped because a
    // negative row would throw again here.
    if (GetParam().row >= 4) {  // no row was started for the failed write
        EXPECT_EQ(store.Cell(0, GetParam().row), u"");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CellIndexTest, ::testing::ValuesIn(kIndexCases), core_test::CaseName());

// Row operations with a negative index fail the same way and change nothing.
struct RowOperationCase {
    const char* name;
    void (*run)(CellStore&);
    const char* message;
};

// CopyRow takes the destination first and the source second, as the case names show: CopyRow(1,
// -1) is a copy from row -1.
const RowOperationCase kNegativeRowOperations[] = {
    {"CopyFromNegativeRow", [](CellStore& s) { s.CopyRow(1, -1); }, "List index out of bounds (-1)"},
    {"CopyIntoNegativeRow", [](CellStore& s) { s.CopyRow(-2, 1); }, "List index out of bounds (-2)"},
    {"ShiftDownFromNegativeRow", [](CellStore& s) { s.ShiftRowsDown(-1, 3); }, "List index out of bounds (-1)"},
    {"ShiftUpFromNegativeRow", [](CellStore& s) { s.ShiftRowsUp(-1, 3); }, "List index out of bounds (-1)"},
    {"ClearNegativeColumn", [](CellStore& s) { s.ClearColumn(-1, 0, 4); }, "List index out of bounds (-1)"},
    {"ClearFromNegativeRow", [](CellStore& s) { s.ClearColumn(1, -3, 4); }, "List index out of bounds (-3)"},
};

class NegativeRowOperationTest : public ::testing::TestWithParam<RowOperationCase> {};

TEST_P(NegativeRowOperationTest, FailsAndChangesNothing) {
    CellStore store = FilledTable();
    const auto before = Snapshot(store, 6, 6);
    try {
        GetParam().run(store);
        FAIL() << "no index failure";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    EXPECT_EQ(Snapshot(store, 6, 6), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, NegativeRowOperationTest, ::testing::ValuesIn(kNegativeRowOperations),
                         core_test::CaseName());

// ---- Storage beyond the counts --------------------------------------------------

TEST(CellStore, NeverWrittenCellsReadEmpty) {
    const CellStore store(5, 4);
    // No cell was written, so every read, even at (100, 100000), gives the empty text, and reading
    // stores no row.
    EXPECT_EQ(store.Cell(0, 0), u"");
    EXPECT_EQ(store.Cell(4, 3), u"");
    EXPECT_EQ(store.Cell(100, 100000), u"");
    EXPECT_EQ(store.StoredRowCount(), 0u);
}

TEST(CellStore, TextsBeyondTheCountsAreKeptAcrossLoweredCounts) {
    CellStore store(5, 4);
    store.SetCell(7, 10, u"out of sight");
    store.SetCell(2, 3, u"last row");
    store.SetCell(4, 1, u"last column");
    EXPECT_EQ(store.ColCount(), 5);
    EXPECT_EQ(store.RowCount(), 4);
    EXPECT_EQ(store.Cell(7, 10), u"out of sight");

    // Lowering both counts to 2 hides the three texts but must not drop them; raising the counts
    // again shows them unchanged.
    store.SetRowCount(2);
    store.SetColCount(2);
    EXPECT_EQ(store.Cell(7, 10), u"out of sight");
    EXPECT_EQ(store.Cell(2, 3), u"last row");
    EXPECT_EQ(store.Cell(4, 1), u"last column");

    store.SetRowCount(20);
    store.SetColCount(9);
    EXPECT_EQ(store.Cell(7, 10), u"out of sight");
    EXPECT_EQ(store.Cell(2, 3), u"last row");
    EXPECT_EQ(store.Cell(4, 1), u"last column");
}

// What computations read: inside the counts the stored text, beyond them the
// empty text, though the text stays kept.
TEST(CellStore, InTableReadsOnlyCellsInsideTheCounts) {
    CellStore store(5, 4);
    // The text at (2, 6) lies below RowCount 4, so InTable gives empty while Cell would give
    // "below". Lowering ColCount to 4 hides (4, 3) from InTable in the same way, and
    // SetRowCount(7) brings row 6 back in.
    store.SetCell(4, 3, u"tensile");
    store.SetCell(2, 6, u"below");
    EXPECT_EQ(store.InTable(4, 3), u"tensile");
    EXPECT_EQ(store.InTable(2, 6), u"");
    store.SetColCount(4);
    EXPECT_EQ(store.InTable(4, 3), u"");
    EXPECT_EQ(store.Cell(4, 3), u"tensile");
    store.SetRowCount(7);
    EXPECT_EQ(store.InTable(2, 6), u"below");
    EXPECT_THROW(static_cast<void>(store.InTable(-1, 1)), core::EListError);
    EXPECT_THROW(static_cast<void>(store.InTable(1, -1)), core::EListError);
}

TEST(CellStore, WritingTheEmptyTextClearsAndStoresNoRow) {
    CellStore store(5, 4);
    store.SetCell(1, 1, u"A");
    // Row 1 stays stored after its only text is cleared, which is why the count below is 1; the
    // empty writes to rows 2 and 5000 start no row.
    store.SetCell(1, 1, u"");
    EXPECT_EQ(store.Cell(1, 1), u"");
    store.SetCell(2, 2, u"");
    store.SetCell(2, 5000, u"");
    EXPECT_EQ(store.StoredRowCount(), 1u);  // row 1 only
}

TEST(CellStore, LongTextsSurviveGrowthOfTheRow) {
    CellStore store(2, 4);
    const std::u16string longText = u"a text well beyond the short-string buffer";
    store.SetCell(0, 1, longText);
    // Column 9 lies beyond ColCount 2, so the row must grow, and the long text in column 0 must
    // keep its contents through that growth.
    store.SetCell(9, 1, u"widened");  // regrows the row
    EXPECT_EQ(store.Cell(0, 1), longText);
    EXPECT_EQ(store.Cell(9, 1), u"widened");
}

struct CountCase {
    const char* name;
    // The values passed to the setters or to the constructor; the four fields after them are the
    // counts and fixed counts expected back.
    int setCols;
    int setRows;
    int cols;
    int rows;
    int fixedCols;
    int fixedRows;
};

// Any value below one becomes one. A count of two keeps one fixed row or column, and a count of
// one leaves none, because a fixed line needs at least one other line beside it.
const CountCase kCountCases[] = {
    {"Unchanged", 5, 4, 5, 4, 1, 1},
    {"Grown", 7, 100, 7, 100, 1, 1},
    {"TwoKeepsTheFixedOnes", 2, 2, 2, 2, 1, 1},
    {"OneDropsTheFixedOnes", 1, 1, 1, 1, 0, 0},
    {"ZeroTakenAsOne", 0, 0, 1, 1, 0, 0},
    {"NegativeTakenAsOne", -3, -9, 1, 1, 0, 0},
    {"MostNegativeTakenAsOne", INT_MIN, INT_MIN, 1, 1, 0, 0},
};

class CountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountTest, SettersNormaliseTheCounts) {
    CellStore store(5, 4);
    store.SetColCount(GetParam().setCols);
    store.SetRowCount(GetParam().setRows);
    EXPECT_EQ(store.ColCount(), GetParam().cols);
    EXPECT_EQ(store.RowCount(), GetParam().rows);
    EXPECT_EQ(store.FixedCols(), GetParam().fixedCols);
    EXPECT_EQ(store.FixedRows(), GetParam().fixedRows);
}

TEST_P(CountTest, ConstructorNormalisesTheCounts) {
    const CellStore store(GetParam().setCols, GetParam().setRows);
    EXPECT_EQ(store.ColCount(), GetParam().cols);
    EXPECT_EQ(store.RowCount(), GetParam().rows);
    EXPECT_EQ(store.FixedCols(), GetParam().fixedCols);
    EXPECT_EQ(store.FixedRows(), GetParam().fixedRows);
}

INSTANTIATE_TEST_SUITE_P(Cases, CountTest, ::testing::ValuesIn(kCountCases), core_test::CaseName());

TEST(CellStore, FixedCountsStayLoweredWhenTheCountGrowsAgain) {
    CellStore store(5, 4);
    // Lowering to one drops the fixed row and column; growing back to 4 and 5 must not bring them
    // back.
    store.SetRowCount(1);
    store.SetColCount(1);
    store.SetRowCount(4);
    store.SetColCount(5);
    EXPECT_EQ(store.FixedRows(), 0);
    EXPECT_EQ(store.FixedCols(), 0);
}

// ---- Far rows -------------------------------------------------------------------

TEST(CellStore, WriteAtTheLastRowIndexCostsOneRow) {
    CellStore store = FilledTable();
    const auto before = Snapshot(store, 6, 6);
    const std::size_t storedRows = store.StoredRowCount();

    // A write at row INT_MAX adds exactly one stored row and leaves RowCount at 4. Clearing that
    // text removes the row again, and the visible 6 by 6 snapshot never changes.
    store.SetCell(3, INT_MAX, u"278.78");
    EXPECT_EQ(store.Cell(3, INT_MAX), u"278.78");
    EXPECT_EQ(store.Cell(4, INT_MAX), u"");
    EXPECT_EQ(store.Cell(3, INT_MAX - 1), u"");
    EXPECT_EQ(store.RowCount(), 4);
    EXPECT_EQ(store.StoredRowCount(), storedRows + 1);
    EXPECT_EQ(Snapshot(store, 6, 6), before);

    store.SetCell(3, INT_MAX, u"");
    EXPECT_EQ(store.StoredRowCount(), storedRows);
    EXPECT_EQ(Snapshot(store, 6, 6), before);
}

TEST(CellStore, FarRowsJoinTheTableWhenTheRowCountReachesThem) {
    CellStore store(5, 4);
    // Rows 100, 50 and 4 all lie beyond RowCount 4; the three writes store three rows, and raising
    // RowCount to 60 and then to 200 loses none of them.
    store.SetCell(1, 100, u"far");
    store.SetCell(1, 50, u"nearer");
    store.SetCell(0, 4, u"just past");
    store.SetRowCount(60);
    EXPECT_EQ(store.Cell(1, 50), u"nearer");
    EXPECT_EQ(store.Cell(1, 100), u"far");
    store.SetRowCount(200);
    EXPECT_EQ(store.Cell(1, 100), u"far");
    EXPECT_EQ(store.StoredRowCount(), 3u);

    // They now move with the table's rows.
    store.ShiftRowsDown(1, 199);
    // ShiftRowsDown(1, 199) moves each row r from 1 to 198 down to r + 1, so row 4 becomes row 5,
    // 50 becomes 51 and 100 becomes 101, while row 100 is left empty.
    EXPECT_EQ(store.Cell(0, 5), u"just past");
    EXPECT_EQ(store.Cell(1, 51), u"nearer");
    EXPECT_EQ(store.Cell(1, 101), u"far");
    EXPECT_EQ(store.Cell(1, 100), u"");
}

// ---- Row copies -----------------------------------------------------------------

TEST(CellStore, CopyRowCopiesTheVisibleColumnsIncludingEmptyTexts) {
    CellStore store(3, 4);
    store.SetCell(0, 1, u"1");
    store.SetCell(2, 1, u"src2");
    store.SetCell(5, 1, u"src beyond");
    store.SetCell(0, 2, u"2");
    store.SetCell(1, 2, u"dst1");
    store.SetCell(2, 2, u"dst2");
    store.SetCell(4, 2, u"dst beyond");

    // Row 1 is copied into row 2, but only over columns 0 to 2 (ColCount 3). The empty source cell
    // (1, 1) clears "dst1", (4, 2) is kept, and the source's text at column 5 stays where it is.
    store.CopyRow(2, 1);

    EXPECT_EQ(store.Cell(0, 2), u"1");
    EXPECT_EQ(store.Cell(1, 2), u"");  // the source's empty text
    EXPECT_EQ(store.Cell(2, 2), u"src2");
    EXPECT_EQ(store.Cell(4, 2), u"dst beyond");  // at or beyond ColCount: left alone
    EXPECT_EQ(store.Cell(5, 2), u"");            // the source's text beyond ColCount is not copied
    EXPECT_EQ(store.Cell(5, 1), u"src beyond");
    EXPECT_EQ(store.Cell(2, 1), u"src2");
}

TEST(CellStore, CopyRowFromAnEmptyRowClearsTheVisibleColumns) {
    CellStore store(3, 4);
    store.SetCell(0, 2, u"a");
    store.SetCell(2, 2, u"b");
    store.SetCell(3, 2, u"beyond");
    // Row 3 holds nothing, so copying it into row 2 empties columns 0 to 2 there, while column 3,
    // which lies beyond ColCount, keeps "beyond".
    store.CopyRow(2, 3);
    EXPECT_EQ(store.Cell(0, 2), u"");
    EXPECT_EQ(store.Cell(2, 2), u"");
    EXPECT_EQ(store.Cell(3, 2), u"beyond");
}

TEST(CellStore, CopyRowReachesRowsBeyondTheCount) {
    CellStore store(2, 4);
    store.SetCell(1, 1, u"x");
    // Both rows beyond the count take part: row 1 is copied out to row 1000, then row 1000 is
    // copied back into row 2.
    store.CopyRow(1000, 1);
    store.CopyRow(2, 1000);
    EXPECT_EQ(store.Cell(1, 1000), u"x");
    EXPECT_EQ(store.Cell(1, 2), u"x");
}

// ---- Row shifts against the copy loops -----------------------------------------------

// The plain meaning of the row operations: cells in a map, rows copied one by one.
class NaiveTable {
public:
    // The reference model: cells in a map, an empty text erased, and row operations done as copies
    // of the first colCount_ columns only.
    explicit NaiveTable(int colCount) : colCount_(colCount) {}
    void Set(int c, int r, const std::u16string& t) {
        if (t.empty()) {
            cells_.erase({c, r});
        } else {
            cells_[{c, r}] = t;
        }
    }
    std::u16string Get(int c, int r) const {
        const auto it = cells_.find({c, r});
        return it == cells_.end() ? std::u16string() : it->second;
    }
    void CopyRow(int dst, int src) {
        for (int c = 0; c < colCount_; ++c) Set(c, dst, Get(c, src));
    }
    // This copies from the bottom up, so each source is read before it is overwritten. For first 2
    // and last 5 it copies 4 into 5, 3 into 4 and 2 into 3, so row 2 stays as it was and row 3
    // holds a copy of it. If last is not above first, nothing happens.
    void ShiftRowsDown(int first, int last) {
        for (int k = last; k > first; --k) CopyRow(k, k - 1);
    }
    // This copies from the top down: for first 2 and last 5 it copies 3 into 2, 4 into 3 and 5
    // into 4, so row 5 keeps its texts and row 4 holds a copy of them.
    void ShiftRowsUp(int first, int last) {
        for (int i = first; i < last; ++i) CopyRow(i, i + 1);
    }

private:
    int colCount_;
    std::map<std::pair<int, int>, std::u16string> cells_;
};

struct ShiftCase {
    const char* name;
    int colCount;
    int rowCount;
    int textCols;     // texts are written in columns 0 .. textCols - 1
    int textRows;     // and rows 0 .. textRows - 1
    // Lowering ColCount after the texts are written leaves texts beyond it, which the row moves
    // must leave in place.
    int lowerColsTo;  // 0: keep; else ColCount is lowered to this after filling
    unsigned seed;
};

// The cases vary where texts lie compared with both counts. TwoRows has textRows 4 against
// rowCount 2, and the seeds fix each case's random sequence.
const ShiftCase kShiftCases[] = {
    {"VisibleColumnsOnly", 5, 12, 5, 12, 0, 1u},
    {"VisibleColumnsWithRowsBeyondTheCount", 5, 12, 5, 20, 0, 2u},
    {"TextsBeyondTheColumnCount", 5, 12, 7, 12, 0, 3u},
    {"TextsBeyondBothCounts", 4, 9, 6, 15, 0, 4u},
    {"ColumnCountLoweredUnderTexts", 5, 10, 5, 10, 3, 5u},
    {"SingleColumn", 1, 6, 1, 6, 0, 6u},
    {"TwoRows", 5, 2, 5, 4, 0, 7u},
    {"WideTable", 9, 30, 9, 33, 0, 8u},
};

class ShiftTest : public ::testing::TestWithParam<ShiftCase> {};

std::u16string RandomText(std::mt19937& rng, int c, int r) {
    // Short texts stay in the string's own buffer, long ones are allocated:
    // both kinds must move correctly.
    const bool longText = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
    std::string text = std::to_string(c) + "/" + std::to_string(r);
    if (longText) text += " and a good deal more text";
    return U(text.c_str());
}

TEST_P(ShiftTest, AgreesWithTheCopyLoops) {
    const ShiftCase& p = GetParam();
    std::mt19937 rng(p.seed);
    auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    for (int trial = 0; trial < 40; ++trial) {
        CellStore store(p.colCount, p.rowCount);
        // The model uses the lowered column count, because the store's moves copy only the columns
        // below ColCount.
        NaiveTable naive(p.lowerColsTo != 0 ? p.lowerColsTo : p.colCount);
        for (int r = 0; r < p.textRows; ++r) {
            if (chance(20)) continue;  // a row that holds nothing
            for (int c = 0; c < p.textCols; ++c) {
                if (!chance(70)) continue;
                const std::u16string t = RandomText(rng, c, r);
                store.SetCell(c, r, t);
                naive.Set(c, r, t);
            }
        }
        if (p.lowerColsTo != 0) store.SetColCount(p.lowerColsTo);

        auto check = [&](int c, int r, int step) {
            ASSERT_EQ(store.Cell(c, r), naive.Get(c, r))
                << "trial " << trial << " step " << step << " cell (" << c << ", " << r << ")";
        };
        for (int step = 0; step < 12; ++step) {
            if (chance(35)) {  // renumbering a range of rows, as the row commands do
                // SetRowNumbers(from, to) writes each row's number as text in column 0 for rows
                // from to to - 1, as the model's loop does. SetRowNumbers(1, 4) gives "1", "2" and
                // "3", which is what MoveAssignmentHandsOverTheRows reads back at row 3.
                const int from = pick(0, p.rowCount - 1);
                const int to = pick(from, p.textRows + 1);
                store.SetRowNumbers(from, to);
                for (int r = from; r < to; ++r) naive.Set(0, r, U(std::to_string(r).c_str()));
            }
            const int first = pick(0, p.rowCount - 1);
            // last may be first - 1, an empty range, and may reach beyond RowCount by half the
            // extra text rows. For rowCount 12 and textRows 20 the top is 11 + 4 = 15.
            const int last = pick(first - 1, p.rowCount - 1 + (p.textRows - p.rowCount) / 2);
            if (chance(50)) {
                store.ShiftRowsDown(first, last);
                naive.ShiftRowsDown(first, last);
            } else {
                store.ShiftRowsUp(first, last);
                naive.ShiftRowsUp(first, last);
            }
            if (chance(30)) {  // an edit between the row commands, sometimes clearing a cell
                const int c = pick(0, p.textCols - 1);
                const int r = pick(0, p.textRows - 1);
                const std::u16string t = chance(30) ? std::u16string() : RandomText(rng, c, r);
                store.SetCell(c, r, t);
                naive.Set(c, r, t);
            }
            if (chance(20)) {  // a column cleared, as a file that ends early does
                const int c = pick(0, p.textCols - 1);
                // The cleared rows run from from to to - 1 and may lie past every text row, so the
                // clear also covers rows that hold nothing.
                const int from = pick(0, p.textRows);
                const int to = pick(from, p.textRows + 1);
                store.ClearColumn(c, from, to);
                for (int r = from; r < to; ++r) naive.Set(c, r, u"");
            }
            // A few reads between steps: reading a number must not disturb later moves.
            for (int k = 0; k < 3; ++k) check(pick(0, p.textCols), pick(0, p.textRows + 1), step);
        }
        // After the 12 steps every cell is compared, one column and two rows past the texts.
        for (int r = 0; r < p.textRows + 2; ++r)
            for (int c = 0; c < p.textCols + 1; ++c) check(c, r, 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShiftTest, ::testing::ValuesIn(kShiftCases), core_test::CaseName());

// While no text lies at or beyond ColCount, rows move with their storage:
// each row's texts keep their addresses and only one row is copied.
TEST(CellStore, ShiftsMoveRowsWithoutCopyingTheirTexts) {
    CellStore store(5, 10);
    // Each text is long enough to be allocated on its own, so its address identifies the row
    // storage that holds it.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 5; ++c)
            store.SetCell(c, r, U(("row " + std::to_string(r) + " long enough to allocate").c_str()));
    std::vector<const std::u16string*> before;
    for (int r = 0; r < 10; ++r) before.push_back(&store.Cell(1, r));

    store.ShiftRowsDown(2, 9);  // add after row 2 of a table whose last row is 9
    // After the shift, row r holds the very text row r - 1 had, at the same address. Row 2 keeps
    // its own text, and row 3 holds a copy of it at a new address.
    for (int r = 3; r < 10; ++r) EXPECT_EQ(&store.Cell(1, r), before[static_cast<std::size_t>(r - 1)]) << r;
    EXPECT_EQ(store.Cell(1, 3), u"row 2 long enough to allocate");
    EXPECT_EQ(store.Cell(1, 2), u"row 2 long enough to allocate");

    store.ShiftRowsUp(2, 9);  // delete row 2 again
    // After the delete, rows 2 to 8 hold the addresses rows 2 to 8 had at the start again, and row
    // 9 repeats row 8's text.
    for (int r = 2; r < 9; ++r) EXPECT_EQ(&store.Cell(1, r), before[static_cast<std::size_t>(r)]) << r;
    EXPECT_EQ(store.Cell(1, 8), u"row 8 long enough to allocate");
    EXPECT_EQ(store.Cell(1, 9), u"row 8 long enough to allocate");
}

template <typename F>
std::chrono::nanoseconds Fastest(int runs, F&& f) {
    // Keeps the shortest of the runs, so that an interruption in one run does not count against
    // the time.
    auto best = std::chrono::nanoseconds::max();
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best,
                        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start));
    }
    return best;
}

TEST(CellStore, MillionRowShiftCostsAboutOneRotate) {
    constexpr int kRows = 1000000;
    CellStore store(5, kRows);
    for (int r = 1; r < kRows; ++r) store.SetCell(0, r, core::IntToStr(r));

    // The results first: add after row 1, then delete row 1.
    store.ShiftRowsDown(1, kRows - 1);
    ASSERT_EQ(store.Cell(0, 1), u"1");
    ASSERT_EQ(store.Cell(0, 2), u"1");
    ASSERT_EQ(store.Cell(0, 3), u"2");
    ASSERT_EQ(store.Cell(0, kRows - 1), core::IntToStr(kRows - 2));
    store.ShiftRowsUp(1, kRows - 1);
    ASSERT_EQ(store.Cell(0, 1), u"1");
    ASSERT_EQ(store.Cell(0, 2), u"2");
    ASSERT_EQ(store.Cell(0, kRows - 2), core::IntToStr(kRows - 2));
    ASSERT_EQ(store.Cell(0, kRows - 1), core::IntToStr(kRows - 2));

    // A million empty handles rotated right by one and back over [1, end): this costs about what
    // moving a million row handles costs, and it is the baseline the shift is measured against.
    std::vector<std::unique_ptr<std::vector<std::u16string>>> handles(kRows);
    const auto rotate = Fastest(5, [&handles] {
        std::rotate(handles.begin() + 1, handles.end() - 1, handles.end());
        std::rotate(handles.begin() + 1, handles.begin() + 2, handles.end());
    });
    const auto shift = Fastest(5, [&store] {
        store.ShiftRowsDown(1, kRows - 1);
        store.ShiftRowsUp(1, kRows - 1);
    });
    // A copy of every row's texts costs well over ten rotations of the handles.
    EXPECT_LT(shift.count(), 4 * rotate.count() + 2000000)
        << "shift " << shift.count() << " ns, rotate " << rotate.count() << " ns";
}

// ---- Clearing a column ----------------------------------------------------------

TEST(CellStore, ClearColumnClearsOnlyThatColumnInTheRange) {
    CellStore store = FilledTable();
    store.SetCell(2, 1000, u"far, alone");
    store.SetCell(2, 2000, u"far, with company");
    store.SetCell(3, 2000, u"company");
    const std::size_t storedRows = store.StoredRowCount();

    // The range runs from 2 to 1499, so row 1000 is cleared, while row 2000 lies outside it and
    // keeps its text.
    store.ClearColumn(2, 2, 1500);

    EXPECT_EQ(store.Cell(2, 1), u"c2r1");
    EXPECT_EQ(store.Cell(2, 2), u"");
    EXPECT_EQ(store.Cell(2, 3), u"");
    EXPECT_EQ(store.Cell(1, 2), u"c1r2");
    EXPECT_EQ(store.Cell(3, 3), u"c3r3");
    EXPECT_EQ(store.Cell(2, 1000), u"");
    EXPECT_EQ(store.Cell(2, 2000), u"far, with company");
    EXPECT_EQ(store.StoredRowCount(), storedRows - 1);  // the far row that held only that text is gone
}

TEST(CellStore, ClearColumnOverEmptyRowsStoresNothing) {
    CellStore store(5, 100000);
    store.SetCell(1, 5, u"kept");
    // Clearing column 2 over rows that hold nothing must not start a row for any of them.
    store.ClearColumn(2, 1, 100000);
    store.ClearColumn(1, 6, INT_MAX);  // a range far beyond the table visits stored rows only
    EXPECT_EQ(store.StoredRowCount(), 1u);
    EXPECT_EQ(store.Cell(1, 5), u"kept");
}

}  // namespace

namespace {

// Moving a store hands over its rows; the store moved into gives up its own
// (the sanitizer build reports a leak or a double free otherwise).
TEST(CellStore, MoveAssignmentHandsOverTheRows) {
    // Store a holds an allocated text, a far row and row numbers, so all three must reach b; b's
    // own row holding "replaced" must be freed when b is assigned over.
    CellStore a(5, 4);
    a.SetCell(1, 1, u"a text long enough to need its own allocation");
    a.SetCell(2, 2147483647, u"far");
    a.SetRowNumbers(1, 4);
    CellStore b(3, 7);
    b.SetCell(1, 1, u"replaced");
    b = std::move(a);
    EXPECT_EQ(b.ColCount(), 5);
    EXPECT_EQ(b.RowCount(), 4);
    EXPECT_EQ(b.Cell(1, 1), u"a text long enough to need its own allocation");
    EXPECT_EQ(b.Cell(2, 2147483647), u"far");
    EXPECT_EQ(b.Cell(0, 3), u"3");
    // Move construction from a store that was itself moved into must carry the same rows on.
    CellStore c = std::move(b);
    EXPECT_EQ(c.Cell(1, 1), u"a text long enough to need its own allocation");
}

}  // namespace

namespace {

// ---- Row tags -------------------------------------------------------------------

struct TagCase {
    const char* name;
    void (*change)(CellStore& store);
    // For example, ShiftRowsDown(1, 4) moves row 2 with tag 1 to row 3, while row 4 is written
    // over by the copy of row 3, so tag 2 ends. CopyRow(4, 2) ends row 4's tag, and the copy it
    // makes is untagged.
    std::map<int, std::uint64_t> tags;  // after rows 2 and 4 were tagged 1 and 2
};

// clang-format off
const TagCase kTagCases[] = {
    {"AddAfterTheTaggedRowLeavesTheCopyUntagged", [](CellStore& s) { s.ShiftRowsDown(2, 6); }, {{2, 1}, {5, 2}}},
    {"AddBeforeMovesBothDown",                    [](CellStore& s) { s.ShiftRowsDown(1, 6); }, {{3, 1}, {5, 2}}},
    {"DeleteBeforeMovesBothUp",                   [](CellStore& s) { s.ShiftRowsUp(1, 6); },   {{1, 1}, {3, 2}}},
    {"DeleteOfTheTaggedRowEndsItsTag",            [](CellStore& s) { s.ShiftRowsUp(2, 6); },   {{3, 2}}},
    {"ShiftOverTheTaggedRowEndsItsTag",           [](CellStore& s) { s.ShiftRowsDown(1, 4); }, {{3, 1}}},
    {"WriteOfATagColumnEndsTheTag",               [](CellStore& s) { s.SetCell(3, 2, u"1"); }, {{4, 2}}},
    {"WriteOfTheSameTextEndsTheTagToo",           [](CellStore& s) { s.SetCell(3, 2, s.Cell(3, 2)); }, {{4, 2}}},
    {"WriteOfAnotherColumnKeepsTheTag",           [](CellStore& s) { s.SetCell(1, 2, u"Ст3"); }, {{2, 1}, {4, 2}}},
    {"ClearOfATagColumnEndsTheTagsInTheRange",    [](CellStore& s) { s.ClearColumn(4, 3, 9); }, {{2, 1}}},
    {"ClearOfAnotherColumnKeepsThem",             [](CellStore& s) { s.ClearColumn(1, 0, 9); }, {{2, 1}, {4, 2}}},
    {"CopyOverTheTaggedRowEndsItsTag",            [](CellStore& s) { s.CopyRow(4, 2); },       {{2, 1}}},
    {"RenumberingKeepsThem",                      [](CellStore& s) { s.SetRowNumbers(1, 7); }, {{2, 1}, {4, 2}}},
};
// clang-format on

class RowTagTest : public ::testing::TestWithParam<TagCase> {};

// Tags move with their rows, by handle and by copy alike (a text beyond the
// columns makes rows move by copy).
TEST_P(RowTagTest, TagsFollowTheirRowsAndEndWithAWrite) {
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "rows moved by copy" : "rows moved by handle");
        CellStore store(5, 7);
        // Columns 2, 3 and 4 are the tag columns, so writing or clearing any of them ends a row's
        // tag, and other columns do not.
        store.SetTagColumns((1U << 2) | (1U << 3) | (1U << 4));
        for (int r = 1; r < 7; ++r)
            for (int c = 0; c < 5; ++c) store.SetCell(c, r, core::IntToStr(10 * r + c));
        // Column 6 lies beyond ColCount 5; this one text makes the row moves copy, so the same
        // cases run along the copying path.
        if (wide) store.SetCell(6, 1, u"wide");
        // In a fresh store the first two tags handed out are 1 and 2, which is what the expected
        // maps in the case table are built on.
        ASSERT_EQ(store.TagRow(2), 1U);
        ASSERT_EQ(store.TagRow(4), 2U);
        GetParam().change(store);
        EXPECT_EQ(store.RowTags(), GetParam().tags);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RowTagTest, ::testing::ValuesIn(kTagCases), core_test::CaseName());

// A tag is new each time: a row tagged again, or another row, never gets a
// tag that some row had before.
TEST(CellStore, EveryTagIsNew) {
    CellStore store(5, 4);
    const std::uint64_t first = store.TagRow(1);
    // No tag columns were set on this store, yet the write to column 2 ends row 1's tag.
    store.SetCell(2, 1, u"20");
    EXPECT_EQ(store.RowTag(1), 0U);
    const std::uint64_t second = store.TagRow(1);
    EXPECT_NE(first, second);
    // Setting tag 0 removes the row from RowTags altogether, rather than keeping it with a tag of
    // 0.
    store.SetRowTag(1, 0);
    EXPECT_TRUE(store.RowTags().empty());
    // SetRowTag may give a row a tag it had before, yet TagRow must still hand out one above every
    // tag it has issued.
    store.SetRowTag(2, first);
    EXPECT_EQ(store.RowTag(2), first);
    EXPECT_GT(store.TagRow(3), second);
}

}  // namespace
