#include "core/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/Errors.h"

namespace core {

namespace {

// The widest decimal exponent an extended value can need: 10^4932 is its
// largest power of ten, and 10^-4950, about three times its smallest
// subnormal, the smallest that does not round to 0.
constexpr int kMaxPower = 4951;
// Exponents are clamped here while parsing: far enough that any digit run
// still overflows or underflows, small enough that int arithmetic is safe.
constexpr long kExponentClamp = 100000;
// Powers of ten up to 10^27 are exact in a 64-bit significand (5^27 < 2^64).
constexpr int kExactPowers = 27;

std::string Narrow(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

[[noreturn]] void ThrowNotFloat(std::u16string_view text) {
    throw EConvertError("'" + Narrow(text) + "' is not a valid floating point value");
}

[[noreturn]] void ThrowNotInteger(std::u16string_view text) {
    throw EConvertError("'" + Narrow(text) + "' is not a valid integer value");
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsDecimalMark(char16_t c) { return c == u'.' || c == u','; }

// Both number forms start alike: spaces (the space character only), then an
// optional sign. Returns whether the sign was a minus; i is left after it.
bool SkipSpacesAndSign(std::u16string_view text, std::size_t& i) {
    while (i < text.size() && text[i] == u' ') ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) return text[i++] == u'-';
    return false;
}

struct PowerTable {
    std::array<Extended, 2 * kExactPowers + 1> values{};
    PowerTable() {
        Extended p = 1;
        for (int k = 0; k <= kExactPowers; ++k) {
            values[static_cast<std::size_t>(kExactPowers + k)] = p;  // exact: products of 10 stay representable
            p *= 10;
        }
        for (int k = 1; k <= kExactPowers; ++k)
            values[static_cast<std::size_t>(kExactPowers - k)] = NearestPowerOfTen(-k);
    }
};

const PowerTable& Powers() {
    static const PowerTable table;
    return table;
}

}  // namespace

Extended Power10(int k) {
    if (k >= -kExactPowers && k <= kExactPowers) return Powers().values[static_cast<std::size_t>(kExactPowers + k)];
    if (k > kMaxPower) return HUGE_VAL;
    if (k < -kMaxPower - 20) return 0.0;
    return NearestPowerOfTen(k);
}

std::optional<Extended> ParseFloatExt(std::u16string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = SkipSpacesAndSign(text, i);

    // Up to 19 significant digits are gathered exactly in 64 bits; later
    // integer digits only scale the value, later fraction digits are dropped.
    std::uint64_t mantissa = 0;
    int significant = 0;
    long exponent = 0;
    bool sawDigitOrSeparator = false;

    auto gather = [&](bool fraction) {
        while (i < n && IsDigit(text[i])) {
            const auto digit = static_cast<std::uint64_t>(text[i] - u'0');
            if (significant < 19) {
                mantissa = mantissa * 10 + digit;
                if (mantissa != 0) ++significant;
                if (fraction) --exponent;
            } else if (!fraction) {
                ++exponent;
            }
            sawDigitOrSeparator = true;
            ++i;
        }
    };

    gather(false);
    if (i < n && IsDecimalMark(text[i])) {
        sawDigitOrSeparator = true;
        ++i;
        gather(true);
    }
    if (!sawDigitOrSeparator) return std::nullopt;

    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        long written = 0;  // no digits: exponent 0
        while (i < n && IsDigit(text[i])) {
            written = std::min(written * 10 + (text[i] - u'0'), kExponentClamp);
            ++i;
        }
        exponent += negativeExponent ? -written : written;
    }

    while (i < n && text[i] == u' ') ++i;
    if (i != n) return std::nullopt;

    // The integer of at most 19 digits converts exactly; the one scaling step
    // by 10^k is the only rounding in extended precision.
    Extended value = static_cast<Extended>(mantissa);
    if (mantissa != 0 && exponent != 0) {
        exponent = std::clamp(exponent, -kExponentClamp, kExponentClamp);
        if (exponent > 0) {
            value *= Power10(static_cast<int>(std::min<long>(exponent, kMaxPower + 1)));
        } else {
            long k = -exponent;
            // 10^k itself overflows beyond 4932: divide in two steps so that
            // values down to the smallest subnormal are still reached.
            if (k > 4900) {
                value /= Power10(4900);
                k -= 4900;
            }
            value /= Power10(static_cast<int>(std::min<long>(k, kMaxPower + 1)));
        }
    }
    if (IsInf(value)) return std::nullopt;
    return negative ? -value : value;
}

std::u16string WithDecimalMark(std::u16string_view text, char16_t separator) {
    std::u16string out(text);
    if (!ParseFloatExt(text)) return out;
    for (char16_t& c : out)
        if (IsDecimalMark(c)) c = separator;
    return out;
}

std::u16string WithDecimals(std::u16string_view text, int decimals, char16_t separator) {
    std::u16string out(text);
    if (decimals <= 0 || !ParseFloatExt(text)) return out;
    if (out.find_first_of(u"eE") != std::u16string::npos) return out;
    const std::size_t mark = out.find_first_of(u".,");
    const std::size_t have = mark == std::u16string::npos ? 0 : out.size() - mark - 1;
    if (mark == std::u16string::npos) out += separator;
    if (have < static_cast<std::size_t>(decimals)) out.append(static_cast<std::size_t>(decimals) - have, u'0');
    return out;
}

Extended StrToFloatExt(std::u16string_view text) {
    const std::optional<Extended> value = ParseFloatExt(text);
    if (!value) ThrowNotFloat(text);
    return *value;
}

double StoreDouble(Extended value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored) && !IsInf(value)) throw EOverflow();
    return stored;
}

