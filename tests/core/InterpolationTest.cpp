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

using core::CellStore;
using core_test::Bits;
using core_test::PrintTo;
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
            table.SetCell(c + 1, r + 1,
                          WithSeparator(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], separator));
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
    const char* yield;  // expected texts of (3, resultRow) and (4, resultRow)
    const char* tensile;
};

const DataRows kTypical = {{{"", "20", "245", "440"}, {"", "35", "", ""}, {"", "100", "235", "430"}}};

const ResultCase kResultCases[] = {
    {"HalvesGoToTheEvenNeighbour", kTypical, {"1", "3", "2"}, 2, "243.12", "438.12"},
    {"RisingValueHalfRoundsUp",
     {{{"", "20", "245", "430"}, {"", "35", "", ""}, {"", "100", "235", "440"}}},
     {"1", "3", "2"},
     2,
     "243.12",
     "431.88"},
    {"ExtendedSumLandsOnAHalf",
     {{{"", "20", "280", "400"}, {"", "21", "", ""}, {"", "100", "182", "400"}}},
     {"1", "3", "2"},
     2,
     "278.78",
     "400"},
    {"WholeNumberHasNoSeparator",
     {{{"", "20", "196", "0"}, {"", "100", "", ""}, {"", "300", "182", "0"}}},
     {"1", "3", "2"},
     2,
     "192",
     "0"},
    {"EqualValuesUnrounded",
     {{{"", "20", "245.123", "1.005"}, {"", "50", "", ""}, {"", "100", "245.123", "1.005"}}},
     {"1", "3", "2"},
     2,
     "245.123",
     "1.005"},
    {"ZeroIsANumber",
     {{{"", "0", "0", "300"}, {"", "50", "", ""}, {"", "100", "200", "100"}}},
     {"1", "3", "2"},
     2,
     "100",
     "200"},
    {"SelectorWithLeadingSpace", kTypical, {"1", "3", " 2"}, 2, "243.12", "438.12"},
    {"SelectorWithPlus", kTypical, {"1", "+3", "+2"}, 2, "243.12", "438.12"},
    {"SelectorWithLeadingZero", kTypical, {"01", "3", "02"}, 2, "243.12", "438.12"},
    {"SelectorInHexadecimal", kTypical, {"1", "$3", "$2"}, 2, "243.12", "438.12"},
    {"DecimalTexts",
     {{{"", "20.5", "245.5", "440.25"}, {"", "60.25", "", ""}, {"", "100.5", "235.5", "430.25"}}},
     {"1", "3", "2"},
     2,
     "240.53",
     "435.28"},
    {"NegativeTemperatures",
     {{{"", "-40", "300", "500"}, {"", "-10", "", ""}, {"", "20", "280", "470"}}},
     {"1", "3", "2"},
     2,
     "290",
     "485"},
};

class InterpolationResultTest : public ::testing::TestWithParam<std::tuple<ResultCase, char16_t>> {};

