/*
 * Tests the data checks of a property table. CheckData reads each row's temperature, yield and
 * tensile strength and returns hints, each naming its rule, its rows and the cell it marks, in a
 * fixed order. Parameterized case tables pin the full hint list for sound and faulty tables.
 * Further tests pin the hint texts with the decimal separator, tie the same-temperature hint to
 * the curve's conflict, group hints by cell, shorten long lists and hint at an interpolation that
 * skips a measured point. The last part marks a row as interpolated from two others, changes the
 * table, and checks the stale-interpolation hints and the origin line InterpolationOrigin writes,
 * once with each separator.
 */
#include "core/DataChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The second row a hint names, such as the temperature neighbour or the changed source row.
    // The cases expect 0 where a hint names one row.
    int otherRow;
    // Columns as PropertyTableOf places them: 2 is temperature, 3 yield, 4 tensile. The kgf hint
    // expects 0, as it names no cell.
    int column;
    // Defaulted equality compares all four fields, so comparing vectors checks each hint's rule,
    // rows and cell in CheckData's order.
    friend bool operator==(const Named&, const Named&) = default;
    // Prints a hint as its fields, so a failed vector comparison shows which hint differs.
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

// Short names keep each case row on one line.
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

// One hint per row whose yield exceeds its tensile, on the yield cell. A row whose temperature is
// no number still gets it, and its NotNumber hint on column 2 comes after it.
const CheckCase kYieldAboveTensile[] = {
    {"OneRow", {{"20", "450", "410"}, {"100", "226", "410"}}, {{kYield, 1, 0, 3}}},
    {"EveryRowItsOwn", {{"20", "450", "410"}, {"100", "420", "400"}}, {{kYield, 1, 0, 3}, {kYield, 2, 0, 3}}},
    {"ARowTheCurveSkips", {{"x", "450", "410"}, {"100", "226", "410"}, {"200", "206", "430"}},
     {{kYield, 1, 0, 3}, {kNotNumber, 1, 0, 2}}},
};

// The hint goes on the temperature cell of the earlier row, with the later row as otherRow. "100"
// and "100.0" count as one temperature, while equal values at one temperature give no hint (see
// kSound).
const CheckCase kSameTemperature[] = {
    {"DifferentYield", {{"20", "245", "410"}, {"100", "226", "410"}, {"20", "240", "410"}}, {{kSame, 1, 3, 2}}},
    {"SameTemperatureTypedTwoWays", {{"100", "226", "410"}, {"100.0", "226", "411"}, {"20", "245", "410"}}, {{kSame, 1, 2, 2}}},
};

// A strength that changes more than twice between rows neighbouring by temperature gives a hint,
// naming the colder row first. 245 to 22.6 is about 10.8 times, while 300 to 150 is exactly twice
// and passes. In the last case the rows sort as 2 (20), 3 (100), 1 (200), and yield-above-tensile
// hints come before jump hints.
const CheckCase kJumps[] = {
    {"LostDigitInYield", {{"20", "245", "410"}, {"100", "22.6", "410"}, {"200", "206", "430"}},
     {{kJump, 1, 2, 3}, {kJump, 2, 3, 3}}},
    {"ExtraDigitInTensile", {{"20", "245", "410"}, {"100", "226", "4100"}}, {{kJump, 1, 2, 4}}},
    {"NeighboursAreByTemperatureNotByRow", {{"200", "206", "430"}, {"20", "245", "410"}, {"100", "2260", "410"}},
     {{kYield, 3, 0, 3}, {kJump, 2, 3, 3}, {kJump, 3, 1, 3}}},
};

