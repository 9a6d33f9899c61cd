#pragma once
// The extended type the number rules compute in: the x87 80-bit long double
// where the compiler has it, the software type of the same format elsewhere
// (MSVC, where long double is double; ARM64, where it is absent or 128-bit).
// INTERP_SOFT_EXTENDED forces the software type, so that it can be tested on
// a machine with x87 arithmetic.
//
// The helpers below serve both types, so that the rules read the same either way.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "core/SoftExtended.h"

namespace core {

#ifdef INTERP_SOFT_EXTENDED
inline constexpr bool kSoftExtendedForced = true;
#else
inline constexpr bool kSoftExtendedForced = false;
#endif

inline constexpr bool kHardwareExtended = std::numeric_limits<long double>::digits == 64 && !kSoftExtendedForced;

using Extended = std::conditional_t<kHardwareExtended, long double, SoftExtended>;

inline bool IsNaN(long double x) { return std::isnan(x); }
inline bool IsInf(long double x) { return std::isinf(x); }
inline bool IsFinite(long double x) { return std::isfinite(x); }
inline bool SignBit(long double x) { return std::signbit(x); }
// Rounds half to even in the default rounding mode, which the program never changes.
inline long double NearbyInt(long double x) { return std::nearbyint(x); }

// The nearest extended value to 10^k (infinity above the range): glibc's
// strtold rounds correctly; the software type computes it exactly.
template <typename T = Extended>
T NearestPowerOfTen(int k) {
    if constexpr (std::is_same_v<T, SoftExtended>) {
        return SoftExtended::Power10(k);
    } else {
        const std::string text = "1e" + std::to_string(k);
        return std::strtold(text.c_str(), nullptr);
    }
}

// The x87 bits of a value, sign and exponent in 16 bits and the significand in
// 64, for either type: for tests that compare extended values bit for bit.
template <typename T = Extended>
T ExtendedFromBits(std::uint16_t signExponent, std::uint64_t significand) {
    if constexpr (std::is_same_v<T, SoftExtended>) {
        return SoftExtended::FromBits(signExponent, significand);
    } else {
        static_assert(std::numeric_limits<T>::digits == 64, "x87 layout only");
        T x = 0;
        std::memcpy(&x, &significand, sizeof significand);
        std::memcpy(reinterpret_cast<unsigned char*>(&x) + sizeof significand, &signExponent, sizeof signExponent);
        return x;
    }
}

struct ExtendedBits {
    std::uint16_t signExponent;
    std::uint64_t significand;
    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

template <typename T>
ExtendedBits BitsOf(const T& x) {
    if constexpr (std::is_same_v<T, SoftExtended>) {
        return {x.SignExponent(), x.Significand()};
    } else {
        static_assert(std::numeric_limits<T>::digits == 64, "x87 layout only");
        ExtendedBits bits{};
        std::memcpy(&bits.significand, &x, sizeof bits.significand);
        std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&x) + sizeof bits.significand,
                    sizeof bits.signExponent);
        return bits;
    }
}

}  // namespace core
