/*
 * Tests ComputeTemperatureTable, which takes a property table, two safety-factor texts,
 * temperature texts and an output separator. It returns one line per temperature, holding yield,
 * tensile and allowable-stress texts with a note, and lists the rows it skipped. The central check
 * rebuilds each interpolated line as a three-row table and requires Interpolate and
 * RebuildAllowableStresses to write the very same texts. Other tests fix the text for each
 * outcome, the skipped-row note and its cap, refused factors, the governing quotient and a table
 * of millions of empty rows. Most cases run under both '.' and ','.
 */
#include "core/TemperatureList.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "core/AllowableStress.h"
#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core::CellStore;
using core_test::PrintTo;
using core_test::U;
using core_test::WithSeparator;

using core_test::RowTexts;

// Rows typed with mark, every one of the same grade.
CellStore TableOf(const std::vector<RowTexts>& rows, char16_t mark) {
    // Row 0 is left as PropertyTableOf makes it. Every later row gets the same grade in column 1,
    // so no case depends on grades differing.
    CellStore table = core_test::PropertyTableOf(rows, mark);
    for (int r = 1; r < table.RowCount(); ++r) table.SetCell(1, r, u"09Г2С");
    return table;
}

// WithSeparator rewrites each text with mark as its decimal separator.
std::vector<std::u16string> Texts(const std::vector<const char*>& texts, char16_t mark) {
    std::vector<std::u16string> out;
    for (const char* t : texts) out.push_back(WithSeparator(t, mark));
    return out;
}

// ---- Every figure is what "Интерполировать" and the allowable-stress table give --------

struct SameAsCommandCase {
    const char* name;
    std::vector<RowTexts> rows;  // any order
    std::vector<const char*> temperatures;
    // Safety-factor texts, passed both to ComputeTemperatureTable and to RebuildAllowableStresses.
    const char* np;
    const char* nm;
};

// clang-format off
const SameAsCommandCase kSameAsCommand[] = {
    {"HalvesGoToTheEvenNeighbour", {{"20", "245", "440"}, {"100", "235", "430"}}, {"35", "21", "99.5"}, "1.5", "2.6"},
    {"ExtendedSumLandsOnAHalf", {{"20", "280", "400"}, {"100", "182", "400"}}, {"21", "60"}, "1.5", "2.6"},
    {"RisingAndFalling", {{"20", "196", "430"}, {"300", "182", "440"}}, {"100", "37.5", "299.99"}, "1.5", "2.4"},
    {"UnsortedRowsFindTheirNeighbours", {{"300", "200", "400"}, {"20", "245", "450"}, {"200", "215", "420"}, {"100", "230", "440"}}, {"50", "150", "250", "120.5", "20.001"}, "1.5", "2.6"},
    {"EqualValuesStayUnrounded", {{"20", "245.123", "1.005"}, {"100", "245.123", "1.005"}}, {"50"}, "1.5", "2.6"},
    {"NegativeTemperatures", {{"-40", "300", "500"}, {"20", "280", "470"}, {"-70", "310", "520"}}, {"-10", "-55", "0"}, "2", "2.6"},
    {"FactorRoundingInExtendedPrecision", {{"20", "240", "303"}, {"100", "240", "303"}}, {"60"}, "1.5", "2.4"},
    {"ZeroYieldTakesTheTensileQuotient", {{"20", "0", "450"}, {"100", "0", "400"}}, {"33"}, "1.5", "2.6"},
};
// clang-format on

class SameAsCommandTest : public ::testing::TestWithParam<std::tuple<SameAsCommandCase, char16_t>> {};

