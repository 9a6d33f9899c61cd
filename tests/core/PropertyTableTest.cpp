#include "core/PropertyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NumberText.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core::CellStore;
using core_test::PrintTo;
using core_test::U;
namespace pt = core::property_table;

CellStore FreshTable() {
    CellStore table(pt::kColumns, pt::kInitialRows);
    pt::SetUp(table);
    return table;
}

// The data texts of a row named by a letter: grade "A", temperature "A2", ...
std::u16string DataText(char letter, int col) {
    std::string text(1, letter);
    if (col > 1) text += std::to_string(col);
    return U(text.c_str());
}

// A set-up table whose data rows are named by the letters of rows ("ABC").
CellStore TableOf(const std::string& rows) {
    CellStore table(pt::kColumns, static_cast<int>(rows.size()) + 1);
    pt::SetUp(table);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int c = 1; c < pt::kColumns; ++c) table.SetCell(c, static_cast<int>(i) + 1, DataText(rows[i], c));
    pt::Renumber(table);
    return table;
}

// The table side of the two row commands, in the window's order.
void AddAfter(CellStore& table, int current) {
    table.SetRowCount(table.RowCount() + 1);
    pt::InsertCopyAfter(table, current);
    pt::Renumber(table);
}

bool Delete(CellStore& table, int current) {
    if (!pt::DeleteShift(table, current)) return false;
    table.SetRowCount(table.RowCount() - 1);
    pt::Renumber(table);
    return true;
}

void ExpectHeaders(const CellStore& table) {
    EXPECT_EQ(table.Cell(0, 0), u"");
    EXPECT_EQ(table.Cell(1, 0), u"Марка стали");
    EXPECT_EQ(table.Cell(2, 0), u"Температура, град");
    EXPECT_EQ(table.Cell(3, 0), u"Предел текучести, МПа");
    EXPECT_EQ(table.Cell(4, 0), u"Предел прочности, МПа");
}

// Data rows 1.. read the letters of rows, each numbered with its index.
void ExpectRows(const CellStore& table, const std::string& rows) {
    ASSERT_EQ(table.RowCount(), static_cast<int>(rows.size()) + 1);
    ExpectHeaders(table);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        EXPECT_EQ(table.Cell(0, r), core::IntToStr(r)) << "row " << r;
        for (int c = 1; c < pt::kColumns; ++c) EXPECT_EQ(table.Cell(c, r), DataText(rows[i], c)) << "row " << r;
    }
}

TEST(PropertyTable, FreshTableHasHeadersNumbersAndEmptyDataCells) {
    const CellStore table = FreshTable();
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.ColCount(), 5);
    EXPECT_EQ(table.FixedRows(), 1);
    EXPECT_EQ(table.FixedCols(), 1);
    ExpectHeaders(table);
    EXPECT_EQ(table.Cell(0, 1), u"1");
    EXPECT_EQ(table.Cell(0, 2), u"2");
    EXPECT_EQ(table.Cell(0, 3), u"3");
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 5; ++c) EXPECT_EQ(table.Cell(c, r), u"") << c << ", " << r;
}

// ---- Row commands -----------------------------------------------------------------

struct RowCommandCase {
    const char* name;
    const char* rows;
    bool add;  // else delete
    int current;
    const char* expected;
    bool done;
    char hidden;  // after a delete: the letter left stored in the row that dropped out of view
};

const RowCommandCase kRowCommands[] = {
    {"AddAfterFirst", "ABC", true, 1, "AABC", true, 0},
    {"AddAfterMiddle", "ABCD", true, 2, "ABBCD", true, 0},
    {"AddAfterLast", "ABC", true, 3, "ABCC", true, 0},
    {"DeleteFirst", "ABCD", false, 1, "BCD", true, 'D'},
    {"DeleteSecondOfFour", "ABCD", false, 2, "ACD", true, 'D'},
    {"DeleteLast", "ABCD", false, 4, "ABC", true, 'D'},
    {"DeleteRefusedAtThreeDataRows", "ABC", false, 2, "ABC", false, 0},
    {"DeleteLastRefusedAtThreeDataRows", "ABC", false, 3, "ABC", false, 0},
};

class RowCommandTest : public ::testing::TestWithParam<RowCommandCase> {};

TEST_P(RowCommandTest, GivesTheRowsNumberedFromOne) {
    const RowCommandCase& p = GetParam();
    CellStore table = TableOf(p.rows);
    if (p.add) {
        AddAfter(table, p.current);
    } else {
        EXPECT_EQ(Delete(table, p.current), p.done);
    }
    ExpectRows(table, p.expected);
    if (p.hidden != 0) {
        const int dropped = table.RowCount();
        for (int c = 1; c < pt::kColumns; ++c) EXPECT_EQ(table.Cell(c, dropped), DataText(p.hidden, c));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RowCommandTest, ::testing::ValuesIn(kRowCommands), core_test::CaseName());

TEST(PropertyTable, DeletingTheLastRowThenAddingNeverShowsItsOldTexts) {
    CellStore table = TableOf("ABCD");
    ASSERT_TRUE(Delete(table, 4));
    AddAfter(table, 1);
    ExpectRows(table, "AABC");  // row 4 is C moved down, not the deleted D
}

TEST(PropertyTable, ResultStoredBeyondTheTableIsOverwrittenWhenItsRowComesIntoView) {
    CellStore table = TableOf("ABC");
    table.SetCell(3, 4, u"278.78");
    table.SetCell(4, 4, u"431.88");
    AddAfter(table, 1);
    ExpectRows(table, "AABC");
}

TEST(PropertyTable, RowCommandsKeepTextsOfWiderLoadedTables) {
    // A table loaded with seven columns and shown with five keeps the texts of
    // columns 5 and 6; the row commands then copy the visible columns only.
    CellStore table = TableOf("ABCD");
    table.SetCell(6, 2, u"wide B");
    AddAfter(table, 1);
    ExpectRows(table, "AABCD");
    EXPECT_EQ(table.Cell(6, 2), u"wide B");
    EXPECT_EQ(table.Cell(6, 3), u"");
    ASSERT_TRUE(Delete(table, 2));
    ExpectRows(table, "ABCD");
    EXPECT_EQ(table.Cell(6, 2), u"wide B");
}

TEST(PropertyTable, RenumberWritesEveryDataRowAndNothingElse) {
    CellStore table(5, 6);
    table.SetCell(0, 1, u"7");
    table.SetCell(0, 5, u"?");
    table.SetCell(0, 6, u"hidden");
    pt::Renumber(table);
    EXPECT_EQ(table.Cell(0, 0), u"");
    for (int r = 1; r < 6; ++r) EXPECT_EQ(table.Cell(0, r), core::IntToStr(r));
    EXPECT_EQ(table.Cell(0, 6), u"hidden");
}

// ---- Selectors -----------------------------------------

TEST(PropertyTable, SelectorsOfferOneToTheLastDataRow) {
    EXPECT_EQ(pt::SelectorItemCount(5), 4);
    EXPECT_EQ(pt::SelectorItemCount(4), 3);
    EXPECT_EQ(pt::SelectorItemCount(2), 1);
    EXPECT_EQ(pt::SelectorItemCount(1), 0);
    EXPECT_EQ(pt::SelectorItemCount(0), 0);
    EXPECT_EQ(pt::SelectorItemCount(2147483647), 2147483646);
}

}  // namespace