// A strength of 0 or below is marked on its own cell, and a negative tensile also trips yield
// above tensile first. Only temperatures under -273.15 are too cold; -273.15 itself is sound. A 0
// is hinted even in a row without a temperature.
const CheckCase kPhysicalRange[] = {
    {"ZeroYield", {{"20", "0", "410"}, {"100", "226", "410"}}, {{kNotPositive, 1, 0, 3}}},
    {"NegativeTensile", {{"20", "245", "-410"}, {"100", "226", "410"}}, {{kYield, 1, 0, 3}, {kNotPositive, 1, 0, 4}}},
    {"BelowAbsoluteZero", {{"-300", "245", "410"}, {"100", "226", "410"}}, {{kCold, 1, 0, 2}}},
    {"ZeroStrengthsStandAloneInARowTheCurveSkips", {{"", "0", ""}, {"20", "245", "410"}, {"100", "226", "410"}},
     {{kNotPositive, 1, 0, 3}}},
};

// The kgf hint covers the whole table, so it names row 0 and column 0. In these cases it does not
// come when one row holds MPa-sized strengths (which gives jumps instead) or with the 1500
// temperature, and in kSound not for the 500 and 600 table.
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

// Writes every text with the point, runs CheckData with the point, and expects exactly the hints
// listed, each with a non-empty text.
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

// Each case table is its own suite, with test names taken from the case names through CaseName.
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
    // Each table gives exactly one hint, and its full Russian text is compared.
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
        // Cells are written with the point but checked with the comma: the point is still read as
        // a number, and the texts write 450.5 as "450,5".
        const std::vector<core::DataWarning> warnings = core::CheckData(PropertyTableOf(c.rows), u',');
        // On failure the expected text is printed with '?' for each non-ASCII character.
        ASSERT_EQ(warnings.size(), 1u) << core_test::Utf8(c.text);
        EXPECT_EQ(warnings.front().text, c.text);
    }
}

// The third tab refuses to interpolate between the rows the hint names.
TEST(DataChecks, SameTemperatureIsTheCurvesConflict) {
    // Rows 2 and 3 both lie at 100 with different yields, so the curve at 60, between 20 and 100,
    // reports a conflict.
    const CellStore table = PropertyTableOf({{"20", "245", "410"}, {"100", "226", "410"}, {"100", "220", "410"}});
    const core::TableNumbers numbers = core::ReadTableNumbers(table);
    const core::PropertyCurve curve(table, numbers);
    const core::PointFigures at = curve.At(60.0);
    ASSERT_EQ(at.status, core::FigureStatus::Conflict);
    // This overload takes the numbers and the curve already read, so the hint and At share one
    // curve.
    const std::vector<core::DataWarning> warnings = core::CheckData(numbers, curve, u'.');
    ASSERT_EQ(warnings.size(), 1u);
    // The hint names the same two rows the curve names at its conflict.
    EXPECT_EQ(warnings[0].row, at.lowerRow);
    EXPECT_EQ(warnings[0].otherRow, at.upperRow);
}

TEST(DataChecks, CellsOfAHintCarryItsText) {
    // Row 1 has yield 450 over tensile 410 and jumps to 22.6 in row 2. Row 3 repeats row 1's
    // temperature 20 with tensile 411.
    const CellStore table = PropertyTableOf({{"20", "450", "410"}, {"100", "22.6", "410"}, {"20", "450", "411"}});
    const std::vector<core::DataWarning> warnings = core::CheckData(table, u'.');
    // The map is keyed by (column, row), and one cell gathers the texts of every hint that marks
    // it.
    const auto cells = core::WarningsByCell(warnings);
    // Row 1: above tensile, jump to row 2, same temperature as row 3.
    ASSERT_TRUE(cells.count({3, 1}));
    EXPECT_NE(cells.at({3, 1}).find(u"больше предела прочности"), std::u16string::npos);
    EXPECT_NE(cells.at({3, 1}).find(u"меняется"), std::u16string::npos);
    EXPECT_NE(cells.at({3, 2}).find(u"меняется"), std::u16string::npos);
    // The same-temperature hint also marks the temperature cell of its other row, row 3.
    EXPECT_NE(cells.at({2, 3}).find(u"одна температура"), std::u16string::npos);
    // Row 2's tensile 410 is in no hint, so its cell has no entry.
    EXPECT_FALSE(cells.count({4, 2}));
}