// For each temperature between two rows, a three-row table holds the two
// bracketing rows as rows 1 and 3 and the temperature in row 2; the command's
// result texts and the allowable-stress table's row 2 are the figures.
TEST_P(SameAsCommandTest, FiguresEqualTheInterpolationAndTheStressTable) {
    // separator is the output separator from the parameter, and mark, looped below, is how cells
    // and factors are typed. With both separators instantiated, each case therefore runs four
    // ways.
    const auto& [p, separator] = GetParam();
    for (const char16_t mark : {u'.', u','}) {
        SCOPED_TRACE(mark == u'.' ? "typed with a point" : "typed with a comma");
        const CellStore table = TableOf(p.rows, mark);
        const core::TemperatureTable result = core::ComputeTemperatureTable(
            table, WithSeparator(p.np, mark), WithSeparator(p.nm, mark), Texts(p.temperatures, mark), separator);
        ASSERT_EQ(result.lines.size(), p.temperatures.size());
        // Every case holds only numeric rows, so no row may be skipped.
        EXPECT_TRUE(result.skipped.empty());
        for (const core::TemperatureLine& line : result.lines) {
            SCOPED_TRACE(::testing::PrintToString(line.temperature));
            // Each listed temperature lies strictly between two rows, so every line must be
            // Interpolated and name both bracketing rows.
            ASSERT_EQ(line.figures.status, core::FigureStatus::Interpolated);
            ASSERT_TRUE(line.hasFigures);
            const int lo = line.figures.lowerRow;
            const int hi = line.figures.upperRow;

            // Rows 1 and 3 take all four columns of the bracketing rows, and row 2 takes only the
            // temperature. This matches the row texts "1", "3" and "2" passed to Interpolate.
            CellStore command(5, 4);
            core::property_table::SetUp(command);
            for (int c = 1; c <= 4; ++c) {
                command.SetCell(c, 1, table.Cell(c, lo));
                command.SetCell(c, 3, table.Cell(c, hi));
            }
            command.SetCell(2, 2, line.temperature);
            const core::InterpolationResult written = core::Interpolate(command, u"1", u"3", u"2", separator);
            ASSERT_EQ(written.outcome, core::InterpolationOutcome::Done) << ::testing::PrintToString(written.message);
            // Whole texts are compared, so rounding and separator must agree, not just the values.
            EXPECT_EQ(line.yield, command.Cell(3, 2));
            EXPECT_EQ(line.tensile, command.Cell(4, 2));

            // The stress table is rebuilt from the filled command table, and its row 2, column 3
            // holds the stress at the line's temperature.
            CellStore sigma(core::kSigmaColumns, 4);
            ASSERT_TRUE(core::RebuildAllowableStresses(command, sigma, WithSeparator(p.np, mark),
                                                       WithSeparator(p.nm, mark), separator));
            EXPECT_EQ(line.stress, sigma.Cell(3, 2));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SameAsCommandTest, core_test::WithBothSeparators(kSameAsCommand),
                         core_test::CaseName());

// A sweep over a longer table with uneven values: every temperature between
// two rows, including those a hair from a row, gives the command's texts.
TEST(TemperatureList, SweepOverALongTableMatchesTheCommand) {
    // Row i gets temperature 20 + 15i + i%3 (20, 36, 52, 65, …), which rises by 13 to 17 each
    // step. Yields look like "297.1" and tensiles end in ".25".
    std::vector<std::array<std::string, 3>> texts;
    for (int i = 0; i < 40; ++i) {
        const int t = 20 + i * 15 + (i % 3);
        texts.push_back({std::to_string(t), std::to_string(300 - i * 3) + "." + std::to_string(i % 10),
                         std::to_string(450 - (i * 7) % 31) + ".25"});
    }
    // Rows 1 to 40 hold data, and row 0 is left to SetUp.
    CellStore table(core::property_table::kColumns, 41);
    core::property_table::SetUp(table);
    // Stored from the hottest row down, so the order is the sort's work.
    for (int i = 0; i < 40; ++i)
        for (int c = 0; c < 3; ++c)
            table.SetCell(c + 2, 40 - i, U(texts[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)].c_str()));
    std::vector<std::u16string> temperatures;
    // 600 temperatures start at 21 in steps of 1.0123. The hottest row is 605, so those with k ≥
    // 577 fall above the table and are not compared.
    for (int k = 0; k < 600; ++k) temperatures.push_back(core::FloatToStr(21.0 + k * 1.0123, u'.'));
    const core::TemperatureTable result = core::ComputeTemperatureTable(table, u"1.5", u"2.6", temperatures, u'.');
    int compared = 0;
    for (const core::TemperatureLine& line : result.lines) {
        // Lines at a row or outside the table are passed over, and only interpolated ones are
        // rebuilt.
        if (line.figures.status != core::FigureStatus::Interpolated) continue;
        CellStore command(5, 4);
        // Only columns 2 to 4 are copied, because this sweep compares strengths, not stresses.
        for (int c = 2; c <= 4; ++c) {
            command.SetCell(c, 1, table.Cell(c, line.figures.lowerRow));
            command.SetCell(c, 3, table.Cell(c, line.figures.upperRow));
        }
        command.SetCell(2, 2, line.temperature);
        ASSERT_EQ(core::Interpolate(command, u"1", u"3", u"2", u'.').outcome, core::InterpolationOutcome::Done);
        EXPECT_EQ(line.yield, command.Cell(3, 2)) << ::testing::PrintToString(line.temperature);
        EXPECT_EQ(line.tensile, command.Cell(4, 2)) << ::testing::PrintToString(line.temperature);
        ++compared;
    }
    // About 577 of the 600 lines fall between rows, and more than 550 must have been compared.
    EXPECT_GT(compared, 550);
}

// ---- What each temperature shows -------------------------------------------------------

struct LineCase {
    const char* name;
    const char16_t* temperature;
    const char16_t* yield;  // expected texts, '.' the separator under test
    const char16_t* tensile;
    const char16_t* stress;
    const char16_t* note;
};

// Replaces every '.' in an expected text, notes included, with the separator under test.
std::u16string Sep(const char16_t* text, char16_t separator) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c == u'.') c = separator;
    return out;
}

