#include "core/Interpolation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core_test::PrintTo;
using core::CellStore;
using core_test::Bits;
using core_test::Snapshot;
using core_test::U;
using core_test::WithSeparator;

// Grade, temperature, yield strength, tensile strength of one data row; a
// '.' stands for the separator under test.
using RowTexts = std::array<const char*, 4>;
using DataRows = std::array<RowTexts, 3>;

// A fresh property table with data rows 1..3 filled in.
CellStore TableWith(const DataRows& rows, char16_t separator) {
    CellStore table(5, 4);
    core::property_table::SetUp(table);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            table.SetCell(c + 1, r + 1, WithSeparator(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], separator));
    return table;
}

constexpr int kSnapCols = 6;
constexpr int kSnapRows = 12;

// ---- Results ------------------------------------------------------------------------

struct ResultCase {
    const char* name;
    DataRows rows;
    std::array<const char*, 3> selectors;
    int resultRow;
    const char* yield;    // expected texts of (3, resultRow) and (4, resultRow)
    const char* tensile;
};

const ResultCase kResultCases[] = {
    {"HalvesGoToTheEvenNeighbour",
     {{{"", "20", "245", "440"}, {"", "35", "", ""}, {"", "100", "235", "430"}}}, {"1", "3", "2"}, 2,
     "243.12", "438.12"},
    {"RisingValueHalfRoundsUp",
     {{{"", "20", "245", "430"}, {"", "35", "", ""}, {"", "100", "235", "440"}}}, {"1", "3", "2"}, 2,
     "243.12", "431.88"},
    {"ExtendedSumLandsOnAHalf",
     {{{"", "20", "280", ""}, {"", "21", "", ""}, {"", "100", "182", ""}}}, {"1", "3", "2"}, 2, "278.78", "0"},
    {"WholeNumberHasNoSeparator",
     {{{"", "20", "196", ""}, {"", "100", "", ""}, {"", "300", "182", ""}}}, {"1", "3", "2"}, 2, "192", "0"},
    {"AtTheFirstTemperature",
     {{{"", "20", "245", "440"}, {"", "20", "", ""}, {"", "100", "235", "430"}}}, {"1", "3", "2"}, 2, "0", "0"},
    {"AtTheSecondTemperature",
     {{{"", "20", "245", "440"}, {"", "100", "", ""}, {"", "100", "235", "430"}}}, {"1", "3", "2"}, 2, "0", "0"},
    {"FirstRowHotter",
     {{{"", "100", "245", "440"}, {"", "35", "", ""}, {"", "20", "235", "430"}}}, {"1", "3", "2"}, 2, "0", "0"},
    {"EqualValuesUnrounded",
     {{{"", "20", "245.123", "1.005"}, {"", "50", "", ""}, {"", "100", "245.123", "1.005"}}}, {"1", "3", "2"}, 2,
     "245.123", "1.005"},
    {"EmptyValueIsZero",
     {{{"", "20", "", "440"}, {"", "50", "", ""}, {"", "100", "235", "440"}}}, {"1", "3", "2"}, 2, "88.12", "440"},
    {"EmptyTemperatureIsZero",
     {{{"", "", "100", "300"}, {"", "50", "", ""}, {"", "100", "200", "100"}}}, {"1", "3", "2"}, 2, "150", "200"},
    {"FreshTable", {{{"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}}}, {"1", "3", "2"}, 2, "0", "0"},
    {"ResultIntoTheFirstRow",
     {{{"", "20", "245", "440"}, {"", "35", "", ""}, {"", "100", "235", "430"}}}, {"1", "3", "1"}, 1, "0", "0"},
    {"SelectorWithLeadingSpace",
     {{{"", "20", "245", "440"}, {"", "35", "", ""}, {"", "100", "235", "430"}}}, {"1", "3", " 2"}, 2,
     "243.12", "438.12"},
    {"SelectorWithPlus",
     {{{"", "20", "245", "440"}, {"", "35", "", ""}, {"", "100", "235", "430"}}}, {"1", "+3", "+2"}, 2,
     "243.12", "438.12"},
    {"SelectorWithLeadingZero",
     {{{"", "20", "245", "440"}, {"", "35", "", ""}, {"", "100", "235", "430"}}}, {"01", "3", "02"}, 2,
     "243.12", "438.12"},
    {"SelectorInHexadecimal",
     {{{"", "20", "245", "440"}, {"", "35", "", ""}, {"", "100", "235", "430"}}}, {"1", "$3", "$2"}, 2,
     "243.12", "438.12"},
    {"DecimalTexts",
     {{{"", "20.5", "245.5", "440.25"}, {"", "60.25", "", ""}, {"", "100.5", "235.5", "430.25"}}},
     {"1", "3", "2"}, 2, "240.53", "435.28"},
    {"NegativeTemperatures",
     {{{"", "-40", "300", "500"}, {"", "-10", "", ""}, {"", "20", "280", "470"}}}, {"1", "3", "2"}, 2, "290",
     "485"},
    {"ResultRowBeyondTheTable",
     {{{"", "-10", "100", "200"}, {"", "", "", ""}, {"", "10", "200", "400"}}}, {"1", "3", "10"}, 10, "150",
     "300"},
    {"ResultRowBeyondTheTableOutsideTheRange",
     {{{"", "20", "245", "440"}, {"", "", "", ""}, {"", "100", "235", "430"}}}, {"1", "3", "10"}, 10, "0", "0"},
    {"FarResultRow",
     {{{"", "-10", "100", "200"}, {"", "", "", ""}, {"", "10", "200", "400"}}}, {"1", "3", "2147483647"},
     2147483647, "150", "300"},
};

class InterpolationResultTest : public ::testing::TestWithParam<std::tuple<ResultCase, char16_t>> {};

TEST_P(InterpolationResultTest, WritesOnlyTheTwoResultCells) {
    const auto& [p, separator] = GetParam();
    CellStore table = TableWith(p.rows, separator);
    auto expected = Snapshot(table, kSnapCols, kSnapRows);

    ASSERT_FALSE(core::Interpolate(table, U(p.selectors[0]), U(p.selectors[1]), U(p.selectors[2]), separator));

    EXPECT_EQ(table.Cell(3, p.resultRow), WithSeparator(p.yield, separator));
    EXPECT_EQ(table.Cell(4, p.resultRow), WithSeparator(p.tensile, separator));
    EXPECT_EQ(table.RowCount(), 4);
    if (p.resultRow < kSnapRows) {
        const auto at = [&](int c) { return static_cast<std::size_t>(p.resultRow * kSnapCols + c); };
        expected[at(3)] = WithSeparator(p.yield, separator);
        expected[at(4)] = WithSeparator(p.tensile, separator);
    }
    EXPECT_EQ(Snapshot(table, kSnapCols, kSnapRows), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterpolationResultTest,
                         core_test::WithBothSeparators(kResultCases),
                         core_test::CaseName());

// 98 * 79 / 80 + 182 is 278.775 exactly; in extended precision the sum times
// 100 is 27877.5 and goes to the even 27878. The same formula in double
// arithmetic lands below the half and would give 278.77.
TEST(InterpolateValue, EvaluatesInExtendedPrecision) {
    const double stored = core::InterpolateValue(20.0, 100.0, 21.0, 280.0, 182.0);
    EXPECT_EQ(stored, 278.78) << Bits(stored);
    EXPECT_EQ(core::FloatToStr(stored, u'.'), u"278.78");

    const double inDouble = 182.0 + ((280.0 - 182.0) * (100.0 - 21.0)) / (100.0 - 20.0);
    const double roundedFromDouble = core::StoreDouble(core::RoundTo(inDouble, -2));
    EXPECT_EQ(core::FloatToStr(roundedFromDouble, u'.'), u"278.77") << Bits(roundedFromDouble);
}

TEST(InterpolateValue, EqualValuesAreReturnedBitForBit) {
    const double v = 245.123456789012345;
    const double result = core::InterpolateValue(20.0, 100.0, 50.0, v, v);
    EXPECT_EQ(result, v) << Bits(result);
    EXPECT_EQ(core::InterpolateValue(20.0, 100.0, 20.0, v, v), 0.0);  // the bounds come first
}

TEST(InterpolateValue, ResultStaysBetweenTheValuesAtTheDoubleLimits) {
    const double big = 1.7976931348623157e308;
    const double result = core::InterpolateValue(0.0, 1.0, 0.999999, -big, big);
    EXPECT_LE(result, big) << Bits(result);
    EXPECT_GT(result, 0.99 * big) << Bits(result);
}

// ---- Conversion failures and the input repair ----------------------------------------

struct FailureCase {
    const char* name;
    char16_t separator;
    DataRows rows;
    std::array<const char*, 3> selectors;
    DataRows interpolated;  // rows 1..3 after the failed command
    DataRows repaired;      // and after the input repair
};

const DataRows kMixedInputs = {{{"St3", "20", "245", ""}, {"09G2S", "35", "", "x"}, {"", "100", "  ", "430"}}};
const DataRows kMixedRepaired = {{{"St3", "20", "245", "0"}, {"09G2S", "35", "0", "0"}, {"", "100", "0", "430"}}};
const DataRows kGoodInputs = {{{"A", "20", "245", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "430"}}};
const DataRows kGoodRepaired = {{{"A", "20", "245", "440"}, {"B", "35", "0", "0"}, {"C", "100", "235", "430"}}};

const FailureCase kFailureCases[] = {
    {"EmptySelector", u'.', kMixedInputs, {"", "3", "2"}, kMixedInputs, kMixedRepaired},
    {"SelectorWithTrailingSpace", u'.', kMixedInputs, {"1", "3", "2 "}, kMixedInputs, kMixedRepaired},
    {"SelectorHoldingAWord", u'.', kMixedInputs, {"1", "three", "2"}, kMixedInputs, kMixedRepaired},
    {"SelectorBeyondInt32", u'.', kGoodInputs, {"2147483648", "3", "2"}, kGoodInputs, kGoodRepaired},
    {"HeaderRowSelected", u'.', kGoodInputs, {"0", "3", "2"}, kGoodInputs, kGoodRepaired},
    {"TemperatureOfLetters", u'.',
     {{{"A", "20", "245", "440"}, {"B", "35", "", ""}, {"C", "abc", "235", "430"}}}, {"1", "3", "2"},
     {{{"A", "20", "245", "440"}, {"B", "35", "", ""}, {"C", "abc", "235", "430"}}},
     {{{"A", "20", "245", "440"}, {"B", "35", "0", "0"}, {"C", "0", "235", "430"}}}},
    {"TemperatureOfSpacesOnly", u'.',
     {{{"A", " ", "245", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "430"}}}, {"1", "3", "2"},
     {{{"A", " ", "245", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "430"}}},
     {{{"A", "0", "245", "440"}, {"B", "35", "0", "0"}, {"C", "100", "235", "430"}}}},
    {"PointUnderCommaSeparator", u',',
     {{{"A", "20", "235.5", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "430"}}}, {"1", "3", "2"},
     {{{"A", "20", "235.5", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "430"}}},
     {{{"A", "20", "0", "440"}, {"B", "35", "0", "0"}, {"C", "100", "235", "430"}}}},
    {"CommaUnderPointSeparator", u'.',
     {{{"A", "20", "245", "440"}, {"B", "35", "", ""}, {"C", "100,5", "235", "430"}}}, {"1", "3", "2"},
     {{{"A", "20", "245", "440"}, {"B", "35", "", ""}, {"C", "100,5", "235", "430"}}},
     {{{"A", "20", "245", "440"}, {"B", "35", "0", "0"}, {"C", "0", "235", "430"}}}},
    {"TensileFailsAfterYieldWritten", u'.',
     {{{"A", "20", "245", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "4x0"}}}, {"1", "3", "2"},
     {{{"A", "20", "245", "440"}, {"B", "35", "243.12", ""}, {"C", "100", "235", "4x0"}}},
     {{{"A", "20", "245", "440"}, {"B", "35", "243.12", "0"}, {"C", "100", "235", "0"}}}},
    {"BeyondTheExtendedRange", u'.',
     {{{"A", "20", "1e5000", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "430"}}}, {"1", "3", "2"},
     {{{"A", "20", "1e5000", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "430"}}},
     {{{"A", "20", "0", "440"}, {"B", "35", "0", "0"}, {"C", "100", "235", "430"}}}},
};

class InterpolationFailureTest : public ::testing::TestWithParam<FailureCase> {};

void ExpectDataRows(const CellStore& table, const DataRows& rows, char16_t separator) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(table.Cell(c + 1, r + 1),
                      WithSeparator(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], separator))
                << "cell (" << c + 1 << ", " << r + 1 << ")";
}

TEST_P(InterpolationFailureTest, ReportsThenRepairsOnlyTheNumericColumns) {
    const FailureCase& p = GetParam();
    // The case texts are written as they must stand: no separator substitution.
    CellStore table = TableWith(p.rows, u'.');
    table.SetCell(2, 4, u"hidden");  // rows at or beyond the count are never repaired

    ASSERT_TRUE(core::Interpolate(table, U(p.selectors[0]), U(p.selectors[1]), U(p.selectors[2]), p.separator));
    ExpectDataRows(table, p.interpolated, u'.');

    core::RepairInputs(table, p.separator);
    ExpectDataRows(table, p.repaired, u'.');
    for (int r = 1; r < 4; ++r) EXPECT_EQ(table.Cell(0, r), core::IntToStr(r));
    EXPECT_EQ(table.Cell(2, 0), u"Температура, град");
    EXPECT_EQ(table.Cell(3, 0), u"Предел текучести, МПа");
    EXPECT_EQ(table.Cell(2, 4), u"hidden");
    EXPECT_EQ(table.Cell(3, 4), u"");  // empty, and not made "0"
}

INSTANTIATE_TEST_SUITE_P(Cases, InterpolationFailureTest, ::testing::ValuesIn(kFailureCases),
                         core_test::CaseName());

TEST(RepairInputs, LeavesNumbersAsTypedAndRepairsEveryDataRow) {
    CellStore table(5, 7);
    core::property_table::SetUp(table);
    table.SetCell(2, 1, u" 20 ");
    table.SetCell(3, 1, u"1e309");  // a number, though too large to store as a double
    table.SetCell(4, 1, u".5");
    table.SetCell(2, 6, u"-");
    table.SetCell(1, 6, u"");
    table.SetCell(5, 6, u"");
    core::RepairInputs(table, u'.');
    EXPECT_EQ(table.Cell(2, 1), u" 20 ");
    EXPECT_EQ(table.Cell(3, 1), u"1e309");
    EXPECT_EQ(table.Cell(4, 1), u".5");
    EXPECT_EQ(table.Cell(2, 6), u"0");
    for (int r = 2; r < 7; ++r)
        for (int c = 2; c < 5; ++c) EXPECT_EQ(table.Cell(c, r), u"0") << c << ", " << r;
    EXPECT_EQ(table.Cell(1, 6), u"");
    EXPECT_EQ(table.Cell(5, 6), u"");
}

// ---- Failures that leave the command ---------------------------------------------------

struct IndexFailureCase {
    const char* name;
    std::array<const char*, 3> selectors;
};

const IndexFailureCase kIndexFailures[] = {
    {"FirstRow", {"-1", "3", "2"}},
    {"SecondRow", {"1", "-1", "2"}},
    {"ResultRow", {"1", "3", "-1"}},
    {"HexadecimalMinusOne", {"1", "3", "$FFFFFFFF"}},
};

class InterpolationIndexTest : public ::testing::TestWithParam<IndexFailureCase> {};

TEST_P(InterpolationIndexTest, NegativeRowFailsBeforeAnythingIsWritten) {
    CellStore table = TableWith(kGoodInputs, u'.');
    const auto before = Snapshot(table, kSnapCols, kSnapRows);
    const auto& s = GetParam().selectors;
    try {
        core::Interpolate(table, U(s[0]), U(s[1]), U(s[2]), u'.');
        FAIL() << "no index failure";
    } catch (const core::EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
    }
    EXPECT_EQ(Snapshot(table, kSnapCols, kSnapRows), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterpolationIndexTest, ::testing::ValuesIn(kIndexFailures),
                         core_test::CaseName());

TEST(Interpolate, ValueBeyondTheDoubleRangeOverflowsAfterTheFirstColumnIsWritten) {
    const DataRows rows = {{{"A", "20", "245", "1e309"}, {"B", "35", "", "old"}, {"C", "100", "235", "430"}}};
    CellStore table = TableWith(rows, u'.');
    EXPECT_THROW(core::Interpolate(table, u"1", u"3", u"2", u'.'), core::EOverflow);
    EXPECT_EQ(table.Cell(3, 2), u"243.12");
    EXPECT_EQ(table.Cell(4, 2), u"old");
    EXPECT_EQ(table.Cell(4, 1), u"1e309");  // no repair followed
}

TEST(Interpolate, TemperatureBeyondTheDoubleRangeOverflowsBeforeAnythingIsWritten) {
    const DataRows rows = {{{"A", "20", "245", "440"}, {"B", "-2e308", "", ""}, {"C", "100", "235", "430"}}};
    CellStore table = TableWith(rows, u'.');
    const auto before = Snapshot(table, kSnapCols, kSnapRows);
    EXPECT_THROW(core::Interpolate(table, u"1", u"3", u"2", u'.'), core::EOverflow);
    EXPECT_EQ(Snapshot(table, kSnapCols, kSnapRows), before);
}

}  // namespace
