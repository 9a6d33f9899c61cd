/*
 * Checks RowNumbering, a sorted list of row ranges that each carry an offset. Ends are exclusive:
 * {1, 5, 0} and {5, 9, 0} join into {1, 9, 0}. Each table case builds a numbering from its ranges,
 * applies one change, and compares the whole resulting list. Remove's end is wider than int, so
 * INT_MAX + 1 can reach the last row. Further tests cover the lookup of a row's range and which
 * texts count as a row's own number.
 */
#include "core/RowNumbering.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/core/CoreTestSupport.h"

namespace {

using core::RowNumbering;
using core_test::PrintTo;
using core_test::U;
using Range = RowNumbering::Range;

// Ranges go through Add one by one, so neighbours with equal offsets merge and the order sorts.
// The result can hold fewer ranges than were given.
RowNumbering Of(const std::vector<Range>& ranges) {
    RowNumbering numbering;
    for (const Range& r : ranges) numbering.Add(r);
    return numbering;
}

// ---- Ranges after each change ------------------------------------------------------

struct ChangeCase {
    const char* name;
    std::vector<Range> before;
    // A captureless lambda converts to this function pointer, which lets every case live in one
    // constant table.
    void (*change)(RowNumbering&);
    // The complete expected list, in order. A leftover, split or unmerged range fails the
    // comparison.
    std::vector<Range> after;
};

// clang-format off
const ChangeCase kChangeCases[] = {
    {"AddJoinsTheRangeBefore",        {{1, 5, 0}},             [](RowNumbering& n) { n.Add({5, 9, 0}); },                  {{1, 9, 0}}},
    {"AddJoinsTheRangeAfter",         {{5, 9, 0}},             [](RowNumbering& n) { n.Add({1, 5, 0}); },                  {{1, 9, 0}}},
    {"AddFillsAGapBetweenTwo",        {{1, 3, 0}, {4, 9, 0}},  [](RowNumbering& n) { n.Add({3, 4, 0}); },                  {{1, 9, 0}}},
    {"AddKeepsOtherOffsetsApart",     {{1, 5, 1}},             [](RowNumbering& n) { n.Add({5, 9, 0}); },                  {{1, 5, 1}, {5, 9, 0}}},
    {"AddKeepsTheRangesSorted",       {{7, 9, 0}},             [](RowNumbering& n) { n.Add({1, 3, 0}); },                  {{1, 3, 0}, {7, 9, 0}}},
    {"RemoveSplitsARange",            {{1, 9, 0}},             [](RowNumbering& n) { n.Remove(4, 6); },                    {{1, 4, 0}, {6, 9, 0}}},
    {"RemoveCutsTheEnds",             {{1, 5, 0}, {6, 9, 2}},  [](RowNumbering& n) { n.Remove(3, 7); },                    {{1, 3, 0}, {7, 9, 2}}},
    {"RemoveOutsideChangesNothing",   {{1, 5, 0}},             [](RowNumbering& n) { n.Remove(5, 9); },                    {{1, 5, 0}}},
    {"RemoveUpToTheLastRow",          {{1, INT_MAX, 0}},       [](RowNumbering& n) { n.Remove(3, INT_MAX + 1LL); },        {{1, 3, 0}}},
    // Adding after row 2 of rows 1..5: rows 2..4 move down, row 3 reads as row 2 read.
    {"MoveDownKeepsTheTexts",         {{1, 6, 0}},             [](RowNumbering& n) { n.Move(3, 6, 2, 5, +1); },            {{1, 3, 0}, {3, 6, -1}}},
    // Deleting row 2 of rows 1..5: rows 3..5 move up and read as before.
    {"MoveUpKeepsTheTexts",           {{1, 6, 0}},             [](RowNumbering& n) { n.Move(2, 5, 3, 6, -1); },            {{1, 2, 0}, {2, 5, 1}, {5, 6, 0}}},
    {"MoveOfUnnumberedRowsAddsNone",  {{8, 9, 0}},             [](RowNumbering& n) { n.Move(1, 6, 1, 5, +1); },            {{8, 9, 0}}},
};
// clang-format on

class RowNumberingChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(RowNumberingChangeTest, GivesTheRanges) {
    const ChangeCase& c = GetParam();
    RowNumbering numbering = Of(c.before);
    c.change(numbering);
    EXPECT_EQ(numbering.Ranges(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowNumberingChangeTest, ::testing::ValuesIn(kChangeCases), core_test::CaseName());

// At gives the range that holds the row, or null. Since ends are exclusive, rows 4 and 8 fall
// outside {1, 4} and {6, 8}, and row 0 lies before both.
TEST(RowNumbering, AtFindsTheRangeOfARow) {
    const RowNumbering numbering = Of({{1, 4, 0}, {6, 8, -2}});
    EXPECT_EQ(numbering.At(0), nullptr);
    ASSERT_NE(numbering.At(3), nullptr);
    EXPECT_EQ(*numbering.At(3), (Range{1, 4, 0}));
    EXPECT_EQ(numbering.At(4), nullptr);
    ASSERT_NE(numbering.At(7), nullptr);
    EXPECT_EQ(numbering.At(7)->offset, -2);
    EXPECT_EQ(numbering.At(8), nullptr);
}

// ---- A row's own number ------------------------------------------------------------

struct OwnNumberCase {
    const char* name;
    int row;
    const char* text;
    // True only for the row's plain decimal digits. A sign, a blank, a leading zero, another row's
    // number, or more than ten characters all give false.
    bool own;
};

// clang-format off
const OwnNumberCase kOwnNumberCases[] = {
    {"RowZero",                  0,          "0",          true},
    {"TwoDigits",                12,         "12",         true},
    {"DigitsTurned",             12,         "21",         false},
    {"LeadingZero",              7,          "07",         false},
    {"LeadingBlank",             7,          " 7",         false},
    {"Empty",                    7,          "",           false},
    {"PlusSign",                 7,          "+7",         false},
    {"AnotherRowsNumber",        8,          "7",          false},
    {"LastNumberedRow",          2147483646, "2147483646", true},
    {"LastRowIsNeverNumbered",   INT_MAX,    "2147483647", false},
    {"LongerThanAnyRowNumber",   1,          "00000000001", false},
};
// clang-format on

class OwnNumberTest : public ::testing::TestWithParam<OwnNumberCase> {};

// The table expects INT_MAX to be false even when written exactly, while INT_MAX - 1 is still
// true.
TEST_P(OwnNumberTest, KnowsTheRowsOwnText) {
    const OwnNumberCase& c = GetParam();
    EXPECT_EQ(RowNumbering::IsOwnNumber(c.row, U(c.text)), c.own);
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnNumberTest, ::testing::ValuesIn(kOwnNumberCases), core_test::CaseName());

}  // namespace
