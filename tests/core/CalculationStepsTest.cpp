#include "core/CalculationSteps.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core::CellStore;
using core_test::U;
using core_test::Utf8;

using core_test::PropertyTableOf;
using core_test::RowTexts;

struct Steps {
    core::TemperatureLine line;
    core::CalculationStepsAt steps;
};

Steps StepsAt(const CellStore& table, const char* temperature, const char* np, const char* nm,
              const std::vector<int>& interpolated = {}) {
    const core::PropertyCurve curve(table);
    const core::SafetyFactors factors = core::ParseSafetyFactors(U(np), U(nm));
    Steps out;
    out.line = core::FiguresAt(curve, factors, U(temperature), u',');
    out.steps =
        core::CalculationSteps(out.line, table, factors, core::StressAt20Of(curve, factors), interpolated, u',');
    return out;
}

bool Holds(const core::CalculationStepsAt& steps, const std::u16string& part) {
    for (const std::u16string& line : steps.lines)
        if (line.find(part) != std::u16string::npos) return true;
    return false;
}

// The fixture's 37,5 °C, worked out by hand: every number a reviewer needs,
// the form the program evaluates (from the smaller value when the values
// fall), the unrounded figures to 6 digits and the roundings.
TEST(CalculationSteps, EveryStepOfAnInterpolatedTemperature) {
    const CellStore table = PropertyTableOf({{"20", "345", "490"}, {"100", "315", "470"}, {"200", "285", "450"}});
    const Steps s = StepsAt(table, "37.5", "1.5", "2.6");
    EXPECT_EQ(s.steps.title, u"t = 37,5 град");
    const std::vector<std::u16string> expected{
        u"Строки по температуре: строка 1: t1 = 20 град, Rp1 = 345 МПа, Rm1 = 490 МПа; строка 2: t2 = 100 град, Rp2 = "
        u"315 МПа, Rm2 = 470 МПа",
        u"Rp = Rp2 + (Rp1 − Rp2)·(t2 − t)/(t2 − t1) = 315 + (345 − 315)·(100 − 37,5)/(100 − 20) = 338,438 → 338,44 МПа",
        u"Rm = Rm2 + (Rm1 − Rm2)·(t2 − t)/(t2 − t1) = 470 + (490 − 470)·(100 − 37,5)/(100 − 20) = 485,625 → 485,62 МПа",
        u"Округление до 0,01 МПа, к ближайшему (половина — к четному)",
        u"Rp/np = 338,44 / 1,5 = 225,627 МПа; Rm/nm = 485,62 / 2,6 = 186,777 МПа",
        u"[σ] = min(Rp/np; Rm/nm) = Rm/nm = 186,777 → 186,8 МПа (округление до 0,1 МПа)",
        u"[σ]20/[σ]t = 188,5 / 186,8 = 1,009",
    };
    ASSERT_EQ(s.steps.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(s.steps.lines[i], expected[i]) << Utf8(expected[i]);
}

TEST(CalculationSteps, EachCaseSaysWhatItUsed) {
    struct Case {
        const char* name;
        std::vector<RowTexts> rows;
        const char* temperature;
        const char* np;
        std::vector<int> interpolated;
        std::vector<std::u16string> holds;
    };
    // clang-format off
    const Case cases[] = {
        {"RisingValuesStartFromTheFirstRow", {{"100", "226", "410"}, {"300", "186", "450"}}, "200", "1.5", {},
         {u"Rm = Rm1 + (Rm2 − Rm1)·(t − t1)/(t2 − t1) = 410 + (450 − 410)·(200 − 100)/(300 − 100) = 430 → 430,00 МПа",
          u"[σ]20/[σ]t: — (20 град вне таблицы)"}},
        {"EqualValuesNeedNoFormula", {{"20", "245", "410"}, {"100", "226", "410"}}, "60", "1.5", {},
         {u"Rm = Rm1 = Rm2 = 410 МПа"}},
        {"NegativeTemperaturesInBrackets", {{"-40", "300", "500"}, {"20", "280", "470"}}, "-10", "1.5", {},
         {u"(20 − (-10))/(20 − (-40))"}},
        {"AtARowNoInterpolation", {{"20", "245", "410"}, {"100", "226", "410"}}, "100", "1.5", {},
         {u"Температура строки 2: Rp = 226 МПа, Rm = 410 МПа (без интерполирования)", u"= Rp/np = 150,667 → 150,7 МПа",
          u"[σ]20/[σ]t = 157,7 / 150,7 = 1,046"}},
        {"AnInterpolatedRowIsNamed", {{"20", "245", "410"}, {"60", "235,5", "410"}, {"100", "226", "410"}}, "80", "1.5", {2},
         {u"Строка 2 получена командой «Интерполировать», а не взята из источника"}},
        {"OutOfRangeIsNotComputed", {{"20", "245", "410"}, {"100", "226", "410"}}, "400", "1.5", {},
         {u"таблица от 20 до 100 град: не вычисляется"}},
        {"RefusedFactors", {{"20", "245", "410"}, {"100", "226", "410"}}, "60", "0", {},
         {u"[σ]: нет коэффициентов"}},
        {"BothStrengthsZero", {{"20", "0", "0"}, {"100", "0", "0"}}, "60", "1.5", {},
         {u"[σ] = 0 МПа: оба предела равны 0", u"[σ]20/[σ]t = 0,0 / 0,0 = —"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Steps s = StepsAt(PropertyTableOf(c.rows), c.temperature, c.np, "2.6", c.interpolated);
        for (const std::u16string& part : c.holds) EXPECT_TRUE(Holds(s.steps, part)) << Utf8(part);
        if (c.interpolated.empty()) {
            EXPECT_FALSE(Holds(s.steps, u"Интерполировать"));
        }
    }
}

// A ratio to four significant digits keeps the zeros of its rounding: one
// that rounds to 1 is "1,000", as a reviewer expects of a factor.
TEST(CalculationSteps, RatioShowsFourSignificantDigits) {
    const Steps equal = StepsAt(PropertyTableOf({{"20", "245", "410"}, {"100", "245", "410"}}), "60", "1.5", "2.6");
    EXPECT_TRUE(Holds(equal.steps, u"[σ]20/[σ]t = 157,7 / 157,7 = 1,000"));
    EXPECT_EQ(core::StressRatioText(core::StressAt20{true, 157.7}, equal.line, u','), u"1,000");
    const Steps half = StepsAt(PropertyTableOf({{"20", "300", "600"}, {"100", "150", "300"}}), "100", "1.5", "2.6");
    EXPECT_TRUE(Holds(half.steps, u"[σ]20/[σ]t = 200,0 / 100,0 = 2,000"));
    const Steps small = StepsAt(PropertyTableOf({{"20", "30", "60"}, {"100", "300", "600"}}), "100", "1.5", "2.6");
    EXPECT_TRUE(Holds(small.steps, u"[σ]20/[σ]t = 20,0 / 200,0 = 0,1000"));
}

// A design temperature at a row that "Интерполировать" wrote: the step names
// the command once, with no "(без интерполирования)" beside it.
TEST(CalculationSteps, AnInterpolatedRowAtItsTemperatureIsNotCalledUninterpolated) {
    const CellStore table = PropertyTableOf({{"20", "245", "410"}, {"60", "235,5", "410"}, {"100", "226", "410"}});
    const Steps s = StepsAt(table, "60", "1.5", "2.6", {2});
    EXPECT_TRUE(Holds(s.steps, u"Температура строки 2: Rp = 235,5 МПа, Rm = 410 МПа"));
    EXPECT_TRUE(Holds(s.steps, u"Строка 2 получена командой «Интерполировать»"));
    EXPECT_FALSE(Holds(s.steps, u"без интерполирования"));
}

// The unrounded value's text rounds to the figure the table shows, for a
// sweep of temperatures: the trace and the figure come from one computation.
TEST(CalculationSteps, UnroundedTextsAgreeWithTheFigures) {
    const CellStore table = PropertyTableOf({{"20", "245.3", "441.7"}, {"350", "181.9", "463.1"}});
    for (int k = 1; k < 330; k += 7) {
        const std::string t = std::to_string(20 + k) + ".25";
        const Steps s = StepsAt(table, t.c_str(), "1.5", "2.4");
        ASSERT_TRUE(s.line.hasFigures);
        // The trace shows the rounding's places: hundredths and tenths.
        const std::u16string yieldTail = u" → " + core::WithDecimals(s.line.yield, 2, u',') + u" МПа";
        EXPECT_TRUE(Holds(s.steps, yieldTail)) << t;
        EXPECT_TRUE(Holds(s.steps, u" → " + core::WithDecimals(s.line.stress, 1, u',') + u" МПа (округление")) << t;
    }
}

TEST(CalculationSteps, SignificantDigits) {
    struct Case {
        const char16_t* value;  // parsed to the nearest extended value
        const char16_t* text;
    };
    // clang-format off
    const Case cases[] = {
        {u"338.4375", u"338,438"},   // a half goes to the even neighbour
        {u"186.776923076923", u"186,777"},
        {u"0.000123456789", u"0,000123457"},
        {u"1", u"1"},
        {u"999999.6", u"1000000"},
        {u"-12.3456789", u"-12,3457"},
        {u"0", u"0"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(core::SignificantText(core::StrToFloatExt(c.value), 6, u','), c.text) << Utf8(c.text);
}

// The bracketed kgf/mm² figure is rounded to hundredths and shows both places,
// under either mark ("kgf figure padded": it read "100 (10,2)" beside "169,0").
TEST(CalculationSteps, KgfFigureShowsItsHundredths) {
    struct Case {
        const char16_t* mpa;
        const char16_t* point;  // under the point; the comma gives the same with ","
    };
    // clang-format off
    const Case cases[] = {
        {u"186.8",   u"186.8 (19.05)"},    // 19,0483...
        {u"100",     u"100 (10.20)"},      // 10,1971...: regression, was "10.2"
        {u"98.0665", u"98.0665 (10.00)"},  // exactly 10: was "10"
        {u"9.80665", u"9.80665 (1.00)"},
        {u"0",       u"0 (0.00)"},
        {u"169.0",   u"169.0 (17.23)"},
        {u"1E30",    u"1E30 (1.01971621297793E29)"},  // "E" notation stays as written
        {u"—",       u"—"},
    };
    // clang-format on
    for (const char16_t separator : {u'.', u','}) {
        for (const Case& c : cases) {
            std::u16string mpa = c.mpa;
            std::u16string expected = c.point;
            for (char16_t& ch : mpa)
                if (ch == u'.') ch = separator;
            for (char16_t& ch : expected)
                if (ch == u'.') ch = separator;
            EXPECT_EQ(core::WithKgfPerMm2(mpa, separator), expected) << Utf8(expected);
        }
    }
}

TEST(CalculationSteps, DesignTemperaturesAscendingEachOnce) {
    const std::vector<std::u16string> typed{u"150", u"37,5", u"", u"x", u"20", u"37.5", u"150", u"x", u"-5", u"1e2"};
    const std::vector<std::u16string> expected{u"-5", u"20", u"37,5", u"1e2", u"150", u"x"};
    EXPECT_EQ(core::OrderedDesignTemperatures(typed), expected);
}

}  // namespace
