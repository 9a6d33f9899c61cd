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
    EXPECT_EQ(table.Cell(pt::kRowNumberColumn, 0), u"");
    EXPECT_EQ(table.Cell(pt::kGradeColumn, 0), u"Марка стали");
    EXPECT_EQ(table.Cell(pt::kTemperatureColumn, 0), u"Температура, град");
    EXPECT_EQ(table.Cell(pt::kYieldColumn, 0), u"Предел текучести, МПа");
    EXPECT_EQ(table.Cell(pt::kTensileColumn, 0), u"Предел прочности, МПа");
    for (int c = 0; c < pt::kColumns; ++c) EXPECT_EQ(table.Cell(c, 0), pt::Heading(c)) << "column " << c;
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
    EXPECT_EQ(table.ColCount(), pt::kColumns);
    EXPECT_EQ(table.FixedRows(), 1);
    EXPECT_EQ(table.FixedCols(), 1);
    ExpectHeaders(table);
    EXPECT_EQ(table.Cell(0, 1), u"1");
    EXPECT_EQ(table.Cell(0, 2), u"2");
    EXPECT_EQ(table.Cell(0, 3), u"3");
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < pt::kColumns; ++c) EXPECT_EQ(table.Cell(c, r), u"") << c << ", " << r;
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
    table.SetCell(pt::kYieldColumn, 4, u"278.78");
    table.SetCell(pt::kTensileColumn, 4, u"431.88");
    AddAfter(table, 1);
    ExpectRows(table, "AABC");
}

TEST(PropertyTable, RowCommandsKeepTextsOfWiderLoadedTables) {
    // A table loaded with two columns more than it shows keeps the texts of
    // those columns; the row commands then copy the visible columns only.
    const int wide = pt::kColumns + 1;
    CellStore table = TableOf("ABCD");
    table.SetCell(wide, 2, u"wide B");
    AddAfter(table, 1);
    ExpectRows(table, "AABCD");
    EXPECT_EQ(table.Cell(wide, 2), u"wide B");
    EXPECT_EQ(table.Cell(wide, 3), u"");
    ASSERT_TRUE(Delete(table, 2));
    ExpectRows(table, "ABCD");
    EXPECT_EQ(table.Cell(wide, 2), u"wide B");
}

TEST(PropertyTable, RenumberWritesEveryDataRowAndNothingElse) {
    CellStore table(pt::kColumns, 6);
    table.SetCell(0, 1, u"7");
    table.SetCell(0, 5, u"?");
    table.SetCell(0, 6, u"hidden");
    pt::Renumber(table);
    EXPECT_EQ(table.Cell(0, 0), u"");
    for (int r = 1; r < 6; ++r) EXPECT_EQ(table.Cell(0, r), core::IntToStr(r));
    EXPECT_EQ(table.Cell(0, 6), u"hidden");
}

// ---- The columns -----------------------------------------

// The five columns every property file holds, in their places, as the window,
// the file and the report have always had them.
struct DesignedColumn {
    const char* name;
    pt::ColumnId id;
    int place;
    const char16_t* heading;
    int width;
    bool number;
    bool interpolated;
    bool checked;
    pt::ReportForm report;
};

// clang-format off
const DesignedColumn kDesignedColumns[] = {
    {"RowNumber",   pt::ColumnId::RowNumber,   0, u"",                      25,  false, false, false, pt::ReportForm::RowNumber},
    {"Grade",       pt::ColumnId::Grade,       1, u"Марка стали",           150, false, false, false, pt::ReportForm::Text},
    {"Temperature", pt::ColumnId::Temperature, 2, u"Температура, град",     150, true,  false, true,  pt::ReportForm::Number},
    {"Yield",       pt::ColumnId::Yield,       3, u"Предел текучести, МПа", 150, true,  true,  true,  pt::ReportForm::Strength},
    {"Tensile",     pt::ColumnId::Tensile,     4, u"Предел прочности, МПа", 150, true,  true,  true,  pt::ReportForm::Strength},
};
// clang-format on

