#include "core/AllowableStress.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/SafetyFactors.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core::CellStore;
using core_test::Bits;
using core_test::PrintTo;
using core_test::Snapshot;
using core_test::U;
using core_test::WithSeparator;

CellStore PropertyTable() {
    CellStore prop(5, 4);
    core::property_table::SetUp(prop);
    return prop;
}

// An allowable-stress table whose data cells all hold "old": what an earlier
// rebuild or the user's typing left there.
CellStore SigmaTable(int rowCount) {
    CellStore sigma(core::kSigmaColumns, rowCount);
    core::SetUpSigma(sigma);
    for (int r = 1; r < rowCount + 2; ++r)
        for (int c = 0; c < core::kSigmaColumns; ++c) sigma.SetCell(c, r, u"old");
    return sigma;
}

TEST(AllowableStress, SetUpWritesTheHeaders) {
    CellStore sigma(core::kSigmaColumns, 4);
    core::SetUpSigma(sigma);
    EXPECT_EQ(sigma.Cell(0, 0), u"");
    EXPECT_EQ(sigma.Cell(1, 0), u"Марка стали");
    EXPECT_EQ(sigma.Cell(2, 0), u"Температура, град");
    EXPECT_EQ(sigma.Cell(3, 0), u"Доп. напряжение, МПа");
    EXPECT_EQ(sigma.Cell(1, 1), u"");
}

// ---- One row's value ----------------------------------------------------------------

struct StressCase {
    const char* name;
    const char* yield;  // '.' stands for the separator under test
    const char* tensile;
    const char* yieldFactor;
    const char* tensileFactor;
    const char* expected;
};

const StressCase kStressCases[] = {
    {"YieldQuotientSmaller", "240", "450", "1.5", "2.6", "160"},
    {"TensileQuotientSmaller", "235", "360", "1.5", "2.6", "138.5"},
    {"ZeroYieldTakesTheTensileQuotient", "0", "450", "1.5", "2.6", "173.1"},
    {"NegativeZeroYieldTakesTheTensileQuotient", "-0", "450", "1.5", "2.6", "173.1"},
    {"ZeroTensileTakesTheYieldQuotient", "240", "0", "1.5", "2.6", "160"},
    {"BothZero", "0", "0", "1.5", "2.6", "0"},
    {"EmptyYieldGivesNoFigure", "", "450", "1.5", "2.6", ""},
    {"EmptyTensileGivesNoFigure", "240", "", "1.5", "2.6", ""},
    {"WordYieldGivesNoFigure", "abc", "450", "1.5", "2.6", ""},
    {"SpacesOnlyTensileGivesNoFigure", "240", "  ", "1.5", "2.6", ""},
    {"TypoInYieldGivesNoFigure", "21l", "450", "1.5", "2.6", ""},
    {"ExtendedQuotientAboveTheHalf", "240", "303", "1.5", "2.4", "126.3"},
    {"TenfoldFormedInsideTheRounding", "313.3", "450", "2", "2.6", "156.7"},
    {"ExactHalfGoesToEven", "0.25", "0", "1", "2.6", "0.2"},
    {"NegativeStrengthIsTheMinimum", "-30", "450", "1.5", "2.6", "-20"},
    {"BothNegative", "-30", "-65", "1.5", "2.6", "-25"},
    {"DecimalStrengths", "245.5", "430.25", "1.5", "2.6", "163.7"},
    {"PaddedTexts", " 240 ", "+450", "1.5 ", " 2.6", "160"},
};

class AllowableStressRowTest : public ::testing::TestWithParam<std::tuple<StressCase, char16_t>> {};

