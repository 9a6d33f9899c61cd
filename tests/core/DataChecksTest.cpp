#include "core/DataChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core::CellStore;
using core::CheckKind;
using core_test::PrintTo;
using core_test::U;

// Temperature, yield strength, tensile strength of one data row, in table order.
using core_test::PropertyTableOf;
using core_test::RowTexts;

// What a hint names: its rule, its rows and the cell it marks.
struct Named {
    CheckKind kind;
    int row;
    int otherRow;
    int column;
    friend bool operator==(const Named&, const Named&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Named& n) {
        return os << "{kind " << static_cast<int>(n.kind) << ", rows " << n.row << "/" << n.otherRow << ", column "
                  << n.column << "}";
    }
};

struct CheckCase {
    const char* name;
    std::vector<RowTexts> rows;
    std::vector<Named> expected;  // every hint of every rule, in CheckData's order
};

constexpr CheckKind kYield = CheckKind::YieldAboveTensile;
constexpr CheckKind kSame = CheckKind::SameTemperature;
constexpr CheckKind kJump = CheckKind::StrengthJump;
constexpr CheckKind kNotPositive = CheckKind::NotPositive;
constexpr CheckKind kCold = CheckKind::BelowAbsoluteZero;
constexpr CheckKind kKgf = CheckKind::LooksLikeKgf;
constexpr CheckKind kNotNumber = CheckKind::NotNumber;

// clang-format off
// Tables that are right and must not warn.
const CheckCase kSound[] = {
    {"CarbonSteelWhoseTensileRisesTo300", {{"20", "245", "410"}, {"100", "226", "410"}, {"200", "206", "430"},
                                           {"300", "186", "450"}, {"400", "157", "400"}}, {}},
    {"AusteniticSteelUpTo600", {{"20", "196", "490"}, {"300", "147", "412"}, {"600", "118", "353"}}, {}},
    {"RowsOutOfOrderStillNeighbourByTemperature", {{"300", "186", "450"}, {"20", "245", "410"}, {"100", "226", "410"}}, {}},
    {"HotTableBelow100IsNotKgf", {{"500", "90", "98"}, {"600", "60", "75"}}, {}},
    {"StrengthsOfExactlyTwiceAreNoJump", {{"20", "300", "500"}, {"600", "150", "250"}}, {}},
    {"YieldEqualToTensile", {{"20", "400", "400"}, {"100", "390", "390"}}, {}},
    {"SameTemperatureSameValues", {{"20", "245", "410"}, {"20", "245.0", "410"}, {"100", "226", "410"}}, {}},
    {"AbsoluteZeroItself", {{"-273.15", "600", "800"}, {"20", "500", "700"}}, {}},
    {"EmptyTable", {{"", "", ""}, {"", "", ""}, {"", "", ""}}, {}},
};

const CheckCase kYieldAboveTensile[] = {
    {"OneRow", {{"20", "450", "410"}, {"100", "226", "410"}}, {{kYield, 1, 0, 3}}},
    {"EveryRowItsOwn", {{"20", "450", "410"}, {"100", "420", "400"}}, {{kYield, 1, 0, 3}, {kYield, 2, 0, 3}}},
    {"ARowTheCurveSkips", {{"x", "450", "410"}, {"100", "226", "410"}, {"200", "206", "430"}},
     {{kYield, 1, 0, 3}, {kNotNumber, 1, 0, 2}}},
};

const CheckCase kSameTemperature[] = {
    {"DifferentYield", {{"20", "245", "410"}, {"100", "226", "410"}, {"20", "240", "410"}}, {{kSame, 1, 3, 2}}},
    {"SameTemperatureTypedTwoWays", {{"100", "226", "410"}, {"100.0", "226", "411"}, {"20", "245", "410"}}, {{kSame, 1, 2, 2}}},
};

const CheckCase kJumps[] = {
    {"LostDigitInYield", {{"20", "245", "410"}, {"100", "22.6", "410"}, {"200", "206", "430"}},
     {{kJump, 1, 2, 3}, {kJump, 2, 3, 3}}},
    {"ExtraDigitInTensile", {{"20", "245", "410"}, {"100", "226", "4100"}}, {{kJump, 1, 2, 4}}},
    {"NeighboursAreByTemperatureNotByRow", {{"200", "206", "430"}, {"20", "245", "410"}, {"100", "2260", "410"}},
     {{kYield, 3, 0, 3}, {kJump, 2, 3, 3}, {kJump, 3, 1, 3}}},
};

const CheckCase kPhysicalRange[] = {
    {"ZeroYield", {{"20", "0", "410"}, {"100", "226", "410"}}, {{kNotPositive, 1, 0, 3}}},
    {"NegativeTensile", {{"20", "245", "-410"}, {"100", "226", "410"}}, {{kYield, 1, 0, 3}, {kNotPositive, 1, 0, 4}}},
    {"BelowAbsoluteZero", {{"-300", "245", "410"}, {"100", "226", "410"}}, {{kCold, 1, 0, 2}}},
    {"ZeroStrengthsStandAloneInARowTheCurveSkips", {{"", "0", ""}, {"20", "245", "410"}, {"100", "226", "410"}},
     {{kNotPositive, 1, 0, 3}}},
};