TEST(DataChecks, LongListsEndWithTheCountOfTheRest) {
    // Five equal hints with a limit of 3 give three lines and one line counting the other two.
    // With a limit of 5 there is no count line.
    std::vector<core::DataWarning> warnings(5, core::DataWarning{CheckKind::NotPositive, 1, 0, 3, u"x"});
    const std::vector<std::u16string> lines = core::WarningLines(warnings, 3);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back(), u"… и ещё 2");
    EXPECT_EQ(core::WarningLines(warnings, 5).size(), 5u);
}

// ---- "Интерполировать" past a measured point --------------------------------

TEST(DataChecks, InterpolationSkippingAMeasuredPointIsHinted) {
    // first and second are the rows the interpolation is taken from and result is the row written.
    // namedRow is the measured row the hint must name when hinted is set.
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
        // The cases expect a hint only when a row with both values lies strictly between the two
        // source temperatures. A row with only a temperature does not count, nor does one at a
        // source's own temperature. A source that is no number or lies outside the table gives no
        // hint.
        const std::u16string hint = core::SkippedPointHint(PropertyTableOf(c.rows), c.first, c.second, c.result, u'.');
        EXPECT_EQ(!hint.empty(), c.hinted);
        if (c.hinted) {
            EXPECT_NE(hint.find(u"есть строка " + core::IntToStr(c.namedRow)), std::u16string::npos);
        }
    }
}

}  // namespace

