#pragma once
// Random operands for comparing the software extended type with the x87 long
// double bit for bit, shared by the differential test and its benchmark. The
// operands lean towards the hard cases: ties and near-ties of the rounding,
// results at the exponent's edges (overflow, underflow, subnormals), heavy
// cancellation, and every kind of special value. The generator is a fixed
// mt19937_64 with its own reductions, so a seed gives the same cases everywhere.

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/Extended.h"
#include "core/SoftExtended.h"

namespace soft_check {

using core::ExtendedBits;
using core::SoftExtended;

enum class Operation {
    Add,
    Subtract,
    Multiply,
    Divide,
    Compare,  // all six relations, as a bit mask
    FromInt64,
    FromUint64,
    FromDouble,
    ToDouble,
    NearbyInt,
};

inline constexpr Operation kOperations[] = {
    Operation::Add,       Operation::Subtract,   Operation::Multiply,   Operation::Divide,   Operation::Compare,
    Operation::FromInt64, Operation::FromUint64, Operation::FromDouble, Operation::ToDouble, Operation::NearbyInt,
};

inline const char* Name(Operation op) {
    switch (op) {
        case Operation::Add: return "Add";
        case Operation::Subtract: return "Subtract";
        case Operation::Multiply: return "Multiply";
        case Operation::Divide: return "Divide";
        case Operation::Compare: return "Compare";
        case Operation::FromInt64: return "FromInt64";
        case Operation::FromUint64: return "FromUint64";
        case Operation::FromDouble: return "FromDouble";
        case Operation::ToDouble: return "ToDouble";
        case Operation::NearbyInt: return "NearbyInt";
    }
    return "?";
}

// Operands as x87 bits. The conversions from integers and doubles take their
// argument from a.significand; the unary operations use a only.
struct Case {
    ExtendedBits a;
    ExtendedBits b;
};

constexpr std::uint16_t kBias = 16383;
constexpr std::uint16_t kTop = 0x7FFE;  // largest finite exponent
constexpr std::uint64_t kJ = 1ull << 63;

class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t Bits() { return rng_(); }
    // Uniform enough below n (n is tiny against 2^64).
    std::uint64_t Below(std::uint64_t n) { return Bits() % n; }
    int Int(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<std::uint64_t>(hi - lo + 1))); }
    bool Percent(int p) { return Below(100) < static_cast<std::uint64_t>(p); }

    // A significand with the integer bit: random, sparse (ties come from few
    // bits), dense runs of ones (long carries), or a lone integer bit.
    std::uint64_t Significand() {
        switch (Below(6)) {
            case 0:
            case 1: return kJ | Bits();
            case 2: return kJ | (Bits() & Bits() & Bits());
            case 3: return kJ | (Bits() << Int(1, 63));  // random top, zeros below
            case 4: return ~0ull << Int(0, 63);          // ones, then zeros
            default: return Percent(50) ? kJ : ~0ull;
        }
    }

    // A biased exponent: anywhere, near 1, near the top, or near the bias.
    int Exponent() {
        switch (Below(4)) {
            case 0: return Int(1, kTop);
            case 1: return Int(1, 80);
            case 2: return Int(kTop - 80, kTop);
            default: return Int(kBias - 70, kBias + 70);
        }
    }

    ExtendedBits Finite(int exponent, std::uint64_t significand, bool negative) {
        if (exponent < 1) {
            // Below the normal range: the subnormal with this value (cut to it).
            const int shift = 1 - exponent;
            significand = shift >= 64 ? 0 : significand >> shift;
            exponent = 0;
        } else if (exponent > kTop) {
            exponent = kTop;
        }
        return {static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | static_cast<unsigned>(exponent)), significand};
    }

    ExtendedBits Special() {
        const bool negative = Percent(50);
        const std::uint16_t s = negative ? 0x8000u : 0u;
        switch (Below(12)) {
            case 0:
            case 1: return {s, 0};                                        // zero
            case 2: return {static_cast<std::uint16_t>(s | 0x7FFF), kJ};  // infinity
            case 3: return {static_cast<std::uint16_t>(s | 0x7FFF), kJ | (1ull << 62) | (Bits() >> Int(2, 63))};
            case 4: return {static_cast<std::uint16_t>(s | 0x7FFF), kJ | (Bits() >> Int(2, 63)) | 1u};  // signalling
            case 5: return {static_cast<std::uint16_t>(s | 0x7FFF), kJ | (1ull << 62)};  // the default NaN's payload
            case 6:
            case 7:
            case 8: return {s, Bits() >> Int(1, 63)};  // subnormal
            case 9: return {s, kJ | Bits()};           // pseudo-denormal
            case 10:                                   // unnormal
                return {static_cast<std::uint16_t>(s | static_cast<unsigned>(Int(1, kTop))), Bits() >> 1};
            default: return {static_cast<std::uint16_t>(s | 0x7FFF), Bits() >> 1};  // pseudo-infinity or pseudo-NaN
        }
    }

    ExtendedBits Value() {
        if (Percent(8)) return Special();
        return Finite(Exponent(), Significand(), Percent(50));
    }

    Case Next(Operation op) {
        const bool arithmetic = op == Operation::Add || op == Operation::Subtract || op == Operation::Multiply ||
                                op == Operation::Divide || op == Operation::Compare;
        if (arithmetic && Percent(2)) return NaNPair();
        switch (op) {
            case Operation::Add:
            case Operation::Subtract: return Sum(op == Operation::Subtract);
            case Operation::Multiply: return Product();
            case Operation::Divide: return Quotient();
            case Operation::Compare: return Comparison();
            case Operation::FromInt64:
            case Operation::FromUint64: return {{0, Integer()}, {}};
            case Operation::FromDouble: return {{0, DoubleBits()}, {}};
            case Operation::ToDouble: return {ToDoubleOperand(), {}};
            case Operation::NearbyInt: return {NearbyIntOperand(), {}};
        }
        return {};
    }