double StrToFloat(std::u16string_view text) { return StoreDouble(StrToFloatExt(text)); }

std::u16string FloatToStr(double value, char16_t separator) {
    if (value == 0.0) return u"0";
    if (std::isnan(value)) return u"NAN";
    if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";

    // 18 significant digits, the nearest ones: d.ddddddddddddddddde[+-]x
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17);
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative) ++p;

    char digits[18];
    digits[0] = *p++;
    ++p;  // the point
    for (int k = 1; k < 18; ++k) digits[k] = *p++;
    ++p;  // 'e'
    int exponent = 0;
    std::from_chars(*p == '+' ? p + 1 : p, result.ptr, exponent);

    // Cut to 15 digits; a 16th digit of 5 or more adds one (halves away from zero).
    int count = 15;
    if (digits[15] >= '5') {
        int k = 14;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            digits[0] = '1';  // 999... became 1000...: one more digit before the point
            ++exponent;
        }
    }
    return DigitsToStr(negative, std::string_view(digits, static_cast<std::size_t>(count)), exponent, separator);
}

std::u16string DigitsToStr(bool negative, std::string_view digits, int exponent, char16_t separator) {
    std::size_t count = digits.size();
    while (count > 1 && digits[count - 1] == '0') --count;
    const auto digit = [&](std::size_t k) { return static_cast<char16_t>(digits[k]); };

    const int e = exponent + 1;  // digits before the point in fixed notation
    std::u16string out;
    out.reserve(count + 8);
    if (negative) out.push_back(u'-');
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out.push_back(u'0');
            out.push_back(separator);
            out.append(static_cast<std::size_t>(-e), u'0');
            for (std::size_t k = 0; k < count; ++k) out.push_back(digit(k));
        } else {
            const auto before = static_cast<std::size_t>(e);
            for (std::size_t k = 0; k < before; ++k) out.push_back(k < count ? digit(k) : u'0');
            if (count > before) {
                out.push_back(separator);
                for (std::size_t k = before; k < count; ++k) out.push_back(digit(k));
            }
        }
    } else {
        out.push_back(digit(0));
        if (count > 1) {
            out.push_back(separator);
            for (std::size_t k = 1; k < count; ++k) out.push_back(digit(k));
        }
        out.push_back(u'E');
        out += IntToStr(exponent);
    }
    return out;
}

std::int32_t StrToInt(std::u16string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = SkipSpacesAndSign(text, i);

    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n) ThrowNotInteger(text);

    if (hex) {
        std::uint64_t value = 0;
        for (; i < n; ++i) {
            const char16_t c = text[i];
            unsigned digit;
            if (IsDigit(c))
                digit = static_cast<unsigned>(c - u'0');
            else if (c >= u'A' && c <= u'F')
                digit = static_cast<unsigned>(c - u'A' + 10);
            else if (c >= u'a' && c <= u'f')
                digit = static_cast<unsigned>(c - u'a' + 10);
            else
                ThrowNotInteger(text);
            value = value * 16 + digit;
            if (value > 0xFFFFFFFFu) ThrowNotInteger(text);
        }
        // Up to FFFFFFFF as 32-bit two's complement; a minus sign negates modulo 2^32.
        auto bits = static_cast<std::uint32_t>(value);
        if (negative) bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }

    std::int64_t value = 0;
    for (; i < n; ++i) {
        if (!IsDigit(text[i])) ThrowNotInteger(text);
        value = value * 10 + (text[i] - u'0');
        if (value > 2147483648LL) ThrowNotInteger(text);
    }
    if (negative) value = -value;
    if (value > 2147483647LL) ThrowNotInteger(text);
    return static_cast<std::int32_t>(value);
}

std::u16string IntToStr(std::int32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

Extended RoundTo(Extended x, int digits) {
    if (digits < -20 || digits > 20) throw std::invalid_argument("RoundTo: digit count outside -20..20");
    // Both products and the rounding to an integer happen in extended
    // precision; nearbyint rounds half to even in the default rounding mode.
    const Extended scaled = x * Power10(-digits);
    return NearbyInt(scaled) * Power10(digits);
}

}  // namespace core
