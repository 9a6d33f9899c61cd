#pragma once
// Number texts and rounding: how the program turns cell and box texts into
// numbers and back. Parsing takes either decimal mark; formatting takes the
// separator explicitly, and the window supplies the one from the user's
// regional settings.
//
// Parsed values and formulas are carried in Extended (the x87 80-bit format,
// 64-bit significand) and stored as double only when a result is final.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Extended.h"

namespace core {

static_assert(!std::is_same_v<Extended, long double> || std::numeric_limits<long double>::digits == 64,
              "the number rules need the x87 80-bit extended long double");
static_assert(std::numeric_limits<double>::is_iec559, "double must be IEEE 754 binary64");

// Parses a decimal number text: leading spaces, optional sign, digits with at
// most one decimal mark, optional exponent, trailing spaces. The mark may be a
// point or a comma whatever the regional settings say: no conversion has a
// thousands separator, so either reads the same, and a text typed or saved
// under other settings still parses. nullopt for everything else, and for a
// value beyond the extended range. Throws nothing for a text that is not a
// number, so that scans over many cells cost no exception per cell.
std::optional<Extended> ParseFloatExt(std::u16string_view text);

// The text with its decimal mark made separator when the text is a number
// (ParseFloatExt accepts it): blanks, sign, digits and exponent stay as they
// are, so "  37.50" becomes "  37,50" under a comma. Any other text comes back
// unchanged. A number has at most one point or comma, and only as its mark.
std::u16string WithDecimalMark(std::u16string_view text, char16_t separator);

// ParseFloatExt, throwing EConvertError where it gives nullopt.
Extended StrToFloatExt(std::u16string_view text);

// A number FloatToStr wrote for a value rounded to decimals places, with
// the trailing zeros the rounding kept: "118" -> "118,0" for tenths, "186,8"
// -> "186,80" for hundredths, so a computed figure shows its precision. A text
// in "E" notation, or that is no number, comes back unchanged.
std::u16string WithDecimals(std::u16string_view text, int decimals, char16_t separator);

// StrToFloatExt followed by StoreDouble.
double StrToFloat(std::u16string_view text);

// Stores an extended value as a double; throws EOverflow when the rounded
// value does not fit (a finite extended value that would become infinite).
double StoreDouble(Extended value);

// At most 15 significant digits, no trailing zeros, fixed notation for a
// decimal exponent e (digits before the point) in -3..15, "E" notation otherwise.
std::u16string FloatToStr(double value, char16_t separator);

// The layout FloatToStr gives its digits, for any count of them: digits are
// the significant digits (trailing zeros are dropped), exponent the decimal
// exponent of the first one (d.ddd * 10^exponent).
std::u16string DigitsToStr(bool negative, std::string_view digits, int exponent, char16_t separator);

// Signed 32-bit integer, decimal, or hexadecimal after "$", "x", "X", "0x", "0X".
// Leading spaces only; nothing may follow the digits. Throws EConvertError.
std::int32_t StrToInt(std::u16string_view text);

std::u16string IntToStr(std::int32_t value);

// 10^digits * round_half_even(x * 10^-digits), all in extended precision.
// digits must lie in -20..20 (std::invalid_argument otherwise).
Extended RoundTo(Extended x, int digits);

// The nearest extended value to 10^k, for k >= 0 (inf beyond the range).
Extended Power10(int k);

}  // namespace core