private:
    // Two NaNs that differ in one respect only: the sign, quietness, or one
    // payload bit; which one the unit returns depends on exactly that.
    Case NaNPair() {
        const std::uint16_t sign = Percent(50) ? 0xFFFFu : 0x7FFFu;
        const ExtendedBits a{sign, kJ | (Percent(50) ? 1ull << 62 : 0) | (Bits() >> Int(2, 63)) | 1u};
        ExtendedBits b = a;
        switch (Below(3)) {
            case 0: b.signExponent ^= 0x8000u; break;
            case 1: b.significand ^= 1ull << 62; break;
            default: b.significand ^= 1ull << Int(0, 61); break;
        }
        if ((b.significand << 1) == 0) b.significand |= 1u;  // still a NaN, not an infinity
        return Percent(50) ? Case{a, b} : Case{b, a};
    }

    // a and b for a + b (or a - b, with b's sign turned so the same shapes arise).
    Case Sum(bool subtract) {
        const ExtendedBits a = Value();
        if (Percent(15) || (a.signExponent & 0x7FFF) == 0x7FFF) return {a, Value()};
        const int ea = a.signExponent & 0x7FFF;
        const bool na = (a.signExponent & 0x8000) != 0;
        const bool alike = Percent(50);  // same sign of the terms: carries; else cancellation
        const bool nb = (alike != subtract) ? na : !na;
        switch (Below(4)) {
            case 0: {
                // Shifted by d places, b's lowest set bit lands exactly on the half: a tie
                // (or a tie one place over after a carry or a borrow).
                const int d = Int(1, 66);
                const std::uint64_t low = d <= 64 ? 1ull << (d - 1) : 0;
                std::uint64_t sb = kJ | ((Bits() >> 1) & ~((low << 1) - 1)) | low;
                if (d > 64) sb = kJ;
                if (Percent(30)) sb += Percent(50) ? 1 : ~0ull;  // a near-tie either side
                return {a, Finite(ea - d, sb | kJ, nb)};
            }
            case 1: {
                // Heavy cancellation: nearly equal magnitudes, exponents equal or one
                // apart (then a just above a power of two, b just below it).
                if (Percent(50)) return {a, Finite(ea, (a.significand ^ (Bits() >> Int(1, 63))) | kJ, nb)};
                const ExtendedBits small = Finite(ea, kJ | (Bits() >> Int(1, 63)), na);
                return {small, Finite(ea - 1, ~0ull ^ (Bits() >> Int(1, 63)), nb)};
            }
            case 2: return {a, Finite(ea - Int(0, 140), Significand(), nb)};
            default: {
                // Both at the top (overflow) or both in the subnormal range.
                const int e = Percent(50) ? Int(kTop - 2, kTop) : Int(0, 3);
                return {Finite(e, Significand(), na), Finite(e - Int(0, 3), Significand(), nb)};
            }
        }
    }

    // An odd number of exactly `bits` bits (1..64).
    std::uint64_t OddOfLength(int bits) {
        const std::uint64_t top = 1ull << (bits - 1);
        const std::uint64_t mask = top | (top - 1);
        return ((Bits() & mask) | top | 1u);
    }

    // Where a product's or a quotient's exponent should land: anywhere, just
    // around the overflow, or in and below the subnormals.
    int ResultExponent() {
        switch (Below(3)) {
            case 0: return Exponent();
            case 1: return kTop + Int(-3, 2);
            default: return Int(-70, 3);
        }
    }

    Case Product() {
        if (Percent(20)) return {Value(), Value()};
        int ea = Exponent();
        int eb = ResultExponent() - ea + kBias;
        if (eb < 1) {
            ea += 1 - eb;
            eb = 1;
        }
        if (eb > kTop) eb = kTop;
        std::uint64_t sa = Significand(), sb = Significand();
        if (Percent(60)) {
            // x * y with odd x, y of lengths summing to 65 or 66: the exact product
            // has 64 to 66 bits, so its last bit is often exactly the half.
            const int bx = Int(1, 64);
            const int by = std::min(64, std::max(1, 65 + Int(0, 1) - bx + (Percent(30) ? -Int(1, 40) : 0)));
            sa = OddOfLength(bx) << (64 - bx);
            sb = OddOfLength(by) << (64 - by);
        }
        return {Finite(ea, sa, Percent(50)), Finite(eb, sb, Percent(50))};
    }

    Case Quotient() {
        if (Percent(20)) return {Value(), Value()};
        int eb = Exponent();
        int ea = ResultExponent() + eb - kBias;
        if (ea < 1) {
            eb += 1 - ea;
            ea = 1;
        }
        if (ea > kTop) ea = kTop;
        if (eb > kTop) eb = kTop;
        std::uint64_t sa = Significand(), sb = Significand();
        if (Percent(60)) {
            // a = b * t exactly for short b and t: an exact quotient t, which is a
            // tie once it is shifted into the subnormals; or the nearest
            // neighbours of such an a, whose quotients lie next to that value.
            const int bb = Int(1, 40);
            const int bt = Int(1, 64 - bb);
            const std::uint64_t b = OddOfLength(bb), t = OddOfLength(bt);
            const std::uint64_t a = b * t;
            const int la = 64 - std::countl_zero(a);
            sa = a << (64 - la);
            sb = b << (64 - bb);
            if (Percent(30)) sa += Percent(50) ? 1 : ~0ull;
            sa |= kJ;
        }
        return {Finite(ea, sa, Percent(50)), Finite(eb, sb, Percent(50))};
    }

    Case Comparison() {
        const ExtendedBits a = Value();
        switch (Below(4)) {
            case 0: return {a, Value()};
            case 1: return {a, a};
            case 2: {
                // The neighbour below or above, or the same magnitude with the other sign.
                ExtendedBits b = a;
                if (Percent(33))
                    b.signExponent ^= 0x8000u;
                else
                    b.significand += Percent(50) ? 1 : ~0ull;
                return {a, b};
            }
            default: {
                // Equal values written differently: zeros of both signs, a pseudo-denormal
                // against the normal value it stands for.
                if (Percent(50)) {
                    const auto sign = [&] { return static_cast<std::uint16_t>(Below(2) << 15); };
                    return {{sign(), 0}, {sign(), 0}};
                }
                const std::uint64_t s = kJ | Bits();
                return {{0, s}, {1, s}};
            }
        }
    }

    std::uint64_t Integer() {
        switch (Below(4)) {
            case 0: return Bits();
            case 1: return Bits() >> Int(0, 63);
            case 2: return 0u - (Bits() >> Int(0, 63));  // negative as int64
            default: {
                const std::uint64_t edges[] = {0, 1, ~0ull, 1ull << 63, (1ull << 63) - 1, (1ull << 63) + 1};
                return edges[Below(6)];
            }
        }
    }

    std::uint64_t DoubleBits() {
        const std::uint64_t sign = Percent(50) ? 1ull << 63 : 0;
        const std::uint64_t fraction = Bits() >> 12;
        switch (Below(5)) {
            case 0: return Bits();
            case 1: return sign | (Bits() >> Int(12, 63));  // subnormal
            case 2: return sign | 0x7FF0000000000000ull | (Percent(20) ? 0 : fraction | (Percent(50) ? 1 : 0));
            case 3: return sign | (static_cast<std::uint64_t>(Int(1, 3)) << 52) | fraction;
            default: return sign | (static_cast<std::uint64_t>(Int(0x7FC, 0x7FE)) << 52) | fraction;
        }
    }

    // Near the ends of the double range, with the bits below a double's last
    // place at, next to, or away from the half.
    ExtendedBits ToDoubleOperand() {
        if (Percent(15)) return Value();
        int e = 0;
        switch (Below(3)) {
            case 0: e = Int(kBias - 1100, kBias + 1100); break;
            case 1: e = kBias + Int(1020, 1025); break;
            default: e = kBias - 1022 - Int(-2, 70); break;
        }
        // Position of a double's last place in this significand (11 for normals).
        const int dropped = std::min(64, 11 + std::max(0, kBias - 1022 - e));
        std::uint64_t s = Significand();
        if (Percent(60) && dropped < 64) {
            const std::uint64_t half = 1ull << (dropped - 1);
            s = (s & ~((half << 1) - 1)) | half;
            if (Percent(30)) s += Percent(50) ? 1 : ~0ull;
            s |= kJ;
        }
        return Finite(e, s, Percent(50));
    }

    // Values from below one half up to beyond 2^64, many with a fraction of
    // exactly one half, or one unit either side of it.
    ExtendedBits NearbyIntOperand() {
        if (Percent(15)) return Value();
        const int e = kBias + Int(-3, 66);
        const int fractionBits = kBias + 63 - e;
        std::uint64_t s = Significand();
        if (Percent(60) && fractionBits >= 1 && fractionBits <= 64) {
            const std::uint64_t half = 1ull << (fractionBits - 1);
            s = (s & ~((half << 1) - 1)) | half;
            if (Percent(30)) s += Percent(50) ? 1 : ~0ull;
            s |= kJ;
        }
        return Finite(e, s, Percent(50));
    }

    std::mt19937_64 rng_;
};

