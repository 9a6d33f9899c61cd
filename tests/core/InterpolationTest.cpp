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

// The table every case starts from: data rows 1..3 hold 20 °C (245, 440),
// 35 °C with no values, and 100 °C (235, 430). A case lists its changes to
// it as "c,r=text" entries; a '.' stands for the separator under test.
CellStore TableWith(const std::vector<const char*>& changes, char16_t separator) {
    CellStore table(5, 4);
    core::property_table::SetUp(table);
    core_test::ApplyChanges(table, {"2,1=20", "3,1=245", "4,1=440", "2,2=35", "2,3=100", "3,3=235", "4,3=430"});
    core_test::ApplyChanges(table, changes, separator);
    return table;
}

// First, second and result row as typed into the three selectors.
using Selectors = std::array<const char*, 3>;
constexpr Selectors kUsualSelectors = {"1", "3", "2"};

constexpr int kSnapCols = 6;
constexpr int kSnapRows = 12;

// ---- Results ------------------------------------------------------------------------

struct ResultCase {
    const char* name;
    std::vector<const char*> changes;
    const char* yield;  // expected texts of (3, 2) and (4, 2)
    const char* tensile;
    Selectors selectors = kUsualSelectors;  // the result row is row 2 throughout
};

// clang-format off
const ResultCase kResultCases[] = {
    {.name = "HalvesGoToTheEvenNeighbour", .changes = {}, .yield = "243.12", .tensile = "438.12"},
    {.name = "RisingValueHalfRoundsUp", .changes = {"4,1=430", "4,3=440"}, .yield = "243.12", .tensile = "431.88"},
    {.name = "ExtendedSumLandsOnAHalf", .changes = {"2,2=21", "3,1=280", "4,1=400", "3,3=182", "4,3=400"}, .yield = "278.78", .tensile = "400"},
    {.name = "WholeNumberHasNoSeparator", .changes = {"3,1=196", "4,1=0", "2,2=100", "2,3=300", "3,3=182", "4,3=0"}, .yield = "192", .tensile = "0"},
    {.name = "EqualValuesUnrounded", .changes = {"3,1=245.123", "4,1=1.005", "2,2=50", "3,3=245.123", "4,3=1.005"}, .yield = "245.123", .tensile = "1.005"},
    {.name = "ZeroIsANumber", .changes = {"2,1=0", "3,1=0", "4,1=300", "2,2=50", "3,3=200", "4,3=100"}, .yield = "100", .tensile = "200"},
    {.name = "SelectorWithLeadingSpace", .changes = {}, .yield = "243.12", .tensile = "438.12", .selectors = {"1", "3", " 2"}},
    {.name = "SelectorWithPlus", .changes = {}, .yield = "243.12", .tensile = "438.12", .selectors = {"1", "+3", "+2"}},
    {.name = "SelectorWithLeadingZero", .changes = {}, .yield = "243.12", .tensile = "438.12", .selectors = {"01", "3", "02"}},
    {.name = "SelectorInHexadecimal", .changes = {}, .yield = "243.12", .tensile = "438.12", .selectors = {"1", "$3", "$2"}},
    {.name = "DecimalTexts", .changes = {"2,1=20.5", "3,1=245.5", "4,1=440.25", "2,2=60.25", "2,3=100.5", "3,3=235.5", "4,3=430.25"}, .yield = "240.53", .tensile = "435.28"},
    // The hotter row named first: the same line, the same digits (refused before).
    {.name = "FirstRowHotter", .changes = {"2,1=100", "2,3=20"}, .yield = "236.88", .tensile = "431.88"},
    {.name = "SecondRowAboveTheResult", .changes = {}, .yield = "243.12", .tensile = "438.12", .selectors = {"3", "1", "2"}},
    {.name = "NegativeTemperatures", .changes = {"2,1=-40", "3,1=300", "4,1=500", "2,2=-10", "2,3=20", "3,3=280", "4,3=470"}, .yield = "290", .tensile = "485"},
};
// clang-format on

class InterpolationResultTest : public ::testing::TestWithParam<std::tuple<ResultCase, char16_t>> {};

