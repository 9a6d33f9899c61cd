/*
 * Tests the core conversions between numbers and text: FloatToStr formatting, StrToFloat and its
 * extended and non-throwing forms, WithDecimalMark, WithDecimals, StrToInt and IntToStr, and
 * RoundTo. Most checks are parameterized over case tables, and CaseName names each test instance.
 * In the float tables a '.' in the text is replaced by the separator under test, so each case runs
 * once with a point and once with a comma. The parsers accept either mark. The checked parse,
 * ParseFloatExt, is expected to agree with the throwing one on every accepted text and to return
 * an empty optional on every rejected one.
 */
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/Errors.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/core/SoftExtendedCases.h"

namespace {

using core::EConvertError;
using core::EOverflow;
using core_test::Bits;
using core_test::CaseName;
using core_test::PrintTo;
using core_test::U;
using core_test::Utf8;
using core_test::WithBothSeparators;
using core_test::WithSeparator;

// An extended value's sign and exponent, then its significand, in hex.
std::string Hex(core::Extended x) { return soft_check::Hex(core::BitsOf(x)); }

// ---- FloatToStr ----------------------------------------------------------------

struct FormatCase {
    const char* name;
    double value;
    const char* expected;  // with '.' standing for the separator
};

// Fixed notation covers 0.0001 up to fifteen nines; outside that range the text uses E notation.
// Values are cut to 15 significant digits: 1e15+6 is 1000000000000006, and its 16th digit 6 rounds
// the 15th up to give 1.00000000000001E15. With 1e15+4 the 4 is dropped. In CarryIntoNewDigit,
// 999999999999999.9 rounds to 16 digits, so the exponent becomes 15 and the value leaves fixed
// notation.
const FormatCase kFormatCases[] = {
    {"Zero", 0.0, "0"},
    {"NegativeZero", -0.0, "0"},
    {"WholeNumber", 192.0, "192"},
    {"TwoDecimals", 241.25, "241.25"},
    {"Negative", -5.5, "-5.5"},
    {"Half", 0.5, "0.5"},
    {"SmallestFixed", 0.0001, "0.0001"},
    {"BelowFixedRange", 0.00001, "1E-5"},
    {"NegativeScientific", -1.5e-7, "-1.5E-7"},
    {"FifteenNines", 999999999999999.0, "999999999999999"},
    {"TenToFifteen", 1e15, "1E15"},
    {"SixteenthDigitFourDropped", 1e15 + 4, "1E15"},
    {"SixteenthDigitSixRoundsUp", 1e15 + 6, "1.00000000000001E15"},
    {"LargeScientific", 2.5e20, "2.5E20"},
    {"OneTenth", 0.1, "0.1"},
    {"OneThirdCutTo15", 1.0 / 3.0, "0.333333333333333"},
    {"TwoThirdsRoundsUp", 2.0 / 3.0, "0.666666666666667"},
    {"CarryIntoNewDigit", 999999999999999.9, "1E15"},
    {"CarryInsideFixed", 0.99999999999999995, "1"},
    {"TrailingZerosDropped", 100.5, "100.5"},
    {"FillZerosBeforePoint", 1.5e14, "150000000000000"},
    {"Interpolated", 243.12, "243.12"},
    {"LargeExponent", 1.7976931348623157e308, "1.79769313486232E308"},
    {"TinySubnormal", 4.9406564584124654e-324, "4.94065645841247E-324"},
};

// The parameter is a case paired with the separator character it is formatted with.
class FormatTest : public ::testing::TestWithParam<std::tuple<FormatCase, char16_t>> {};

TEST_P(FormatTest, WritesTheText) {
    const auto& [c, separator] = GetParam();
    // The expected text has its '.' replaced by the separator before the comparison, and the bits
    // of the input are streamed on failure.
    EXPECT_EQ(Utf8(core::FloatToStr(c.value, separator)), Utf8(WithSeparator(c.expected, separator))) << Bits(c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatTest, WithBothSeparators(kFormatCases), CaseName());

// ---- StrToFloat: accepted texts ------------------------------------------------

struct ParseCase {
    const char* name;
    const char* text;  // '.' stands for the decimal mark under test
    double expected;
};

// These cases pin down lenient edges: a lone mark reads as zero, and "-." reads as negative zero.
// An exponent letter without digits leaves the value unscaled. "1e-5000" underflows to zero
// instead of failing. A 24-digit integer still lands on the nearest double.
const ParseCase kAccepted[] = {
    {"Plain", "1.5", 1.5},
    {"Integer", "245", 245.0},
    {"LeadingAndTrailingSpaces", "   20.5   ", 20.5},
    {"PlusSign", "+2", 2.0},
    {"MinusSign", "-3.25", -3.25},
    {"SeparatorAloneIsZero", ".", 0.0},
    {"SignAndSeparator", "-.", -0.0},
    {"NoIntegerDigits", ".5", 0.5},
    {"NoFractionDigits", "5.", 5.0},
    {"Exponent", "1E3", 1000.0},
    {"LowerExponentWithSign", "2.5e+2", 250.0},
    {"NegativeExponent", "25e-1", 2.5},
    {"ExponentWithoutDigitsIsZero", "1e", 1.0},
    {"ExponentSignWithoutDigits", "1e-", 1.0},
    {"SpacesAroundExponentForm", " -3.25e2 ", -325.0},
    {"LeadingZeros", "000012.50", 12.5},
    {"ManyDigitsBeyondNineteen", "123456789012345678901234", 1.2345678901234568e23},
    {"LongFraction", "0.1000000000000000000000001", 0.1},
    {"Underflow", "1e-5000", 0.0},
    {"LargestDouble", "1.7976931348623157e308", 1.7976931348623157e308},
};

class AcceptTest : public ::testing::TestWithParam<std::tuple<ParseCase, char16_t>> {};

// A point and a comma are both the decimal mark, whatever the regional
// settings: a text typed or saved under other settings reads the same.
TEST_P(AcceptTest, ParsesTheValueWithEitherMark) {
    const auto& [c, mark] = GetParam();
    const std::u16string text = WithSeparator(c.text, mark);
    const double value = core::StrToFloat(text);
    // EXPECT_EQ on doubles treats 0.0 and -0.0 as equal, so the next line checks the sign bit
    // separately, which matters for the "-." case.
    EXPECT_EQ(value, c.expected) << Bits(value) << " expected " << Bits(c.expected);
    EXPECT_EQ(std::signbit(value), std::signbit(c.expected));
    // ParseFloatExt must accept every text StrToFloat accepts and give exactly the extended value
    // StrToFloatExt gives.
    const std::optional<core::Extended> checked = core::ParseFloatExt(text);
    ASSERT_TRUE(checked.has_value());
    EXPECT_EQ(*checked, core::StrToFloatExt(text));
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceptTest, WithBothSeparators(kAccepted), CaseName());

// ---- StrToFloat: conversion failures --------------------------------------------

struct RejectCase {
    const char* name;
    std::u16string text;  // taken literally
};

// Only spaces count as blanks: a tab or a no-break space makes the text fail. Texts here are not
// passed through WithSeparator, so both marks are tested literally. "1e5000" exceeds the extended
// range and fails, while the negative exponent in the accepted table only underflows to zero.
const RejectCase kRejectedEverywhere[] = {
    {"Empty", u""},
    {"SpacesOnly", u"   "},
    {"LoneSign", u"-"},
    {"LonePlus", u"+"},
    {"TwoSigns", u"+-1"},
    {"DoubleMinus", u"--1"},
    {"LeadingTab", u"\t1"},
    {"TrailingTab", u"1\t"},
    {"NoBreakSpace", u"\u00a01"},
    {"ThousandsBlank", u"1 000"},
    {"Letters", u"abc"},
    {"Infinity", u"INF"},
    {"NotANumber", u"NAN"},
    {"HexPrefix", u"0x10"},
    {"DollarHex", u"$10"},
    {"ExponentOnly", u"e5"},
    {"SpaceBeforeExponent", u"1 e5"},
    {"FractionalExponent", u"1e5e"},
    {"FullWidthDigit", u"\uff11"},
    {"BeyondExtendedRange", u"1e5000"},
    {"TextAfterNumber", u"20 C"},
    // At most one decimal mark, of either kind.
    {"TwoPoints", u"1.2.3"},
    {"TwoCommas", u"1,2,3"},
    {"PointThenComma", u"1.2,3"},
    {"CommaThenPoint", u"1,234.5"},
    {"MarkInTheExponent", u"1e2.5"},
};

class RejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectTest, IsAConversionFailure) {
    const RejectCase& c = GetParam();
    EXPECT_THROW(core::StrToFloat(c.text), EConvertError);
    EXPECT_FALSE(core::ParseFloatExt(c.text).has_value());  // and the check throws nothing
}

INSTANTIATE_TEST_SUITE_P(Cases, RejectTest, ::testing::ValuesIn(kRejectedEverywhere), CaseName());

// ---- StrToFloat: precision and range ---------------------------------------------

TEST(StrToFloat, ScalesInExtendedPrecisionThenStoresAsDouble) {
    // The digits 172435832 divided by 10^8 in extended precision, then rounded
    // to double, land one unit above the correctly rounded strtod result.
    const double ours = core::StrToFloat(u"1.72435832");
    EXPECT_EQ(ours, 0x1.b96f8bfefc49ep+0) << Bits(ours);
    EXPECT_EQ(std::strtod("1.72435832", nullptr), 0x1.b96f8bfefc49fp+0);
    // StrToFloatExt must equal this quotient bit for bit, so the extended result is the digit
    // integer divided by the power of ten 10^8.
    const core::Extended extended = core::Extended(172435832) / core::Extended(100000000);
    EXPECT_EQ(core::StrToFloatExt(u"1.72435832"), extended);
}

TEST(StrToFloat, ValueBeyondDoubleButWithinExtendedOverflowsWhenStored) {
    // 1e309 is above the largest double but finite in extended, so StrToFloatExt succeeds and only
    // storing to double raises EOverflow. A negative value beyond range raises EOverflow as well.
    const core::Extended big = core::StrToFloatExt(u"1e309");
    EXPECT_TRUE(core::IsFinite(big));
    EXPECT_THROW(core::StrToFloat(u"1e309"), EOverflow);
    EXPECT_THROW(core::StrToFloat(u"-2e400"), EOverflow);
    try {
        core::StoreDouble(big);
        FAIL() << "no overflow";
    } catch (const EOverflow& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
}

TEST(StrToFloat, HugeExponentTextsStayBounded) {
    // An exponent too long to hold fails as a conversion error, not an overflow. The same exponent
    // made negative gives zero, and a zero significand gives zero whatever its exponent.
    EXPECT_THROW(core::StrToFloat(u"1e99999999999999999999"), EConvertError);
    EXPECT_EQ(core::StrToFloat(u"1e-99999999999999999999"), 0.0);
    EXPECT_EQ(core::StrToFloat(u"0e99999999"), 0.0);
    // Many zeros after the point still reach a subnormal value.
    std::u16string tiny = u"0.";
    // "0." followed by 323 zeros and then "5" is 5×10^-324, which must round to the smallest
    // subnormal double.
    tiny.append(323, u'0');
    tiny += u"5";
    EXPECT_EQ(core::StrToFloat(tiny), 4.9406564584124654e-324);
}

TEST(StrToFloat, FormattedValueParsesBackToTheSameText) {
    // Formatting, parsing and formatting again must give the same text under both separators. For
    // 1e15+6 the text "1.00000000000001E15" parses to 1000000000000010, a different value, yet it
    // formats back to the same text.
    const double values[] = {243.12, 0.0001, 1e-5, 2.5e20, 1.0 / 3.0, -987.654321, 1e15 + 6};
    for (char16_t separator : {u'.', u','}) {
        for (double v : values) {
            const std::u16string text = core::FloatToStr(v, separator);
            EXPECT_EQ(core::FloatToStr(core::StrToFloat(text), separator), text) << Bits(v);
        }
    }
}

// ---- WithDecimalMark: a number's mark only --------------------------------------

struct MarkCase {
    const char* name;
    std::u16string text;
    std::u16string underPoint;  // with the separator '.'
    std::u16string underComma;  // with the separator ','
};

// clang-format off
const MarkCase kMarkCases[] = {
    {"PointTyped",             u"333.3",      u"333.3",      u"333,3"},
    {"CommaTyped",             u"333,3",      u"333.3",      u"333,3"},
    {"DigitsKeptAsTyped",      u"037.50",     u"037.50",     u"037,50"},
    {"BlanksAndSignKept",      u"  -12,5  ",  u"  -12.5  ",  u"  -12,5  "},
    {"ExponentKept",           u"1.5E+3",     u"1.5E+3",     u"1,5E+3"},
    {"MarkWithoutFraction",    u"20,",        u"20.",        u"20,"},
    {"MarkWithoutInteger",     u".5",         u".5",         u",5"},
    {"IntegerUnchanged",       u"245",        u"245",        u"245"},
    {"EmptyUnchanged",         u"",           u"",           u""},
    {"TextWithUnitUnchanged",  u"150.5 °C",   u"150.5 °C",   u"150.5 °C"},
    {"TwoMarksUnchanged",      u"1,234.5",    u"1,234.5",    u"1,234.5"},
    {"GradeUnchanged",         u"12Х18Н10Т",  u"12Х18Н10Т",  u"12Х18Н10Т"},
    {"DateLikeUnchanged",      u"01.02.2024", u"01.02.2024", u"01.02.2024"},
    {"BeyondRangeUnchanged",   u"1.5e5000",   u"1.5e5000",   u"1.5e5000"},
    {"TabInsideUnchanged",     u"1.5\t",      u"1.5\t",      u"1.5\t"},
};
// clang-format on

class MarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkTest, ChangesOnlyTheMarkOfANumber) {
    const MarkCase& c = GetParam();
    // WithDecimalMark swaps the mark only when the whole text is a number with at most one mark. A
    // unit, a tab, a second mark or an out-of-range exponent leaves the text unchanged, and signs,
    // blanks, leading zeros and the exponent stay as typed.
    EXPECT_EQ(Utf8(core::WithDecimalMark(c.text, u'.')), Utf8(c.underPoint));
    EXPECT_EQ(Utf8(core::WithDecimalMark(c.text, u',')), Utf8(c.underComma));
    // The value is the one the text had.
    if (const std::optional<core::Extended> value = core::ParseFloatExt(c.text)) {
        // Because the parser reads both marks, changing the mark must never change the parsed
        // value.
        EXPECT_EQ(core::ParseFloatExt(core::WithDecimalMark(c.text, u',')), value);
        EXPECT_EQ(core::ParseFloatExt(core::WithDecimalMark(c.text, u'.')), value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkTest, ::testing::ValuesIn(kMarkCases), CaseName());

// ---- WithDecimals: a computed figure shows its rounding --------------------------

TEST(WithDecimals, PadsToTheRoundingsPlaces) {
    // WithDecimals pads a number's fraction with zeros to the given places, using the given
    // separator. Texts in E notation, non-numbers, and zero places come back as they are.
    struct Case {
        const char16_t* text;
        int decimals;
        char16_t separator;
        const char16_t* shown;
    };
    // clang-format off
    const Case cases[] = {
        {u"118", 1, u',', u"118,0"},        // a stress to tenths beside 150,7
        {u"150,7", 1, u',', u"150,7"},
        {u"186,8", 2, u',', u"186,80"},     // a strength to hundredths
        {u"186.8", 2, u'.', u"186.80"},
        {u"0", 2, u',', u"0,00"},
        {u"-12", 1, u'.', u"-12.0"},
        {u"338,44", 2, u',', u"338,44"},
        {u"1E20", 1, u',', u"1E20"},        // "E" notation as it is
        {u"вне диапазона", 1, u',', u"вне диапазона"},
        {u"118", 0, u',', u"118"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(core::WithDecimals(c.text, c.decimals, c.separator)), Utf8(c.shown)) << Utf8(c.text);
}

// ---- StrToInt and IntToStr ---------------------------------------------------------

struct IntCase {
    const char* name;
    std::u16string text;
    std::int32_t expected;
};

// Hex is introduced by "$", "x", "X", "0x" or "0X", and it is read as a 32-bit pattern, so
// $FFFFFFFF gives -1. Leading zeros do not count toward the eight-digit limit: $000000010 is
// accepted while $100000000 is rejected.
const IntCase kIntAccepted[] = {
    {"Plain", u"2", 2},
    {"LeadingSpace", u" 2", 2},
    {"Plus", u"+2", 2},
    {"LeadingZero", u"02", 2},
    {"Dollar", u"$2", 2},
    {"LowerX", u"x2", 2},
    {"UpperX", u"X2", 2},
    {"ZeroX", u"0x2", 2},
    {"ZeroUpperX", u"0XfF", 255},
    {"DollarAllOnesIsMinusOne", u"$FFFFFFFF", -1},
    {"HexLeadingZeros", u"$000000010", 16},
    {"Max", u"2147483647", 2147483647},
    {"Min", u"-2147483648", -2147483647 - 1},
    {"NegativeHex", u"-$10", -16},
    {"Zero", u"0", 0},
};

class IntAcceptTest : public ::testing::TestWithParam<IntCase> {};
TEST_P(IntAcceptTest, ParsesTheValue) { EXPECT_EQ(core::StrToInt(GetParam().text), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Cases, IntAcceptTest, ::testing::ValuesIn(kIntAccepted), CaseName());

// A leading space is accepted but a trailing one is not, unlike StrToFloat. A sign may come before
// a hex prefix but not after it, and values outside the 32-bit range fail rather than wrap.
const RejectCase kIntRejected[] = {
    {"Empty", u""},
    {"Space", u" "},
    {"TrailingSpace", u"2 "},
    {"AboveMax", u"2147483648"},
    {"BelowMin", u"-2147483649"},
    {"HexTooLong", u"$100000000"},
    {"DollarAlone", u"$"},
    {"ZeroXAlone", u"0x"},
    {"Decimal", u"1.0"},
    {"Word", u"два"},
    {"DigitThenLetter", u"2a"},
    {"Tab", u"\t2"},
    {"TwoSigns", u"--2"},
    {"SignAfterPrefix", u"$-2"},
    {"LoneMinus", u"-"},
    {"HugeDecimal", u"99999999999999999999999"},
};

class IntRejectTest : public ::testing::TestWithParam<RejectCase> {};
TEST_P(IntRejectTest, IsAConversionFailure) { EXPECT_THROW(core::StrToInt(GetParam().text), EConvertError); }
INSTANTIATE_TEST_SUITE_P(Cases, IntRejectTest, ::testing::ValuesIn(kIntRejected), CaseName());

TEST(IntToStr, PlainDecimal) {
    EXPECT_EQ(core::IntToStr(0), u"0");
    EXPECT_EQ(core::IntToStr(17), u"17");
    // The minimum is written as -2147483647 - 1 because 2147483648 alone does not fit in an int
    // literal.
    EXPECT_EQ(core::IntToStr(-2147483647 - 1), u"-2147483648");
    EXPECT_EQ(core::IntToStr(2147483647), u"2147483647");
}

// ---- RoundTo -------------------------------------------------------------------------

struct RoundCase {
    const char* name;
    core::Extended x;
    int digits;
    double expected;
};

// A negative digit count means places after the point, and a positive one means powers of ten:
// 1234.5 with 2 gives 1200. Ties go to the even digit: 0.125 to 0.12 but 0.375 to 0.38, and 2.5 to
// 2 but 3.5 to 4.
const RoundCase kRoundCases[] = {
    {"TieDownToEven", 0.125, -2, 0.12},
    {"TieDownToEvenAgain", 0.625, -2, 0.62},
    {"TieUpToEven", 0.375, -2, 0.38},
    {"TenthsTieToEven", 0.25, -1, 0.2},
    {"NegativeTieToEven", -0.125, -2, -0.12},
    {"NegativeTieUpToEven", -0.375, -2, -0.38},
    {"WholeDigits", 1234.5, 2, 1200.0},
    {"IntegerTieToEven", 2.5, 0, 2.0},
    {"IntegerTieUp", 3.5, 0, 4.0},
};

class RoundTest : public ::testing::TestWithParam<RoundCase> {};
TEST_P(RoundTest, RoundsHalfToEven) {
    const auto& c = GetParam();
    const double stored = core::StoreDouble(core::RoundTo(c.x, c.digits));
    // The check compares 15-digit texts, so the stored result only has to agree with the literal
    // to fifteen significant digits.
    EXPECT_EQ(core::FloatToStr(stored, u'.'), core::FloatToStr(c.expected, u'.')) << Bits(stored);
}
INSTANTIATE_TEST_SUITE_P(Cases, RoundTest, ::testing::ValuesIn(kRoundCases), CaseName());

TEST(RoundTo, UsesTheNearestExtendedPowersOfTen) {
    const core::Extended n = 24312;
    // 243.125 at two places is a tie that rounds to the even 24312. The result must equal 24312
    // times the extended Power10(-2), not 24312 divided by 100.
    EXPECT_EQ(core::RoundTo(243.125, -2), n * core::Power10(-2));
    // The nearest extended values to 10^-2, 10^27 and 10^300, as x87 stores them.
    EXPECT_EQ(Hex(core::Power10(-2)), "3FF8:A3D70A3D70A3D70A");
    EXPECT_EQ(Hex(core::Power10(27)), "4058:CECB8F27F4200F3A");
    EXPECT_EQ(Hex(core::Power10(300)), "43E3:BF21E44003ACDD2D");
}

TEST(RoundTo, DigitCountOutsideTheRangeFails) {
    // The digit count must lie in -20..20 inclusive; outside it RoundTo throws
    // std::invalid_argument.
    EXPECT_THROW(core::RoundTo(1.0, -21), std::invalid_argument);
    EXPECT_THROW(core::RoundTo(1.0, 21), std::invalid_argument);
    EXPECT_NO_THROW(core::RoundTo(1.0, 20));
}

}  // namespace
