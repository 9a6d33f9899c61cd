#pragma once
// An 80-bit extended floating-point value computed in software, for builds
// whose long double is not the x87 extended type. It has the x87 layout and
// behaviour: a sign, a 15-bit exponent (bias 16383) and a 64-bit significand
// with an explicit integer bit; every operation rounds the exact result once,
// to nearest with ties to even, with gradual underflow into subnormals.
//
// Special operands follow the x87 unit with its exceptions masked: a NaN
// operand comes back quieted (of two NaNs the quiet one, else the one with the
// larger significand, the positive one when they are equal); an invalid
// operation (inf - inf, 0 * inf, 0 / 0, inf / inf) and the encodings the unit
// does not support (unnormals, pseudo-infinities, pseudo-NaNs) give the
// negative quiet NaN with significand C000000000000000; a pseudo-denormal
// (exponent 0, integer bit 1) counts as the normal value it stands for.

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace core {

class SoftExtended {
public:
    constexpr SoftExtended() = default;  // +0

    // Exact: every double and every 64-bit integer has an extended value.
    SoftExtended(double value);  // NOLINT(google-explicit-constructor): mixes with doubles like long double does
    template <std::integral T>
    SoftExtended(T value)  // NOLINT(google-explicit-constructor)
        : SoftExtended(std::is_signed_v<T> ? FromInt64(static_cast<std::int64_t>(value))
                                           : FromUint64(static_cast<std::uint64_t>(value))) {}
    // A long double argument would silently pass through double: refused.
    SoftExtended(long double) = delete;

    static SoftExtended FromInt64(std::int64_t value);
    static SoftExtended FromUint64(std::uint64_t value);

    // The bits as the x87 unit stores them: sign and exponent in 16 bits,
    // the significand with its integer bit in 64.
    static constexpr SoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        SoftExtended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    // Rounded to nearest, ties to even; a finite value beyond the double range
    // becomes an infinity, a NaN keeps its sign and its top payload bits.
    explicit operator double() const;

    // The nearest extended value to 10^k: infinity above the range, zero or a
    // subnormal far below it.
    static SoftExtended Power10(int k);

    friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) { return Add(a, b, false); }
    friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) { return Add(a, b, true); }
    friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) { return Multiply(a, b); }
    friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) { return Divide(a, b); }
    // Flips the sign bit only, NaNs included.
    SoftExtended operator-() const {
        return FromBits(static_cast<std::uint16_t>(signExponent_ ^ 0x8000u), significand_);
    }
    SoftExtended& operator+=(const SoftExtended& b) { return *this = *this + b; }
    SoftExtended& operator-=(const SoftExtended& b) { return *this = *this - b; }
    SoftExtended& operator*=(const SoftExtended& b) { return *this = *this * b; }
    SoftExtended& operator/=(const SoftExtended& b) { return *this = *this / b; }

    // IEEE comparisons: a NaN (or an unsupported encoding) is unordered with
    // everything, itself included; +0 equals -0.
    friend bool operator==(const SoftExtended& a, const SoftExtended& b) { return Compare(a, b) == kEqual; }
    friend bool operator<(const SoftExtended& a, const SoftExtended& b) { return Compare(a, b) == kLess; }
    friend bool operator>(const SoftExtended& a, const SoftExtended& b) { return Compare(a, b) == kGreater; }
    friend bool operator<=(const SoftExtended& a, const SoftExtended& b) {
        const int c = Compare(a, b);
        return c == kLess || c == kEqual;
    }
    friend bool operator>=(const SoftExtended& a, const SoftExtended& b) {
        const int c = Compare(a, b);
        return c == kGreater || c == kEqual;
    }

    // The nearest integer, ties to even, with the sign of the value (nearbyint).
    friend SoftExtended NearbyInt(const SoftExtended& x) { return RoundToInteger(x); }
    friend bool IsNaN(const SoftExtended& x) { return x != x; }
    friend bool IsInf(const SoftExtended& x) {
        return (x.signExponent_ & 0x7FFFu) == 0x7FFFu && x.significand_ == 0x8000000000000000u;
    }
    friend bool IsFinite(const SoftExtended& x) { return x == x && !IsInf(x); }
    friend bool SignBit(const SoftExtended& x) { return (x.signExponent_ & 0x8000u) != 0; }

private:
    static constexpr int kLess = -1;
    static constexpr int kEqual = 0;
    static constexpr int kGreater = 1;
    static constexpr int kUnordered = 2;

    static SoftExtended Add(const SoftExtended& a, const SoftExtended& b, bool subtract);
    static SoftExtended Multiply(const SoftExtended& a, const SoftExtended& b);
    static SoftExtended Divide(const SoftExtended& a, const SoftExtended& b);
    static SoftExtended RoundToInteger(const SoftExtended& x);
    static int Compare(const SoftExtended& a, const SoftExtended& b);

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

// The friends above, visible to qualified calls too (core::NearbyInt(x)).
SoftExtended NearbyInt(const SoftExtended& x);
bool IsNaN(const SoftExtended& x);
bool IsInf(const SoftExtended& x);
bool IsFinite(const SoftExtended& x);
bool SignBit(const SoftExtended& x);

}  // namespace core