// Inputs typed with either decimal mark give the same results, written with
// the separator of the regional settings.
TEST_P(InterpolationResultTest, WritesOnlyTheTwoResultCells) {
    const auto& [p, separator] = GetParam();
    for (const char16_t typedMark : {u'.', u','}) {
        SCOPED_TRACE(typedMark == u'.' ? "typed with a point" : "typed with a comma");
        CellStore table = TableWith(p.rows, typedMark);
        auto expected = Snapshot(table, kSnapCols, kSnapRows);

        const core::InterpolationResult result =
            core::Interpolate(table, U(p.selectors[0]), U(p.selectors[1]), U(p.selectors[2]), separator);
        ASSERT_EQ(result.outcome, core::InterpolationOutcome::Done) << ::testing::PrintToString(result.message);

        EXPECT_EQ(table.Cell(3, p.resultRow), WithSeparator(p.yield, separator));
        EXPECT_EQ(table.Cell(4, p.resultRow), WithSeparator(p.tensile, separator));
        EXPECT_EQ(table.RowCount(), 4);
        const auto at = [&](int c) { return static_cast<std::size_t>(p.resultRow * kSnapCols + c); };
        expected[at(3)] = WithSeparator(p.yield, separator);
        expected[at(4)] = WithSeparator(p.tensile, separator);
        EXPECT_EQ(Snapshot(table, kSnapCols, kSnapRows), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InterpolationResultTest, core_test::WithBothSeparators(kResultCases),
                         core_test::CaseName());

TEST(Interpolate, FarResultRowIsWrittenWhenItsTemperatureIsThere) {
    CellStore table = TableWith({{{"", "-10", "100", "200"}, {"", "", "", ""}, {"", "10", "200", "400"}}}, u'.');
    table.SetCell(2, 2147483647, u"0");
    ASSERT_EQ(core::Interpolate(table, u"1", u"3", u"2147483647", u'.').outcome, core::InterpolationOutcome::Done);
    EXPECT_EQ(table.Cell(3, 2147483647), u"150");
    EXPECT_EQ(table.Cell(4, 2147483647), u"300");
}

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
}

TEST(InterpolateValue, ResultStaysBetweenTheValuesAtTheDoubleLimits) {
    const double big = 1.7976931348623157e308;
    const double result = core::InterpolateValue(0.0, 1.0, 0.999999, -big, big);
    EXPECT_LE(result, big) << Bits(result);
    EXPECT_GT(result, 0.99 * big) << Bits(result);
}

// ---- Refusals: nothing is written, the message says why -----------------------------

struct RefusalCase {
    const char* name;
    DataRows rows;
    std::array<const char*, 3> selectors;
    core::InterpolationOutcome outcome;
    const char16_t* message;  // the whole message box text
    // A cell written before the refusal: column 3 of the result row, or none.
    const char* yieldWritten = nullptr;
};

using enum core::InterpolationOutcome;

const DataRows kMixed = {{{"St3", "20", "245", ""}, {"09G2S", "35", "", "x"}, {"", "100", "  ", "430"}}};

const RefusalCase kRefusals[] = {
    // The result temperature must lie strictly between the other two: a 0
    // written here used to wipe measured values.
    {"AtTheFirstTemperature",
     {{{"", "20", "245", "440"}, {"", "20", "", ""}, {"", "100", "235", "430"}}},
     {"1", "3", "2"},
     OutOfRange,
     u"Температура строки результата должна лежать строго между температурами первой и второй строк.\n"
     u"Первая: строка 1, 20 град; Вторая: строка 3, 100 град; Результат: строка 2, 20 град."},
    {"AtTheSecondTemperature",
     {{{"", "20", "245", "440"}, {"", "100", "", ""}, {"", "100", "235", "430"}}},
     {"1", "3", "2"},
     OutOfRange,
     u"Температура строки результата должна лежать строго между температурами первой и второй строк.\n"
     u"Первая: строка 1, 20 град; Вторая: строка 3, 100 град; Результат: строка 2, 100 град."},
    {"FirstRowHotter",
     {{{"", "100", "245", "440"}, {"", "35", "", ""}, {"", "20", "235", "430"}}},
     {"1", "3", "2"},
     OutOfRange,
     u"Температура строки результата должна лежать строго между температурами первой и второй строк.\n"
     u"Первая: строка 1, 100 град; Вторая: строка 3, 20 град; Результат: строка 2, 35 град."},
    {"ResultIntoTheFirstRow",
     kTypical,
     {"1", "3", "1"},
     OutOfRange,
     u"Температура строки результата должна лежать строго между температурами первой и второй строк.\n"
     u"Первая: строка 1, 20 град; Вторая: строка 3, 100 град; Результат: строка 1, 20 град."},
    {"BeyondTheSecondTemperature",
     {{{"", "20", "245", "440"}, {"", "2e2", "", ""}, {"", "1,0e2", "235", "430"}}},
     {"1", "3", "2"},
     OutOfRange,
     u"Температура строки результата должна лежать строго между температурами первой и второй строк.\n"
     u"Первая: строка 1, 20 град; Вторая: строка 3, 1,0e2 град; Результат: строка 2, 2e2 град."},
    // The first input that is empty or not a number is named; counting an
    // empty cell as 0 used to give plausible but false results.
    {"EmptySelector",
     kMixed,
     {"", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nНомер строки «Первая»: «» не является целым числом"},
    {"SelectorWithTrailingSpace",
     kMixed,
     {"1", "3", "2 "},
     BadInput,
     u"Проверьте исходные данные\nНомер строки «Результат»: «2 » не является целым числом"},
    {"SelectorHoldingAWord",
     kMixed,
     {"1", "three", "2"},
     BadInput,
     u"Проверьте исходные данные\nНомер строки «Вторая»: «three» не является целым числом"},
    {"SelectorBeyondInt32",
     kTypical,
     {"2147483648", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nНомер строки «Первая»: «2147483648» не является целым числом"},
    {"HeaderRowSelected",
     kTypical,
     {"0", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nСтрока 0, «Температура, град»: «Температура, град» не является числом"},
    {"TemperatureOfLetters",
     {{{"A", "20", "245", "440"}, {"B", "35", "", ""}, {"C", "abc", "235", "430"}}},
     {"1", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nСтрока 3, «Температура, град»: «abc» не является числом"},
    {"TemperatureOfSpacesOnly",
     {{{"A", " ", "245", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "430"}}},
     {"1", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nСтрока 1, «Температура, град»: « » не является числом"},
    {"EmptyTemperature",
     {{{"", "", "100", "300"}, {"", "50", "", ""}, {"", "100", "200", "100"}}},
     {"1", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nСтрока 1, «Температура, град»: пустая ячейка"},
    {"EmptyValue",
     {{{"", "20", "", "440"}, {"", "50", "", ""}, {"", "100", "235", "440"}}},
     {"1", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nСтрока 1, «Предел текучести, МПа»: пустая ячейка"},
    {"FreshTable",
     {{{"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}}},
     {"1", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nСтрока 1, «Температура, град»: пустая ячейка"},
    {"ResultRowBeyondTheTable",
     kTypical,
     {"1", "3", "10"},
     BadInput,
     u"Проверьте исходные данные\nСтрока 10, «Температура, град»: пустая ячейка"},
    {"TwoDecimalMarks",
     {{{"A", "20", "2.4,5", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "430"}}},
     {"1", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nСтрока 1, «Предел текучести, МПа»: «2.4,5» не является числом"},
    {"BeyondTheExtendedRange",
     {{{"A", "20", "1e5000", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "430"}}},
     {"1", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nСтрока 1, «Предел текучести, МПа»: «1e5000» не является числом"},
    {"TensileFailsAfterYieldWritten",
     {{{"A", "20", "245", "440"}, {"B", "35", "", ""}, {"C", "100", "235", "4x0"}}},
     {"1", "3", "2"},
     BadInput,
     u"Проверьте исходные данные\nСтрока 3, «Предел прочности, МПа»: «4x0» не является числом",
     "243.12"},
};

class InterpolationRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(InterpolationRefusalTest, WritesNothingAndNamesTheReason) {
    const RefusalCase& p = GetParam();
    CellStore table = TableWith(p.rows, u'.');  // the texts stand as written
    table.SetCell(2, 4, u"26a5");               // a typo out of the command's reach stays too
    auto expected = Snapshot(table, kSnapCols, kSnapRows);
    if (p.yieldWritten != nullptr) expected[static_cast<std::size_t>(2 * kSnapCols + 3)] = U(p.yieldWritten);

    const core::InterpolationResult result =
        core::Interpolate(table, U(p.selectors[0]), U(p.selectors[1]), U(p.selectors[2]), u'.');

    EXPECT_EQ(result.outcome, p.outcome);
    EXPECT_EQ(result.message, std::u16string(p.message));
    EXPECT_EQ(Snapshot(table, kSnapCols, kSnapRows), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterpolationRefusalTest, ::testing::ValuesIn(kRefusals), core_test::CaseName());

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
    CellStore table = TableWith(kTypical, u'.');
    const auto before = Snapshot(table, kSnapCols, kSnapRows);
    const auto& s = GetParam().selectors;
    try {
        static_cast<void>(core::Interpolate(table, U(s[0]), U(s[1]), U(s[2]), u'.'));
        FAIL() << "no index failure";
    } catch (const core::EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
    }
    EXPECT_EQ(Snapshot(table, kSnapCols, kSnapRows), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterpolationIndexTest, ::testing::ValuesIn(kIndexFailures), core_test::CaseName());

TEST(Interpolate, ValueBeyondTheDoubleRangeOverflowsAfterTheFirstColumnIsWritten) {
    const DataRows rows = {{{"A", "20", "245", "1e309"}, {"B", "35", "", "old"}, {"C", "100", "235", "430"}}};
    CellStore table = TableWith(rows, u'.');
    EXPECT_THROW(static_cast<void>(core::Interpolate(table, u"1", u"3", u"2", u'.')), core::EOverflow);
    EXPECT_EQ(table.Cell(3, 2), u"243.12");
    EXPECT_EQ(table.Cell(4, 2), u"old");
    EXPECT_EQ(table.Cell(4, 1), u"1e309");
}

TEST(Interpolate, TemperatureBeyondTheDoubleRangeOverflowsBeforeAnythingIsWritten) {
    const DataRows rows = {{{"A", "20", "245", "440"}, {"B", "-2e308", "", ""}, {"C", "100", "235", "430"}}};
    CellStore table = TableWith(rows, u'.');
    const auto before = Snapshot(table, kSnapCols, kSnapRows);
    EXPECT_THROW(static_cast<void>(core::Interpolate(table, u"1", u"3", u"2", u'.')), core::EOverflow);
    EXPECT_EQ(Snapshot(table, kSnapCols, kSnapRows), before);
}

}  // namespace