class DesignedColumnTest : public ::testing::TestWithParam<DesignedColumn> {};

TEST_P(DesignedColumnTest, KeepsItsPlaceHeadingWidthAndRoles) {
    const DesignedColumn& d = GetParam();
    ASSERT_EQ(pt::ColumnOf(d.id), d.place);
    ASSERT_LT(d.place, pt::kColumnsOfEveryFile);
    const pt::Column& column = pt::kColumnList[d.place];
    EXPECT_EQ(column.heading, std::u16string_view(d.heading));
    EXPECT_EQ(column.width, d.width);
    EXPECT_EQ(column.number, d.number);
    EXPECT_EQ(column.interpolated, d.interpolated);
    EXPECT_EQ(column.checked, d.checked);
    EXPECT_EQ(column.report, d.report);
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignedColumnTest, ::testing::ValuesIn(kDesignedColumns), core_test::CaseName());

TEST(PropertyTable, EveryFileHoldsTheDesignedColumns) {
    EXPECT_EQ(pt::kColumnsOfEveryFile, static_cast<int>(std::size(kDesignedColumns)));
    EXPECT_GE(pt::kColumns, pt::kColumnsOfEveryFile);
}

// The sets every layer iterates follow the list's flags, in the list's order,
// and each identity and heading names one column.
TEST(PropertyTable, ColumnSetsFollowTheList) {
    std::vector<int> strengths;
    std::vector<int> checked;
    std::vector<int> numbers;
    for (int c = 0; c < pt::kColumns; ++c) {
        const pt::Column& column = pt::kColumnList[c];
        if (column.interpolated) strengths.push_back(c);
        if (column.checked) checked.push_back(c);
        if (column.number) numbers.push_back(c);
        EXPECT_EQ(pt::ColumnOf(column.id), c) << "column " << c;
        if (!column.heading.empty()) {
            EXPECT_EQ(pt::ColumnHeaded(column.heading), c) << "column " << c;
        }
        EXPECT_EQ(pt::IsInterpolated(c), column.interpolated) << "column " << c;
        EXPECT_EQ(pt::Heading(c), column.heading) << "column " << c;
        // A strength is a number the checks read and the report gives in MPa.
        if (column.interpolated) {
            EXPECT_TRUE(column.number && column.checked) << "column " << c;
            EXPECT_EQ(column.report, pt::ReportForm::Strength) << "column " << c;
        }
    }
    EXPECT_EQ(std::vector<int>(pt::kStrengthColumns.begin(), pt::kStrengthColumns.end()), strengths);
    EXPECT_EQ(std::vector<int>(pt::kCheckedColumns.begin(), pt::kCheckedColumns.end()), checked);
    EXPECT_EQ(pt::NumberColumns(), numbers);
    EXPECT_EQ(pt::Heading(-1), u"");
    EXPECT_EQ(pt::Heading(pt::kColumns), u"");
    EXPECT_FALSE(pt::IsInterpolated(pt::kColumns));
    EXPECT_EQ(pt::ColumnHeaded(u"нет такого"), -1);
}

// A file of the designed columns or more keeps its count, and the list's
// later columns come beside a file written before them; a file of fewer
// columns than every file holds keeps its count, as it always did.
TEST(PropertyTable, ColumnsAfterLoadKeepTheFilesAndAddTheLaterOnes) {
    for (int n = 0; n < pt::kColumnsOfEveryFile; ++n) EXPECT_EQ(pt::ColumnsAfterLoad(n), n) << n;
    for (int n = pt::kColumnsOfEveryFile; n < pt::kColumns; ++n) EXPECT_EQ(pt::ColumnsAfterLoad(n), pt::kColumns) << n;
    for (int n = pt::kColumns; n < pt::kColumns + 3; ++n) EXPECT_EQ(pt::ColumnsAfterLoad(n), n) << n;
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