const CheckCase kKgfUnits[] = {
    {"CarbonSteelInKgf", {{"20", "25", "42"}, {"100", "23", "42"}, {"300", "19", "46"}}, {{kKgf, 0, 0, 0}}},
    {"OneRowInMpaClearsIt", {{"20", "25", "42"}, {"100", "230", "420"}}, {{kJump, 1, 2, 3}, {kJump, 1, 2, 4}}},
    {"TemperatureBeyondSteelWork", {{"20", "25", "42"}, {"1500", "23", "42"}}, {}},
};

// Every cell of a number column whose text is no number, each marked where it is.
const CheckCase kNotNumbers[] = {
    {"LetterForDigit", {{"20", "2l5", "410"}, {"100", "226", "410"}}, {{kNotNumber, 1, 0, 3}}},
    {"NameOfTheValue", {{"20", "Rp0,2", "410"}, {"100", "226", "410"}}, {{kNotNumber, 1, 0, 3}}},
    {"NumberWithItsUnit", {{"20", "245", "410 МПа"}, {"100", "226", "410"}}, {{kNotNumber, 1, 0, 4}}},
    {"TemperatureWithItsUnit", {{"20 °C", "245", "410"}, {"100", "226", "410"}}, {{kNotNumber, 1, 0, 2}}},
    {"EveryCellOfARow", {{"2O", "245", "41O"}, {"", "", ""}, {"100", "226", "410"}},
     {{kNotNumber, 1, 0, 2}, {kNotNumber, 1, 0, 4}}},
    {"BeyondTheDoubleRange", {{"20", "1e999", "410"}, {"100", "226", "410"}}, {{kNotNumber, 1, 0, 3}}},
    {"BlanksAndEitherMarkAreNumbers", {{" 20 ", "245.5", "410,5"}, {"100", "226", "410"}}, {}},
    {"EmptyCellsAreNoHint", {{"20", "", "410"}, {"", "", ""}, {"100", "226", "410"}}, {}},
};
// clang-format on

class CheckDataTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckDataTest, NamesExactlyTheFaultyRows) {
    const CheckCase& p = GetParam();
    const CellStore table = PropertyTableOf(p.rows);
    std::vector<Named> named;
    for (const core::DataWarning& w : core::CheckData(table, u'.')) {
        named.push_back({w.kind, w.row, w.otherRow, w.column});
        EXPECT_FALSE(w.text.empty());
    }
    EXPECT_EQ(named, p.expected);
    // A hint never changes a cell.
    const CellStore again = PropertyTableOf(p.rows);
    for (int r = 0; r < table.RowCount(); ++r)
        for (int c = 0; c < table.ColCount(); ++c) EXPECT_EQ(table.Cell(c, r), again.Cell(c, r));
}

INSTANTIATE_TEST_SUITE_P(Sound, CheckDataTest, ::testing::ValuesIn(kSound), core_test::CaseName());
INSTANTIATE_TEST_SUITE_P(YieldAboveTensile, CheckDataTest, ::testing::ValuesIn(kYieldAboveTensile),
                         core_test::CaseName());
INSTANTIATE_TEST_SUITE_P(SameTemperature, CheckDataTest, ::testing::ValuesIn(kSameTemperature), core_test::CaseName());
INSTANTIATE_TEST_SUITE_P(Jumps, CheckDataTest, ::testing::ValuesIn(kJumps), core_test::CaseName());
INSTANTIATE_TEST_SUITE_P(PhysicalRange, CheckDataTest, ::testing::ValuesIn(kPhysicalRange), core_test::CaseName());
INSTANTIATE_TEST_SUITE_P(KgfUnits, CheckDataTest, ::testing::ValuesIn(kKgfUnits), core_test::CaseName());
INSTANTIATE_TEST_SUITE_P(NotNumbers, CheckDataTest, ::testing::ValuesIn(kNotNumbers), core_test::CaseName());

// The texts a reader sees: the numbers with the separator given, the factor of
// the older unit, the rows by their numbers.
TEST(DataChecks, TextsNameTheNumbersWithTheSeparator) {
    struct TextCase {
        std::vector<RowTexts> rows;
        std::u16string text;
    };
    const TextCase cases[] = {
        {{{"20", "450.5", "410"}, {"100", "226", "410"}},
         u"Строка 1: предел текучести 450,5 больше предела прочности 410"},
        {{{"-300.5", "245", "410"}, {"100", "226", "410"}},
         u"Строка 1: температура -300,5 град ниже абсолютного нуля (-273,15 град)"},
        {{{"20", "245", "410"}, {"100", "24.5", "410"}},
         u"Строки 1 и 2: предел текучести меняется с 245 до 24,5 между 20 и 100 град, более чем в 2 раза: не "
         u"потеряна ли или не лишняя ли цифра?"},
        {{{"20", "25", "42"}, {"300", "19.5", "46"}},
         u"Все значения прочности меньше 100 при температурах от 20 до 300 град: похоже, таблица набрана в кгс/мм² "
         u"(1 кгс/мм² = 9,80665 МПа), а программа считает в МПа"},
        {{{"20", "245", "410"}, {"20", "240", "410"}}, u"Строки 1 и 2: одна температура 20 град, разные значения"},
        {{{"20", "245", "410"}, {"100", "2l5", "400"}},
         u"Строка 2: предел текучести не является числом (нужны только цифры, без букв и единиц)"},
        {{{"20", "245", "410"}, {"1e999", "226", "400"}}, u"Строка 2: температура вне диапазона чисел"},
    };
    for (const TextCase& c : cases) {
        const std::vector<core::DataWarning> warnings = core::CheckData(PropertyTableOf(c.rows), u',');
        ASSERT_EQ(warnings.size(), 1u) << core_test::Utf8(c.text);
        EXPECT_EQ(warnings.front().text, c.text);
    }
}