// Inputs typed with either decimal mark give the same results, written with
// the separator of the regional settings.
TEST_P(InterpolationResultTest, WritesOnlyTheTwoResultCells) {
    const auto& [p, separator] = GetParam();
    for (const char16_t typedMark : {u'.', u','}) {
        SCOPED_TRACE(typedMark == u'.' ? "typed with a point" : "typed with a comma");
        CellStore table = TableWith(p.changes, typedMark);
        auto expected = Snapshot(table, kSnapCols, kSnapRows);

        const core::InterpolationResult result =
            core::Interpolate(table, U(p.selectors[0]), U(p.selectors[1]), U(p.selectors[2]), separator);
        ASSERT_EQ(result.outcome, core::InterpolationOutcome::Done) << ::testing::PrintToString(result.message);

        EXPECT_EQ(table.Cell(3, 2), WithSeparator(p.yield, separator));
        EXPECT_EQ(table.Cell(4, 2), WithSeparator(p.tensile, separator));
        EXPECT_EQ(table.RowCount(), 4);
        const auto at = [&](int c) { return static_cast<std::size_t>(2 * kSnapCols + c); };
        expected[at(3)] = WithSeparator(p.yield, separator);
        expected[at(4)] = WithSeparator(p.tensile, separator);
        EXPECT_EQ(Snapshot(table, kSnapCols, kSnapRows), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InterpolationResultTest, core_test::WithBothSeparators(kResultCases),
                         core_test::CaseName());

// A row beyond the row count is no part of the table, whatever it holds out
// of sight: the command reads it as empty and writes nothing there.
TEST(Interpolate, FarResultRowOutOfSightIsAnsweredAsAnEmptyRow) {
    CellStore table =
        TableWith({"2,1=-10", "3,1=100", "4,1=200", "2,2=", "2,3=10", "3,3=200", "4,3=400", "2,2147483647=0"}, u'.');
    const core::InterpolationResult result = core::Interpolate(table, u"1", u"3", u"2147483647", u'.');
    EXPECT_EQ(result.outcome, core::InterpolationOutcome::BadInput);
    EXPECT_EQ(result.message, u"Проверьте исходные данные\nСтрока 2147483647, «Температура, град»: пустая ячейка");
    EXPECT_EQ(table.Cell(3, 2147483647), u"");
    EXPECT_EQ(table.Cell(4, 2147483647), u"");
}

// Columns a file took away (four columns: no tensile strength) keep their
// texts out of sight; the command neither reads nor writes them.
TEST(Interpolate, ColumnOutOfSightIsNeitherReadNorWritten) {
    CellStore table = TableWith({"4,2=old"}, u'.');
    table.SetColCount(4);
    ASSERT_EQ(core::Interpolate(table, u"1", u"3", u"2", u'.').outcome, core::InterpolationOutcome::Done);
    EXPECT_EQ(table.Cell(3, 2), u"243.12");
    EXPECT_EQ(table.Cell(4, 2), u"old");
    EXPECT_EQ(table.InTable(4, 2), u"");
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

// The two points in either order give the same stored value bit for bit,
// next to a half of a hundredth too, where an order-dependent evaluation
// would show first.
TEST(InterpolateValue, EitherOrderOfThePointsGivesTheSameDigits) {
    struct Case {
        const char* name;
        double t1, t2, tr, v1, v2;
        double expected;
    };
    // clang-format off
    const Case cases[] = {
        {"ExtendedSumOnAHalf",      20.0, 100.0, 21.0,  280.0, 182.0, 278.78},
        {"FallingValue",            20.0, 100.0, 35.0,  245.0, 235.0, 243.12},
        {"RisingValue",             20.0, 100.0, 35.0,  430.0, 440.0, 431.88},
        {"ThirdOfTheSpan",          0.0,  300.0, 100.0, 100.0, 200.0, 133.33},
        {"NegativeTemperatures",   -40.0,  20.0, -10.0, 300.0, 280.0, 290.0},
        {"FractionalTemperatures",  20.5, 100.5, 60.25, 245.5, 235.5, 240.53},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double ordered = core::InterpolateValue(c.t1, c.t2, c.tr, c.v1, c.v2);
        const double swapped = core::InterpolateValue(c.t2, c.t1, c.tr, c.v2, c.v1);
        EXPECT_EQ(ordered, c.expected) << Bits(ordered);
        EXPECT_EQ(Bits(swapped), Bits(ordered));
        EXPECT_TRUE(core::InterpolateUnrounded(c.t2, c.t1, c.tr, c.v2, c.v1) ==
                    core::InterpolateUnrounded(c.t1, c.t2, c.tr, c.v1, c.v2));
    }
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
    std::vector<const char*> changes;
    core::InterpolationOutcome outcome;
    const char16_t* message;  // the whole message box text
    Selectors selectors = kUsualSelectors;
};

using enum core::InterpolationOutcome;

// Grades, an empty and a non-numeric value, a blank value: no selector
// failure is hidden behind them.
const std::vector<const char*> kMixed = {"1,1=St3", "4,1=", "1,2=09G2S", "4,2=x", "3,3=  "};

constexpr const char16_t* kOutOfRange =
    u"Температура строки результата должна лежать строго между температурами первой и второй строк.\n";
constexpr const char16_t* kCheckInputs = u"Проверьте исходные данные\n";

// clang-format off
const RefusalCase kRefusals[] = {
    // The result temperature must lie strictly between the other two: a 0
    // written here used to wipe measured values.
    {.name = "AtTheFirstTemperature", .changes = {"2,2=20"}, .outcome = OutOfRange, .message = u"Первая: строка 1, 20 град; Вторая: строка 3, 100 град; Результат: строка 2, 20 град."},
    {.name = "AtTheSecondTemperature", .changes = {"2,2=100"}, .outcome = OutOfRange, .message = u"Первая: строка 1, 20 град; Вторая: строка 3, 100 град; Результат: строка 2, 100 град."},
    {.name = "HotterFirstResultBeyondBoth", .changes = {"2,1=100", "2,3=20", "2,2=120"}, .outcome = OutOfRange, .message = u"Первая: строка 1, 100 град; Вторая: строка 3, 20 град; Результат: строка 2, 120 град."},
    {.name = "HotterFirstResultAtTheColder", .changes = {"2,1=100", "2,3=20", "2,2=20"}, .outcome = OutOfRange, .message = u"Первая: строка 1, 100 град; Вторая: строка 3, 20 град; Результат: строка 2, 20 град."},
    {.name = "BothRowsAtOneTemperature", .changes = {"2,3=20"}, .outcome = OutOfRange, .message = u"Первая: строка 1, 20 град; Вторая: строка 3, 20 град; Результат: строка 2, 35 град."},
    {.name = "ResultIntoTheFirstRow", .changes = {}, .outcome = OutOfRange, .message = u"Первая: строка 1, 20 град; Вторая: строка 3, 100 град; Результат: строка 1, 20 град.", .selectors = {"1", "3", "1"}},
    {.name = "BeyondTheSecondTemperature", .changes = {"2,2=2e2", "2,3=1,0e2"}, .outcome = OutOfRange, .message = u"Первая: строка 1, 20 град; Вторая: строка 3, 1,0e2 град; Результат: строка 2, 2e2 град."},
    // The first input that is empty or not a number is named; counting an
    // empty cell as 0 used to give plausible but false results.
    {.name = "EmptySelector", .changes = kMixed, .outcome = BadInput, .message = u"Номер строки «Первая»: «» не является целым числом", .selectors = {"", "3", "2"}},
    {.name = "SelectorWithTrailingSpace", .changes = kMixed, .outcome = BadInput, .message = u"Номер строки «Результат»: «2 » не является целым числом", .selectors = {"1", "3", "2 "}},
    {.name = "SelectorHoldingAWord", .changes = kMixed, .outcome = BadInput, .message = u"Номер строки «Вторая»: «three» не является целым числом", .selectors = {"1", "three", "2"}},
    {.name = "SelectorBeyondInt32", .changes = {}, .outcome = BadInput, .message = u"Номер строки «Первая»: «2147483648» не является целым числом", .selectors = {"2147483648", "3", "2"}},
    {.name = "HeaderRowSelected", .changes = {}, .outcome = BadInput, .message = u"Строка 0, «Температура, град»: «Температура, град» не является числом", .selectors = {"0", "3", "2"}},
    {.name = "TemperatureOfLetters", .changes = {"2,3=abc"}, .outcome = BadInput, .message = u"Строка 3, «Температура, град»: «abc» не является числом"},
    {.name = "TemperatureOfSpacesOnly", .changes = {"2,1= "}, .outcome = BadInput, .message = u"Строка 1, «Температура, град»: « » не является числом"},
    {.name = "EmptyTemperature", .changes = {"2,1="}, .outcome = BadInput, .message = u"Строка 1, «Температура, град»: пустая ячейка"},
    {.name = "EmptyValue", .changes = {"3,1="}, .outcome = BadInput, .message = u"Строка 1, «Предел текучести, МПа»: пустая ячейка"},
    {.name = "FreshTable", .changes = {"2,1=", "3,1=", "4,1=", "2,2=", "2,3=", "3,3=", "4,3="}, .outcome = BadInput, .message = u"Строка 1, «Температура, град»: пустая ячейка"},
    // A row out of sight (left by Delete or an earlier file) reads as empty, as any row outside the table.
    {.name = "RowOutOfSightHoldingData", .changes = {"2,5=60", "3,5=240", "4,5=435"}, .outcome = BadInput, .message = u"Строка 5, «Температура, град»: пустая ячейка", .selectors = {"1", "5", "2"}},
    {.name = "ResultRowBeyondTheTable", .changes = {}, .outcome = BadInput, .message = u"Строка 10, «Температура, град»: пустая ячейка", .selectors = {"1", "3", "10"}},
    {.name = "TwoDecimalMarks", .changes = {"3,1=2.4,5"}, .outcome = BadInput, .message = u"Строка 1, «Предел текучести, МПа»: «2.4,5» не является числом"},
    {.name = "BeyondTheExtendedRange", .changes = {"3,1=1e5000"}, .outcome = BadInput, .message = u"Строка 1, «Предел текучести, МПа»: «1e5000» не является числом"},
    // The yield strength's result is ready when the tensile input is refused: it is not written either.
    {.name = "TensileFailsAfterYieldComputed", .changes = {"4,3=4x0"}, .outcome = BadInput, .message = u"Строка 3, «Предел прочности, МПа»: «4x0» не является числом"},
    {.name = "TensileOfTheFirstRowEmpty", .changes = {"4,1="}, .outcome = BadInput, .message = u"Строка 1, «Предел прочности, МПа»: пустая ячейка"},
};
// clang-format on

class InterpolationRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(InterpolationRefusalTest, WritesNothingAndNamesTheReason) {
    const RefusalCase& p = GetParam();
    CellStore table = TableWith(p.changes, u'.');  // the texts stand as written
    table.SetCell(2, 4, u"26a5");                  // a typo out of the command's reach stays too
    const auto expected = Snapshot(table, kSnapCols, kSnapRows);

    const core::InterpolationResult result =
        core::Interpolate(table, U(p.selectors[0]), U(p.selectors[1]), U(p.selectors[2]), u'.');

    EXPECT_EQ(result.outcome, p.outcome);
    EXPECT_EQ(result.message, std::u16string(p.outcome == OutOfRange ? kOutOfRange : kCheckInputs) + p.message);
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
    CellStore table = TableWith({}, u'.');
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

TEST(Interpolate, ValueBeyondTheDoubleRangeOverflowsBeforeAnythingIsWritten) {
    CellStore table = TableWith({"4,1=1e309", "3,2=kept", "4,2=old"}, u'.');
    const auto before = Snapshot(table, kSnapCols, kSnapRows);
    EXPECT_THROW(static_cast<void>(core::Interpolate(table, u"1", u"3", u"2", u'.')), core::EOverflow);
    EXPECT_EQ(Snapshot(table, kSnapCols, kSnapRows), before);
}

TEST(Interpolate, TemperatureBeyondTheDoubleRangeOverflowsBeforeAnythingIsWritten) {
    CellStore table = TableWith({"2,2=-2e308"}, u'.');
    const auto before = Snapshot(table, kSnapCols, kSnapRows);
    EXPECT_THROW(static_cast<void>(core::Interpolate(table, u"1", u"3", u"2", u'.')), core::EOverflow);
    EXPECT_EQ(Snapshot(table, kSnapCols, kSnapRows), before);
}

}  // namespace