// Strengths and factors typed with either decimal mark give the same value,
// written with the separator of the regional settings.
TEST_P(AllowableStressRowTest, WritesTheRoundedSmallerQuotient) {
    const auto& [p, separator] = GetParam();
    for (const char16_t typedMark : {u'.', u','}) {
        SCOPED_TRACE(typedMark == u'.' ? "typed with a point" : "typed with a comma");
        CellStore prop = PropertyTable();
        prop.SetCell(1, 1, u"  Ст3сп ");
        prop.SetCell(2, 1, u"020");
        prop.SetCell(3, 1, WithSeparator(p.yield, typedMark));
        prop.SetCell(4, 1, WithSeparator(p.tensile, typedMark));
        CellStore sigma = SigmaTable(4);

        ASSERT_TRUE(core::RebuildAllowableStresses(prop, sigma, WithSeparator(p.yieldFactor, typedMark),
                                                   WithSeparator(p.tensileFactor, typedMark), separator));

        EXPECT_EQ(sigma.Cell(3, 1), WithSeparator(p.expected, separator));
        // Number, grade and temperature are copied as they stand.
        EXPECT_EQ(sigma.Cell(0, 1), u"1");
        EXPECT_EQ(sigma.Cell(1, 1), u"  Ст3сп ");
        EXPECT_EQ(sigma.Cell(2, 1), u"020");
        // The other data rows are empty in the property table: copied empty, no figure.
        for (int r = 2; r < 4; ++r) {
            EXPECT_EQ(sigma.Cell(0, r), core::IntToStr(r));
            EXPECT_EQ(sigma.Cell(1, r), u"");
            EXPECT_EQ(sigma.Cell(2, r), u"");
            EXPECT_EQ(sigma.Cell(3, r), u"");
        }
        EXPECT_EQ(sigma.Cell(3, 0), u"Доп. напряжение, МПа");
        EXPECT_EQ(sigma.Cell(3, 4), u"old");  // beyond the row count
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AllowableStressRowTest, core_test::WithBothSeparators(kStressCases),
                         core_test::CaseName());

// A row without a figure names the first strength that is not a number, and
// says why in the words of the skipped-row notes.
TEST(AllowableStressOfRow, NamesTheStrengthWithoutANumber) {
    struct Case {
        const char16_t* yield;
        const char16_t* tensile;
        int missingColumn;
        const char16_t* reason;
    };
    // clang-format off
    const Case cases[] = {
        {u"",    u"450", 3, u"Предел текучести, МПа: пустая ячейка"},
        {u"240", u"21l", 4, u"Предел прочности, МПа: «21l» не является числом"},
        {u"abc", u"",    3, u"Предел текучести, МПа: «abc» не является числом"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const core::RowStress row = core::AllowableStressOfRow(c.yield, c.tensile, 1.5, 2.6);
        EXPECT_FALSE(row.stress.has_value());
        EXPECT_EQ(row.missingColumn, c.missingColumn);
        const std::u16string text = c.missingColumn == 3 ? c.yield : c.tensile;
        EXPECT_EQ(core::NoNumberReason(text, row.missingColumn), c.reason);
    }
    const core::RowStress zeros = core::AllowableStressOfRow(u"0", u"0", 1.5, 2.6);
    ASSERT_TRUE(zeros.stress.has_value());
    EXPECT_EQ(*zeros.stress, 0.0);
}

// The double nearest to 2.4 lies below it, so 303 / 2.4 in extended precision
// lies above 126.25; cut to a double it is exactly 126.25 and would round to
// the even 126.2.
TEST(AllowableStressValue, QuotientIsRoundedInExtendedPrecision) {
    const double v = core::AllowableStress(240.0, 303.0, 1.5, 2.4);
    EXPECT_EQ(v, 126.3) << Bits(v);

    const double quotientInDouble = 303.0 / 2.4;
    EXPECT_EQ(quotientInDouble, 126.25) << Bits(quotientInDouble);
    EXPECT_EQ(core::FloatToStr(core::StoreDouble(core::RoundTo(quotientInDouble, -1)), u'.'), u"126.2");
}

// The double nearest to 313.3 lies above it: ten times the extended quotient
// lies above 1566.5, while the tenfold in double is exactly 1566.5 and would
// round to the even 1566.
TEST(AllowableStressValue, TenfoldIsFormedInExtendedPrecision) {
    const double v = core::AllowableStress(313.3, 450.0, 2.0, 2.6);
    EXPECT_EQ(v, 156.7) << Bits(v);

    const double tenfoldInDouble = 313.3 / 2.0 * 10.0;
    EXPECT_EQ(tenfoldInDouble, 1566.5) << Bits(tenfoldInDouble);
    EXPECT_EQ(std::nearbyint(tenfoldInDouble) / 10.0, 156.6);
}

// ---- Refused factors ------------------------------------------------------------------

struct FactorCase {
    const char* name;
    const char* yieldFactor;
    const char* tensileFactor;
    char16_t separator;
};

const FactorCase kRefusedFactors[] = {
    {"ZeroYieldFactor", "0", "2.6", u'.'},
    {"NegativeZeroYieldFactor", "-0", "2.6", u'.'},
    {"NegativeTensileFactor", "1.5", "-1", u'.'},
    {"WordYieldFactor", "abc", "2.6", u'.'},
    {"EmptyTensileFactor", "1.5", "", u'.'},
    {"TwoMarks", "1.5", "2,6.", u','},
    {"ZeroTensileFactorUnderComma", "1,5", "0,0", u','},
    {"ZeroTensileFactorWithAPointUnderComma", "1.5", "0.0", u','},
};

class RefusedFactorTest : public ::testing::TestWithParam<FactorCase> {};

// Nothing is copied, and the stress column of every data row is cleared: the
// figures of the earlier factors would otherwise stand under the message as
// if they were the present ones.
TEST_P(RefusedFactorTest, NothingIsCopiedAndOldFiguresAreCleared) {
    CellStore prop = PropertyTable();
    prop.SetCell(1, 2, u"St3");
    prop.SetCell(3, 2, u"240");
    prop.SetCell(4, 2, u"450");
    CellStore sigma = SigmaTable(4);
    const auto before = Snapshot(sigma, 5, 7);

    auto expected = before;
    for (int r = 1; r < 4; ++r) expected[static_cast<std::size_t>(r * 5 + 3)] = u"";
    EXPECT_FALSE(core::RebuildAllowableStresses(prop, sigma, U(GetParam().yieldFactor), U(GetParam().tensileFactor),
                                                GetParam().separator));
    EXPECT_EQ(Snapshot(sigma, 5, 7), expected);
}

// The design codes' texts are written with a point; they are numbers also
// where the regional settings give a comma.
TEST(RebuildAllowableStresses, PresetTextsAreNumbersUnderACommaSeparator) {
    CellStore prop = PropertyTable();
    prop.SetCell(3, 1, u"240,5");
    prop.SetCell(4, 1, u"450");
    CellStore sigma = SigmaTable(4);
    ASSERT_TRUE(core::RebuildAllowableStresses(prop, sigma, u"1.5", u"2.6", u','));
    EXPECT_EQ(sigma.Cell(3, 1), u"160,3");
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFactorTest, ::testing::ValuesIn(kRefusedFactors), core_test::CaseName());

// ---- Table shapes and failures that leave the rebuild --------------------------------------

TEST(RebuildAllowableStresses, TableWithoutDataRowsWritesNothingAndIsNotRefused) {
    CellStore prop(5, 1);
    CellStore sigma = SigmaTable(1);
    const auto before = Snapshot(sigma, 5, 4);
    EXPECT_TRUE(core::RebuildAllowableStresses(prop, sigma, u"1.5", u"2.6", u'.'));
    EXPECT_EQ(Snapshot(sigma, 5, 4), before);
}

TEST(RebuildAllowableStresses, FillsEveryDataRowOfALongerTable) {
    CellStore prop(5, 6);
    core::property_table::SetUp(prop);
    core::property_table::Renumber(prop);
    const char* strengths[][2] = {{"240", "450"}, {"235", "360"}, {"", "450"}, {"0", "450"}, {"313.3", "450"}};
    for (int r = 1; r < 6; ++r) {
        prop.SetCell(3, r, U(strengths[r - 1][0]));
        prop.SetCell(4, r, U(strengths[r - 1][1]));
    }
    CellStore sigma = SigmaTable(6);
    ASSERT_TRUE(core::RebuildAllowableStresses(prop, sigma, u"1.5", u"2.6", u'.'));
    const char16_t* expected[] = {u"160", u"138.5", u"", u"173.1", u"173.1"};
    for (int r = 1; r < 6; ++r) {
        EXPECT_EQ(sigma.Cell(0, r), core::IntToStr(r));
        EXPECT_EQ(sigma.Cell(3, r), expected[r - 1]) << "row " << r;
    }
    EXPECT_EQ(sigma.Cell(0, 6), u"old");
}

// A tensile column an earlier, wider file left out of sight gives no stress:
// the table has four columns, and a row without its tensile strength none.
TEST(RebuildAllowableStresses, ColumnOutOfSightGivesNoStress) {
    CellStore prop(5, 3);
    core::property_table::SetUp(prop);
    core::property_table::Renumber(prop);
    prop.SetCell(2, 1, u"20");
    prop.SetCell(3, 1, u"240");
    prop.SetCell(4, 1, u"450");
    prop.SetColCount(4);
    CellStore sigma = SigmaTable(3);
    ASSERT_TRUE(core::RebuildAllowableStresses(prop, sigma, u"1.5", u"2.6", u'.'));
    EXPECT_EQ(sigma.Cell(2, 1), u"20");
    EXPECT_EQ(sigma.Cell(3, 1), u"");
}

// One rule for the factors on every tab: factors whose allowable stress for
// some row lies beyond the double range are refused, the stresses of the
// earlier factors cleared, as AcceptedFactors says.
TEST(RebuildAllowableStresses, QuotientBeyondTheDoubleRangeRefusesTheFactors) {
    CellStore prop = PropertyTable();
    prop.SetCell(3, 1, u"240");
    prop.SetCell(4, 1, u"450");
    prop.SetCell(1, 2, u"huge");
    prop.SetCell(3, 2, u"1e308");
    prop.SetCell(4, 2, u"1e308");
    prop.SetCell(3, 3, u"240");
    prop.SetCell(4, 3, u"450");
    CellStore sigma = SigmaTable(4);

    EXPECT_FALSE(core::RebuildAllowableStresses(prop, sigma, u"1e-10", u"1e-10", u'.'));
    EXPECT_FALSE(core::AcceptedFactors(prop, u"1e-10", u"1e-10").accepted);
    for (int r = 1; r < 4; ++r) EXPECT_EQ(sigma.Cell(3, r), u"") << "row " << r;
    // Without the huge row the same factors give figures.
    prop.SetCell(3, 2, u"1");
    EXPECT_TRUE(core::AcceptedFactors(prop, u"1e-10", u"1e-10").accepted);
    EXPECT_TRUE(core::RebuildAllowableStresses(prop, sigma, u"1e-10", u"1e-10", u'.'));
    EXPECT_EQ(sigma.Cell(3, 1), u"2400000000000");
}

// A tiny factor refuses only where its quotient governs: np = 1E-308 leaves
// Rm / nm the smaller one, and both factors tiny overflow.
TEST(AcceptedFactors, TinyFactorsAreRefusedWhereTheStressOverflows) {
    CellStore prop = PropertyTable();
    prop.SetCell(3, 1, u"345");
    prop.SetCell(4, 1, u"490");
    const std::tuple<const char16_t*, const char16_t*, bool> cases[] = {
        {u"1.5", u"2.6", true},        {u"1E-308", u"2.6", true}, {u"1.5", u"1E-308", true},
        {u"1E-308", u"1E-308", false}, {u"0", u"2.6", false},     {u"1.5", u"1e309", false},
    };
    for (const auto& [np, nm, accepted] : cases) {
        CellStore sigma = SigmaTable(4);
        EXPECT_EQ(core::AcceptedFactors(prop, np, nm).accepted, accepted)
            << core_test::Utf8(np) << " " << core_test::Utf8(nm);
        EXPECT_EQ(core::RebuildAllowableStresses(prop, sigma, np, nm, u'.'), accepted);
        EXPECT_EQ(sigma.Cell(3, 1).empty(), !accepted);
    }
}

// The factors are checked row by row up to the first strength beyond the
// double range (the table's fault, told elsewhere): a quotient that overflows
// before it refuses them, one after it is not reached.
TEST(AcceptedFactors, TheCheckStopsAtAStrengthBeyondTheDoubleRange) {
    struct Case {
        const char* name;
        std::vector<std::array<const char*, 3>> rows;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {"HugeRowAlone",                 {{"20", "1e308", "1e308"}},                            false},
        {"HugeRowAfterAYieldOutOfRange", {{"20", "1e309", "1"}, {"100", "1e308", "1e308"}},    true},
        {"HugeRowAfterATensileOutOfRange", {{"20", "1", "1e309"}, {"100", "1e308", "1e308"}},  true},
        {"HugeRowBeforeIt",              {{"20", "1e308", "1e308"}, {"100", "1e309", "1"}},    false},
        {"TensileOutOfRangeBesideAText", {{"20", "x", "1e309"}, {"100", "1e308", "1e308"}},    false},
        {"LargeButInside",               {{"20", "1e290", "1e290"}, {"100", "1e-300", "5"}},   true},
    };
    // clang-format on
    for (const Case& c : cases) {
        const CellStore prop = core_test::PropertyTableOf(c.rows);
        EXPECT_EQ(core::AcceptedFactors(prop, u"1e-10", u"1e-10").accepted, c.accepted) << c.name;
    }
}

TEST(RebuildAllowableStresses, FactorBeyondTheDoubleRangeIsRefused) {
    CellStore prop = PropertyTable();
    CellStore sigma = SigmaTable(4);
    auto expected = Snapshot(sigma, 5, 7);
    for (int r = 1; r < 4; ++r) expected[static_cast<std::size_t>(r * 5 + 3)] = u"";
    EXPECT_FALSE(core::RebuildAllowableStresses(prop, sigma, u"1.5", u"1e309", u'.'));
    EXPECT_EQ(Snapshot(sigma, 5, 7), expected);
}

// A strength beyond the double range is the table's fault: an overflow, and
// no stresses of the earlier factors stay behind.
TEST(RebuildAllowableStresses, StrengthBeyondTheDoubleRangeIsAnOverflow) {
    CellStore prop = PropertyTable();
    prop.SetCell(3, 1, u"240");
    prop.SetCell(4, 1, u"-1e309");
    CellStore sigma = SigmaTable(4);
    EXPECT_THROW(static_cast<void>(core::RebuildAllowableStresses(prop, sigma, u"1.5", u"2.6", u'.')), core::EOverflow);
    EXPECT_EQ(sigma.Cell(0, 1), u"old");
    EXPECT_EQ(sigma.Cell(3, 1), u"");
}

}  // namespace