// The third tab refuses to interpolate between the rows the hint names.
TEST(DataChecks, SameTemperatureIsTheCurvesConflict) {
    const CellStore table = PropertyTableOf({{"20", "245", "410"}, {"100", "226", "410"}, {"100", "220", "410"}});
    const core::TableNumbers numbers = core::ReadTableNumbers(table);
    const core::PropertyCurve curve(table, numbers);
    const core::PointFigures at = curve.At(60.0);
    ASSERT_EQ(at.status, core::FigureStatus::Conflict);
    const std::vector<core::DataWarning> warnings = core::CheckData(numbers, curve, u'.');
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].row, at.lowerRow);
    EXPECT_EQ(warnings[0].otherRow, at.upperRow);
}

TEST(DataChecks, CellsOfAHintCarryItsText) {
    const CellStore table = PropertyTableOf({{"20", "450", "410"}, {"100", "22.6", "410"}, {"20", "450", "411"}});
    const std::vector<core::DataWarning> warnings = core::CheckData(table, u'.');
    const auto cells = core::WarningsByCell(warnings);
    // Row 1: above tensile, jump to row 2, same temperature as row 3.
    ASSERT_TRUE(cells.count({3, 1}));
    EXPECT_NE(cells.at({3, 1}).find(u"больше предела прочности"), std::u16string::npos);
    EXPECT_NE(cells.at({3, 1}).find(u"меняется"), std::u16string::npos);
    EXPECT_NE(cells.at({3, 2}).find(u"меняется"), std::u16string::npos);
    EXPECT_NE(cells.at({2, 3}).find(u"одна температура"), std::u16string::npos);
    EXPECT_FALSE(cells.count({4, 2}));
}

TEST(DataChecks, LongListsEndWithTheCountOfTheRest) {
    std::vector<core::DataWarning> warnings(5, core::DataWarning{CheckKind::NotPositive, 1, 0, 3, u"x"});
    const std::vector<std::u16string> lines = core::WarningLines(warnings, 3);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back(), u"… и ещё 2");
    EXPECT_EQ(core::WarningLines(warnings, 5).size(), 5u);
}

// ---- "Интерполировать" past a measured point --------------------------------

TEST(DataChecks, InterpolationSkippingAMeasuredPointIsHinted) {
    struct HintCase {
        const char* name;
        std::vector<RowTexts> rows;
        int first, second, result;
        bool hinted;
        int namedRow;
    };
    // clang-format off
    const HintCase cases[] = {
        {"PointBetween",             {{"20", "245", "410"}, {"150", "", ""}, {"100", "226", "410"}, {"200", "206", "430"}}, 1, 4, 2, true, 3},
        {"SecondBelowFirst",         {{"200", "206", "430"}, {"150", "", ""}, {"100", "226", "410"}, {"20", "245", "410"}}, 1, 4, 2, true, 3},
        {"NeighboursHaveNoPoint",    {{"20", "245", "410"}, {"50", "", ""}, {"100", "226", "410"}, {"200", "206", "430"}}, 1, 3, 2, false, 0},
        {"RowOfATemperatureAlone",   {{"20", "245", "410"}, {"50", "", ""}, {"60", "", ""}, {"100", "226", "410"}}, 1, 4, 2, false, 0},
        {"EndpointTemperatureIsNoPoint", {{"20", "245", "410"}, {"50", "", ""}, {"100", "230", "410"}, {"100", "226", "410"}}, 1, 4, 2, false, 0},
        {"FirstNotANumber",          {{"x", "245", "410"}, {"50", "", ""}, {"30", "226", "410"}, {"100", "206", "430"}}, 1, 4, 2, false, 0},
        {"RowOutsideTheTable",       {{"20", "245", "410"}, {"50", "", ""}, {"30", "226", "410"}}, 1, 9, 2, false, 0},
    };
    // clang-format on
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string hint = core::SkippedPointHint(PropertyTableOf(c.rows), c.first, c.second, c.result, u'.');
        EXPECT_EQ(!hint.empty(), c.hinted);
        if (c.hinted) {
            EXPECT_NE(hint.find(u"есть строка " + core::IntToStr(c.namedRow)), std::u16string::npos);
        }
    }
}

}  // namespace