// 20: 245 / 440; 100: 235 / 430 (twice, the same values); 200 twice with
// different values; 300: 200 / 400; row 7 has a typo, row 8 is empty.
const std::vector<RowTexts> kTable = {{"100", "235", "430"},  {"20", "245", "440"},  {"200", "215", "420"},
                                      {"300", "200", "400"},  {"100", "235", "430"}, {"200", "216", "420"},
                                      {"250", "26a5", "410"}, {"", "", ""}};

// Factors are 1.5 and 2.6. 35 lies 15/80 of the way from 20 to 100, so yield is 245 − 1.875 =
// 243.125, shown as 243.12, and tensile is 438.125. The stress takes 243.125 / 1.5 ≈ 162.08, not
// 438.125 / 2.6 ≈ 168.5, and shows 162.1. Rows 3 and 6 both hold 200 with different yields. So 200
// and any temperature bracketed by 200 give the conflict note: 150, and also 250, because row 7 is
// skipped.
const LineCase kLines[] = {
    {"AtARowTakesItsValues", u"20", u"245", u"440", u"163.3", u"строка 2"},
    {"DuplicateRowsWithTheSameValuesAreOne", u"100", u"235", u"430", u"156.7", u"строка 1"},
    {"BetweenTwoRows", u"35", u"243.12", u"438.12", u"162.1", u"строки 2 и 1"},
    {"EitherMarkParses", u"37,5", u"242.81", u"437.81", u"161.9", u"строки 2 и 1"},
    {"BelowTheTable", u"19.99", u"вне диапазона", u"вне диапазона", u"вне диапазона", u"таблица от 20 до 300 град"},
    {"AboveTheTable", u"301", u"вне диапазона", u"вне диапазона", u"вне диапазона", u"таблица от 20 до 300 град"},
    {"ConflictAtTheTemperature", u"200", u"", u"", u"", u"строки 3 и 6: одна температура, разные значения"},
    {"ConflictAtABracketingRow", u"150", u"", u"", u"", u"строки 3 и 6: одна температура, разные значения"},
    {"ConflictAboveToo", u"250", u"", u"", u"", u"строки 3 и 6: одна температура, разные значения"},
    {"NotANumber", u"2x0", u"", u"", u"", u"«2x0» не является числом"},
    {"TwoMarks", u"1,5,0", u"", u"", u"", u"«1,5,0» не является числом"},
    {"Empty", u"", u"", u"", u"", u""},
};