namespace {

// ---- Interpolated rows against the rows they came from -----------------------------

// Row 4 (250 °C) interpolated from rows 3 (200 °C) and 5 (300 °C), as the
// command marks it; then a change of the table (or none).
struct StaleCase {
    // The case's change is applied after row 4 has been marked, and gets the separator so it can
    // retype numbers in that mark.
    const char* name;
    void (*change)(CellStore& table, core::DataSource& source, char16_t mark);
    std::vector<std::u16string> expected;  // the hints' texts, '.' for the separator
    const char16_t* origin;                // the report's line of the marked row ('.' likewise)
};

// Row 4 lies on the line between rows 3 and 5: yield (206 + 177) / 2 = 191.5 and tensile (420 +
// 400) / 2 = 410, so a fresh mark gives no hint.
CellStore SteelTable(char16_t mark) {
    return PropertyTableOf({{"20", "245", "440"},
                            {"100", "226", "430"},
                            {"200", "206", "420"},
                            {"250", "191.5", "410"},
                            {"300", "177", "400"}},
                           mark);
}

// A mark of an older file: row 4's texts, no sources.
void OlderMark(CellStore& table, core::DataSource& source) { source.interpolated = {core::RowMark(table, 4)}; }

// clang-format off
const StaleCase kStaleCases[] = {
    {"FreshMarkIsSound", [](CellStore&, core::DataSource&, char16_t) {}, {}, u"Строка 4 получена интерполированием между строками 3 (200 град) и 5 (300 град)"},
    {"SourceYieldRetyped", [](CellStore& t, core::DataSource&, char16_t) { t.SetCell(3, 5, u"187"); },
     {u"Строка 4 получена интерполированием между строками 3 (200 град) и 5 (300 град), но в строке 5 предел текучести теперь 187 (был 177): выполните «Интерполировать» заново"},
     u"Строка 4 получена интерполированием между строками 3 (200 град) и 5 (300 град)"},
    {"BothSourceStrengthsEmptied", [](CellStore& t, core::DataSource&, char16_t) { t.SetCell(3, 3, u""); t.SetCell(4, 3, u"x"); },
     {u"Строка 4 получена интерполированием между строками 3 (200 град) и 5 (300 град), но в строке 3 предел текучести теперь пусто (был 206); в строке 3 предел прочности теперь не число (был 420): выполните «Интерполировать» заново"},
     u"Строка 4 получена интерполированием между строками 3 (200 град) и 5 (300 град)"},
    {"SameValueRetypedIsNoChange", [](CellStore& t, core::DataSource&, char16_t m) { t.SetCell(3, 5, m == u',' ? u"177,0" : u"177.0"); }, {},
     u"Строка 4 получена интерполированием между строками 3 (200 град) и 5 (300 град)"},
    {"SourceRowDeleted", [](CellStore& t, core::DataSource&, char16_t) {
         // Deleting source row 5 and shrinking the table loses the 300 row, so the hint names the
         // sources by temperature.
         ASSERT_TRUE(core::property_table::DeleteShift(t, 5));
         t.SetRowCount(t.RowCount() - 1); },
     {u"Строка 4 получена интерполированием между строками при 200 и 300 град (строки при 300 град в таблице больше нет): выполните «Интерполировать» заново"},
     u"Строка 4 получена интерполированием между строками при 200 и 300 град (строки при 300 град в таблице больше нет)"},
    {"SourceTemperatureRetyped", [](CellStore& t, core::DataSource&, char16_t) { t.SetCell(2, 3, u"210"); },
     {u"Строка 4 получена интерполированием между строками при 200 и 300 град (строки при 200 град в таблице больше нет): выполните «Интерполировать» заново"},
     u"Строка 4 получена интерполированием между строками при 200 и 300 град (строки при 200 град в таблице больше нет)"},
    {"RowsAddedAboveAreFollowed", [](CellStore& t, core::DataSource&, char16_t) {
         // Inserting a row above moves the marked row to 5 and its sources to 4 and 6. The mark
         // follows them and stays sound.
         t.SetRowCount(t.RowCount() + 1);
         core::property_table::InsertCopyAfter(t, 1);
         t.SetCell(2, 2, u"50"); t.SetCell(3, 2, u"240"); t.SetCell(4, 2, u"437"); }, {},
     u"Строка 5 получена интерполированием между строками 4 (200 град) и 6 (300 град)"},
    {"OwnValuesNoLongerFollow", [](CellStore& t, core::DataSource& s, char16_t) {
         // As a file edited by hand gives it: the row changed, the mark named it.
         core::InterpolatedRow mark = s.interpolated.front();
         // Row 4's yield is retyped and the mark is given the same text, so the mark still fits
         // the row while 195 is off the midpoint 191.5.
         t.SetCell(3, 4, u"195");
         mark.yield = u"195";
         mark.tag = 0;
         mark.row = 4;
         s.interpolated = {mark}; },
     {u"Строка 4 получена интерполированием между строками 3 (200 град) и 5 (300 град), но не следует из них: предел текучести 195 вместо 191.5: выполните «Интерполировать» заново"},
     u"Строка 4 получена интерполированием между строками 3 (200 град) и 5 (300 град)"},
    {"OlderMarkOnTheLine", [](CellStore& t, core::DataSource& s, char16_t) { OlderMark(t, s); }, {},
     u"Строка 4 получена командой «Интерполировать»; из каких строк, не записано"},
    {"OlderMarkOffTheLine", [](CellStore& t, core::DataSource& s, char16_t) { t.SetCell(3, 5, u"187"); OlderMark(t, s); },
     {u"Строка 4: отмечена как полученная командой «Интерполировать», но не лежит на прямой между строками 3 (200 град) и 5 (300 град): предел текучести 191.5, по прямой 196.5"},
     u"Строка 4 получена командой «Интерполировать»; из каких строк, не записано"},
    {"OlderMarkAboveTheTable", [](CellStore& t, core::DataSource& s, char16_t) { t.SetCell(2, 4, u"350"); OlderMark(t, s); },
     {u"Строка 4: отмечена как полученная командой «Интерполировать», но в таблице нет строки со значениями при температуре выше 350 град"},
     u"Строка 4 получена командой «Интерполировать»; из каких строк, не записано"},
};
// clang-format on

class StaleMarkTest : public ::testing::TestWithParam<std::tuple<StaleCase, char16_t>> {};

// Marks row 4 from rows 3 and 5, applies the case's change, and compares only the
// stale-interpolation hints.
TEST_P(StaleMarkTest, HintNamesTheRowAndWhatChanged) {
    const auto& [c, mark] = GetParam();
    CellStore table = SteelTable(mark);
    core::DataSource source;
    core::MarkInterpolated(source, table, 4, 3, 5);
    c.change(table, source, mark);
    std::vector<std::u16string> texts;
    for (const core::DataWarning& w : core::CheckData(table, mark, source.interpolated))
        if (w.kind == CheckKind::StaleInterpolation) texts.push_back(w.text);
    std::vector<std::u16string> expected = c.expected;
    // Cases write their numbers with '.', and each is turned into the separator under test, so
    // 191.5 becomes 191,5 with the comma.
    for (std::u16string& e : expected) std::replace(e.begin(), e.end(), u'.', mark);
    EXPECT_EQ(texts, expected);

    const core::TableNumbers numbers = core::ReadTableNumbers(table);
    const std::vector<core::MarkedRow> marked = core::MarkedRows(table, source.interpolated);
    // Each change leaves exactly one marked row, so the origin line is taken from it.
    ASSERT_EQ(marked.size(), 1U);
    std::u16string origin = c.origin;
    std::replace(origin.begin(), origin.end(), u'.', mark);
    // The origin line names the source rows by number while they are in the table, or by
    // temperature once a source is gone.
    EXPECT_EQ(core::InterpolationOrigin(numbers.rows, marked.front(), mark), origin);
}

// Each case runs with the point and with the comma, and SteelTable writes its decimals with the
// same mark.
INSTANTIATE_TEST_SUITE_P(Cases, StaleMarkTest, core_test::WithBothSeparators(kStaleCases), core_test::CaseName());

// A hint on a changed source marks the marked row's cell and the changed row's.
TEST(StaleMark, MarksTheRowAndTheChangedSource) {
    CellStore table = SteelTable(u'.');
    core::DataSource source;
    core::MarkInterpolated(source, table, 4, 3, 5);
    // The tensile of source row 5 goes from 400 to 390. The hint sits on row 4 with row 5 as
    // otherRow, in the tensile column 4 that changed.
    table.SetCell(4, 5, u"390");
    const std::vector<core::DataWarning> warnings = core::CheckData(table, u'.', source.interpolated);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_EQ((Named{warnings[0].kind, warnings[0].row, warnings[0].otherRow, warnings[0].column}),
              (Named{CheckKind::StaleInterpolation, 4, 5, 4}));
}

// The mark is in use within the rounding to hundredths: 243.125 on the line
// is written 243.12 (the even neighbour) and so lies on it.
TEST(StaleMark, OlderMarkOnAHalfLiesOnTheLine) {
    // Row 2 lies 15 / 80 = 0.1875 of the way from 20 to 100. The line gives yield 245 - 10 *
    // 0.1875 = 243.125 and tensile 438.125, written with two decimals as 243.12 and 438.12, so
    // there is no hint.
    CellStore table = PropertyTableOf({{"20", "245", "440"}, {"35", "243.12", "438.12"}, {"100", "235", "430"}});
    core::DataSource source;
    source.interpolated = {core::RowMark(table, 2)};
    EXPECT_TRUE(core::CheckData(table, u'.', source.interpolated).empty());
    // Yield 236 in row 3 moves the line to 245 - 9 * 0.1875 = 243.3125, off 243.12. The mark is
    // taken anew so that it still fits row 2's texts, and one hint follows.
    table.SetCell(3, 3, u"236");
    source.interpolated = {core::RowMark(table, 2)};
    EXPECT_EQ(core::CheckData(table, u'.', source.interpolated).size(), 1U);
}

}  // namespace