// One case evaluated with T, the result as x87 bits (a double's bits, or the
// comparison mask, in the significand).
template <typename T>
ExtendedBits Evaluate(Operation op, const Case& c) {
    const T a = core::ExtendedFromBits<T>(c.a.signExponent, c.a.significand);
    const T b = core::ExtendedFromBits<T>(c.b.signExponent, c.b.significand);
    switch (op) {
        case Operation::Add: return core::BitsOf<T>(a + b);
        case Operation::Subtract: return core::BitsOf<T>(a - b);
        case Operation::Multiply: return core::BitsOf<T>(a * b);
        case Operation::Divide: return core::BitsOf<T>(a / b);
        case Operation::Compare: {
            const unsigned mask = (a == b ? 1u : 0u) | (a != b ? 2u : 0u) | (a < b ? 4u : 0u) | (a <= b ? 8u : 0u) |
                                  (a > b ? 16u : 0u) | (a >= b ? 32u : 0u);
            return {0, mask};
        }
        case Operation::FromInt64: return core::BitsOf<T>(T(static_cast<std::int64_t>(c.a.significand)));
        case Operation::FromUint64: return core::BitsOf<T>(T(c.a.significand));
        case Operation::FromDouble: {
            double d = 0;
            std::memcpy(&d, &c.a.significand, sizeof d);
            return core::BitsOf<T>(T(d));
        }
        case Operation::ToDouble: {
            const double d = static_cast<double>(a);
            std::uint64_t bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            return {0, bits};
        }
        case Operation::NearbyInt: return core::BitsOf<T>(core::NearbyInt(a));
    }
    return {};
}

inline std::string Hex(const ExtendedBits& x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04" PRIX16 ":%016" PRIX64, x.signExponent, x.significand);
    return buffer;
}

// The operands and both results, for a failure message.
inline std::string Describe(Operation op, const Case& c, const ExtendedBits& soft, const ExtendedBits& x87) {
    return std::string(Name(op)) + " a=" + Hex(c.a) + " b=" + Hex(c.b) + ": software " + Hex(soft) + ", x87 " +
           Hex(x87);
}

}  // namespace soft_check