// The table is always typed with '.', and the separator parameter shapes the expected output
// texts.
class LineTest : public ::testing::TestWithParam<std::tuple<LineCase, char16_t>> {};

TEST_P(LineTest, ShowsFiguresOrWhyNot) {
    const auto& [p, separator] = GetParam();
    const CellStore table = TableOf(kTable, u'.');
    const core::TemperatureTable result =
        core::ComputeTemperatureTable(table, u"1.5", u"2.6", {p.temperature}, separator);
    // One temperature in gives one line out, whatever the outcome, the empty text included.
    ASSERT_EQ(result.lines.size(), 1U);
    const core::TemperatureLine& line = result.lines[0];
    EXPECT_EQ(line.temperature, p.temperature);
    EXPECT_EQ(line.yield, Sep(p.yield, separator));
    EXPECT_EQ(line.tensile, Sep(p.tensile, separator));
    EXPECT_EQ(line.stress, Sep(p.stress, separator));
    EXPECT_EQ(line.note, Sep(p.note, separator));
}

INSTANTIATE_TEST_SUITE_P(Cases, LineTest, core_test::WithBothSeparators(kLines), core_test::CaseName());

// kTable's row 7 has "26a5" in the yield column and row 8 is empty; both are listed in table
// order.
TEST(TemperatureList, SkippedRowsAreListedInTableOrder) {
    const core::TemperatureTable result =
        core::ComputeTemperatureTable(TableOf(kTable, u'.'), u"1.5", u"2.6", {}, u'.');
    ASSERT_EQ(result.skipped.size(), 2U);
    EXPECT_EQ(result.skipped[0].row, 7);
    EXPECT_EQ(result.skipped[1].row, 8);
    EXPECT_EQ(result.skippedCount, 2U);
    // The last argument caps how many skipped rows are named. With 10 both rows appear; with 1
    // only row 7 appears, followed by a count of the one left.
    EXPECT_EQ(core::SkippedRowsNote(result.skipped, result.skippedCount, 10),
              u"Пропущены строки 7 (Предел текучести, МПа: «26a5» не является числом); 8 (пустая строка)");
    EXPECT_EQ(core::SkippedRowsNote(result.skipped, result.skippedCount, 1),
              u"Пропущены строки 7 (Предел текучести, МПа: «26a5» не является числом) и ещё 1");
    // No skipped rows give an empty note.
    EXPECT_EQ(core::SkippedRowsNote({}, 0, 10), u"");

    // Row 1 lacks its tensile value and row 2's temperature 1e400 is out of range, so only row 3
    // (100) is a node. A single node covers only 100 itself, which is why 99 is out of range.
    const core::PropertyCurve curve(TableOf({{"20", "245", ""}, {"1e400", "1", "1"}, {"100", "235", "430"}}, u'.'));
    ASSERT_EQ(curve.Skipped().size(), 2U);
    EXPECT_EQ(curve.Skipped()[0].reason, u"Предел прочности, МПа: пустая ячейка");
    EXPECT_EQ(curve.Skipped()[1].reason, u"Температура, град: «1e400» вне диапазона чисел");
    ASSERT_EQ(curve.Nodes().size(), 1U);
    EXPECT_EQ(curve.At(100.0).status, core::FigureStatus::AtRow);
    EXPECT_EQ(curve.At(99.0).status, core::FigureStatus::OutOfRange);
}

TEST(TemperatureList, RefusedFactorsLeaveTheStrengthsAndSaySo) {
    // A zero factor, a non-numeric factor and a negative factor are each refused.
    for (const auto& [np, nm] : {std::pair{u"0", u"2.6"}, std::pair{u"1.5", u"abc"}, std::pair{u"-1", u"2"}}) {
        const core::TemperatureTable result =
            core::ComputeTemperatureTable(TableOf(kTable, u'.'), np, nm, {u"35"}, u'.');
        EXPECT_FALSE(result.factors.accepted);
        // Strengths are still interpolated, with 35 giving the same 243.12 as in kLines. Only the
        // stress and the quotients are withheld.
        EXPECT_EQ(result.lines[0].yield, u"243.12");
        EXPECT_EQ(result.lines[0].stress, u"нет коэффициентов");
        EXPECT_FALSE(result.lines[0].quotients.has_value());
    }
}

TEST(TemperatureList, TableWithoutNumbersIsOutOfRangeEverywhere) {
    // Neither row has a numeric temperature, so every temperature is out of range and carries its
    // own note.
    const core::TemperatureTable result =
        core::ComputeTemperatureTable(TableOf({{"", "", ""}, {"a", "1", "2"}}, u'.'), u"1.5", u"2.6", {u"20"}, u'.');
    EXPECT_EQ(result.lines[0].yield, core::kOutOfRangeText);
    EXPECT_EQ(result.lines[0].note, u"в таблице нет строк с числами");
}

// Both quotients and which one the rule takes, as the report shows them.
TEST(AllowableStressQuotients, NameTheGoverningQuotient) {
    // Factors are 1.5 and 2.5. 240/1.5 = 160 against 450/2.5 = 180 gives Yield, and 235/1.5 ≈
    // 156.7 against 360/2.5 = 144 gives Tensile. Across these cases the smaller quotient governs,
    // a zero strength drops out and two zeros give None. The tie 150/1.5 = 250/2.5 = 100 goes to
    // Yield.
    struct Case {
        double yield, tensile;
        core::Governs governs;
    };
    // clang-format off
    const Case cases[] = {
        {240, 450, core::Governs::Yield},
        {235, 360, core::Governs::Tensile},
        {0,   450, core::Governs::Tensile},
        {240, 0,   core::Governs::Yield},
        {0,   0,   core::Governs::None},
        {150, 250, core::Governs::Yield},
    };
    // clang-format on
    for (const Case& c : cases) {
        const core::StressQuotients q = core::AllowableStressQuotients(c.yield, c.tensile, 1.5, 2.5);
        EXPECT_EQ(q.governs, c.governs) << c.yield << " / " << c.tensile;
        // The governing quotient, or zero when none governs.
        const core::Extended chosen = c.governs == core::Governs::Yield     ? q.yield
                                      : c.governs == core::Governs::Tensile ? q.tensile
                                                                            : core::Extended(0.0);
        // AllowableStress must equal that quotient rounded to one decimal place and stored as a
        // double.
        EXPECT_EQ(core::AllowableStress(c.yield, c.tensile, 1.5, 2.5), core::StoreDouble(core::RoundTo(chosen, -1)));
    }
}

}  // namespace

// A file naming 4,194,304 rows and holding none: the curve keeps the first
// rows it skips and counts the rest, and the note lists a screenful with
// "и ещё N" (it once held one text per empty row, about 2 GB).
TEST(TemperatureList, MillionsOfEmptyRowsAreCountedNotListed) {
    // 2^22 rows, all empty except row 3.
    constexpr int kRows = 4'194'304;
    core::CellStore table(core::property_table::kColumns, kRows);
    core::property_table::SetUp(table);
    // Column 2 is the temperature column, as the expected reason text shows.
    table.SetCell(2, 3, u"x");
    const core::PropertyCurve curve(table);
    // Row 0 is not counted, so rows 1 to kRows − 1 are all skipped, row 3 included.
    EXPECT_EQ(curve.SkippedCount(), static_cast<std::size_t>(kRows - 1));
    // Only the first kSkippedRowsKept skipped rows are kept, and the third of them is row 3.
    ASSERT_EQ(curve.Skipped().size(), core::kSkippedRowsKept);
    EXPECT_EQ(curve.Skipped()[2].row, 3);
    // With a cap of 3 the note names rows 1 to 3 and counts the rest: 4,194,303 − 3 = 4,194,300.
    EXPECT_EQ(core::SkippedRowsNote(curve.Skipped(), curve.SkippedCount(), 3),
              u"Пропущены строки 1 (пустая строка); 2 (пустая строка); 3 (Температура, град: «x» не является "
              u"числом) и ещё 4194300");
}
