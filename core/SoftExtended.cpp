#include "core/SoftExtended.h"

#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace core {

namespace {

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;  // infinities and NaNs
constexpr std::uint64_t kIntegerBit = 1ull << 63;
constexpr std::uint64_t kQuietBit = 1ull << 62;

enum class Kind { Zero, Finite, Infinity, NaN, Unsupported };

// A value taken apart. Finite values are normalized: the significand has its
// top bit set and value = sig * 2^(exponent - kBias - 63), where a subnormal's
// exponent lies below 1.
struct Parts {
    Kind kind;
    bool sign;
    int exponent;
    std::uint64_t sig;
};

Parts Unpack(const SoftExtended& x) {
    const bool sign = (x.SignExponent() & 0x8000u) != 0;
    const int e = x.SignExponent() & 0x7FFF;
    const std::uint64_t sig = x.Significand();
    if (e == kMaxExponent) {
        if ((sig & kIntegerBit) == 0) return {Kind::Unsupported, sign, e, sig};
        return {(sig << 1) == 0 ? Kind::Infinity : Kind::NaN, sign, e, sig};
    }
    if (e == 0) {
        // Subnormals, and pseudo-denormals (integer bit set) which weigh as exponent 1.
        if (sig == 0) return {Kind::Zero, sign, 0, 0};
        const int shift = std::countl_zero(sig);
        return {Kind::Finite, sign, 1 - shift, sig << shift};
    }
    if ((sig & kIntegerBit) == 0) return {Kind::Unsupported, sign, e, sig};  // unnormal
    return {Kind::Finite, sign, e, sig};
}

SoftExtended Pack(bool sign, int exponent, std::uint64_t sig) {
    return SoftExtended::FromBits(static_cast<std::uint16_t>((sign ? 0x8000u : 0u) | static_cast<unsigned>(exponent)),
                                  sig);
}

SoftExtended Zero(bool sign) { return Pack(sign, 0, 0); }
SoftExtended Infinity(bool sign) { return Pack(sign, kMaxExponent, kIntegerBit); }
// The "indefinite" NaN the unit gives for an invalid operation.
SoftExtended DefaultNaN() { return Pack(true, kMaxExponent, kIntegerBit | kQuietBit); }
SoftExtended Quiet(const SoftExtended& x) {
    return SoftExtended::FromBits(x.SignExponent(), x.Significand() | kQuietBit);
}

// The result of an operation with a NaN operand (both operands supported).
SoftExtended PropagateNaN(const SoftExtended& a, const Parts& pa, const SoftExtended& b, const Parts& pb) {
    if (pa.kind != Kind::NaN) return Quiet(b);
    if (pb.kind != Kind::NaN) return Quiet(a);
    const bool quietA = (pa.sig & kQuietBit) != 0;
    const bool quietB = (pb.sig & kQuietBit) != 0;
    if (quietA != quietB) return quietA ? a : b;
    if (pa.sig != pb.sig) return Quiet(pa.sig > pb.sig ? a : b);
    return Quiet(pa.sign ? b : a);
}

// Whether an operand is a NaN or unsupported, and then the result.
bool NaNResult(const SoftExtended& a, const Parts& pa, const SoftExtended& b, const Parts& pb, SoftExtended& result) {
    if (pa.kind == Kind::Unsupported || pb.kind == Kind::Unsupported) {
        result = DefaultNaN();
        return true;
    }
    if (pa.kind == Kind::NaN || pb.kind == Kind::NaN) {
        result = PropagateNaN(a, pa, b, pb);
        return true;
    }
    return false;
}

// Shifts the 128-bit hi:lo right by n, folding every bit shifted out into the
// lowest bit ("sticky"), so that rounding still sees whether anything was lost.
void ShiftRightJam(std::uint64_t& hi, std::uint64_t& lo, int n) {
    if (n <= 0) return;
    if (n < 64) {
        const bool lost = (lo << (64 - n)) != 0;
        lo = (hi << (64 - n)) | (lo >> n) | (lost ? 1u : 0u);
        hi >>= n;
    } else if (n == 64) {
        lo = hi | (lo != 0 ? 1u : 0u);
        hi = 0;
    } else if (n < 128) {
        const bool lost = ((hi << (128 - n)) | lo) != 0;
        lo = (hi >> (n - 64)) | (lost ? 1u : 0u);
        hi = 0;
    } else {
        lo = (hi | lo) != 0 ? 1u : 0u;
        hi = 0;
    }
}

// Rounds the exact value sign * hi.lo * 2^(exponent - kBias - 63) to an extended
// value: hi holds the 64 kept bits (top bit set), lo the bits below them with
// anything further folded into its lowest bit. Below the normal range the value
// is first shifted into the subnormal position, so it is rounded only once.
SoftExtended RoundPack(bool sign, int exponent, std::uint64_t hi, std::uint64_t lo) {
    if (exponent < 1) {
        ShiftRightJam(hi, lo, 1 - exponent);
        exponent = 0;
    }
    const bool half = (lo >> 63) != 0;
    const bool beyondHalf = (lo << 1) != 0;
    if (half && (beyondHalf || (hi & 1u) != 0)) {
        ++hi;
        if (hi == 0) {  // 1.111...1 rounded up to 10.000...0
            hi = kIntegerBit;
            ++exponent;
        } else if (exponent == 0 && (hi & kIntegerBit) != 0) {
            exponent = 1;  // the largest subnormal rounded up to the smallest normal
        }
    }
    if (exponent >= kMaxExponent) return Infinity(sign);
    return Pack(sign, exponent, hi);
}

// 64 x 64 -> 128 bits in 32-bit halves (no compiler extensions).
void Multiply64(std::uint64_t a, std::uint64_t b, std::uint64_t& hi, std::uint64_t& lo) {
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    lo = (middle << 32) | (p00 & 0xFFFFFFFFu);
    hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// (u1:u0) / v for v with its top bit set and u1 < v: the 64-bit quotient and
// the remainder, by two steps of schoolbook division in 32-bit digits.
std::uint64_t Divide128(std::uint64_t u1, std::uint64_t u0, std::uint64_t v, std::uint64_t& remainder) {
    constexpr std::uint64_t b = 1ull << 32;
    const std::uint64_t vn1 = v >> 32, vn0 = v & 0xFFFFFFFFu;
    const std::uint64_t un1 = u0 >> 32, un0 = u0 & 0xFFFFFFFFu;

    // Each estimate from the divisor's top digit is at most 2 too large.
    std::uint64_t q1 = u1 / vn1;
    std::uint64_t rhat = u1 - q1 * vn1;
    while (q1 >= b || q1 * vn0 > b * rhat + un1) {
        --q1;
        rhat += vn1;
        if (rhat >= b) break;
    }
    const std::uint64_t un21 = u1 * b + un1 - q1 * v;  // exact modulo 2^64: the true value is below v

    std::uint64_t q0 = un21 / vn1;
    rhat = un21 - q0 * vn1;
    while (q0 >= b || q0 * vn0 > b * rhat + un0) {
        --q0;
        rhat += vn1;
        if (rhat >= b) break;
    }
    remainder = un21 * b + un0 - q0 * v;
    return q1 * b + q0;
}

// Magnitudes in order: zero, finite values by exponent then significand, infinity.
bool MagnitudeLess(const Parts& a, const Parts& b) {
    const auto rank = [](const Parts& p) { return p.kind == Kind::Zero ? 0 : p.kind == Kind::Finite ? 1 : 2; };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    if (a.kind != Kind::Finite) return false;
    if (a.exponent != b.exponent) return a.exponent < b.exponent;
    return a.sig < b.sig;
}

// Unsigned integers of 64-bit limbs, lowest first, for the powers of ten.
using Big = std::vector<std::uint64_t>;

void MultiplySmall(Big& n, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : n) {
        std::uint64_t hi = 0, lo = 0;
        Multiply64(limb, factor, hi, lo);
        limb = lo + carry;
        carry = hi + (limb < lo ? 1u : 0u);
    }
    if (carry != 0) n.push_back(carry);
}

Big PowerOfFive(int k) {
    constexpr std::uint64_t kFive27 = 7450580596923828125ull;  // 5^27, the largest power of 5 below 2^63
    Big n{1};
    for (; k >= 27; k -= 27) MultiplySmall(n, kFive27);
    std::uint64_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    MultiplySmall(n, rest);
    return n;
}

int BitLength(const Big& n) { return static_cast<int>(64 * n.size()) - std::countl_zero(n.back()); }

bool Bit(const Big& n, int i) { return i >= 0 && (n[static_cast<std::size_t>(i / 64)] >> (i % 64) & 1u) != 0; }

bool AtLeast(const Big& a, const Big& b) {
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] > b[i];
    return true;
}

void Subtract(Big& a, const Big& b) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint64_t d = a[i] - b[i] - borrow;
        borrow = (a[i] < b[i] || (a[i] == b[i] && borrow != 0)) ? 1u : 0u;
        a[i] = d;
    }
}

void ShiftLeftOne(Big& a) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : a) {
        const std::uint64_t next = limb >> 63;
        limb = (limb << 1) | carry;
        carry = next;
    }
}

}  // namespace

SoftExtended::SoftExtended(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool sign = (bits >> 63) != 0;
    const int e = static_cast<int>(bits >> 52 & 0x7FFu);
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
    if (e == 0x7FF) {
        // A signalling NaN is loaded quieted, as the unit's load does.
        *this = fraction == 0 ? Infinity(sign) : Pack(sign, kMaxExponent, kIntegerBit | kQuietBit | fraction << 11);
    } else if (e == 0) {
        if (fraction == 0) {
            *this = Zero(sign);
        } else {
            const int shift = std::countl_zero(fraction << 11);
            *this = Pack(sign, kBias - 1022 - shift, fraction << (11 + shift));
        }
    } else {
        *this = Pack(sign, e - 1023 + kBias, kIntegerBit | fraction << 11);
    }
}

SoftExtended SoftExtended::FromUint64(std::uint64_t value) {
    if (value == 0) return Zero(false);
    const int shift = std::countl_zero(value);
    return Pack(false, kBias + 63 - shift, value << shift);
}

SoftExtended SoftExtended::FromInt64(std::int64_t value) {
    const auto magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const SoftExtended x = FromUint64(magnitude);
    return value < 0 ? -x : x;
}

SoftExtended::operator double() const {
    const Parts p = Unpack(*this);
    const std::uint64_t sign = p.sign ? 1ull << 63 : 0;
    std::uint64_t bits = 0;
    switch (p.kind) {
        case Kind::Unsupported: bits = 0xFFF8000000000000ull; break;
        case Kind::NaN: bits = sign | 0x7FF8000000000000ull | (p.sig >> 11 & 0xFFFFFFFFFFFFFull); break;
        case Kind::Infinity: bits = sign | 0x7FF0000000000000ull; break;
        case Kind::Zero: bits = sign; break;
        case Kind::Finite: {
            int e = p.exponent - kBias + 1023;
            std::uint64_t sig = p.sig;
            if (e >= 0x7FF) {
                bits = sign | 0x7FF0000000000000ull;
                break;
            }
            if (e < 1) {
                // Into the subnormal position first, so the value is rounded once.
                const int shift = 1 - e;
                sig = shift >= 64 ? (sig != 0 ? 1u : 0u) : (sig >> shift) | ((sig << (64 - shift)) != 0 ? 1u : 0u);
                e = 1;
            }
            std::uint64_t mantissa = sig >> 11;  // with the hidden bit, unless subnormal
            const std::uint64_t rest = sig & 0x7FFu;
            if (rest > 0x400u || (rest == 0x400u && (mantissa & 1u) != 0)) ++mantissa;
            // Adding lets a carry out of the mantissa step the exponent up, to infinity at most.
            bits = sign | ((static_cast<std::uint64_t>(e - 1) << 52) + mantissa);
            break;
        }
    }
    double out = 0;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

SoftExtended SoftExtended::Add(const SoftExtended& a, const SoftExtended& b, bool subtract) {
    Parts pa = Unpack(a);
    Parts pb = Unpack(b);
    if (SoftExtended nan; NaNResult(a, pa, b, pb, nan)) return nan;
    pb.sign = pb.sign != subtract;

    if (pa.kind == Kind::Infinity || pb.kind == Kind::Infinity) {
        if (pa.kind == Kind::Infinity && pb.kind == Kind::Infinity && pa.sign != pb.sign) return DefaultNaN();
        return Infinity(pa.kind == Kind::Infinity ? pa.sign : pb.sign);
    }
    if (pa.kind == Kind::Zero && pb.kind == Kind::Zero) return Zero(pa.sign && pb.sign);
    // Re-packed rather than returned as is: a pseudo-denormal comes back normal.
    if (pa.kind == Kind::Zero) return RoundPack(pb.sign, pb.exponent, pb.sig, 0);
    if (pb.kind == Kind::Zero) return RoundPack(pa.sign, pa.exponent, pa.sig, 0);

    if (MagnitudeLess(pa, pb)) std::swap(pa, pb);
    std::uint64_t hi = pb.sig;
    std::uint64_t lo = 0;
    ShiftRightJam(hi, lo, pa.exponent - pb.exponent);
    int exponent = pa.exponent;
    if (pa.sign == pb.sign) {
        const std::uint64_t sum = pa.sig + hi;
        if (sum < hi) {  // carry out: one more bit before the point
            lo = (sum << 63) | (lo >> 1) | (lo & 1u);
            hi = (sum >> 1) | kIntegerBit;
            ++exponent;
        } else {
            hi = sum;
        }
        return RoundPack(pa.sign, exponent, hi, lo);
    }
    // |a| >= |b|: the difference has a's sign and is exact when it cancels far
    // (the exponents then differ by at most one, and nothing was shifted out).
    const std::uint64_t borrow = lo != 0 ? 1u : 0u;
    lo = 0u - lo;
    hi = pa.sig - hi - borrow;
    if (hi == 0 && lo == 0) return Zero(false);
    const int shift = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
    if (shift >= 64) {
        hi = lo << (shift - 64);
        lo = 0;
    } else if (shift > 0) {
        hi = (hi << shift) | (lo >> (64 - shift));
        lo <<= shift;
    }
    return RoundPack(pa.sign, exponent - shift, hi, lo);
}

SoftExtended SoftExtended::Multiply(const SoftExtended& a, const SoftExtended& b) {
    const Parts pa = Unpack(a);
    const Parts pb = Unpack(b);
    if (SoftExtended nan; NaNResult(a, pa, b, pb, nan)) return nan;
    const bool sign = pa.sign != pb.sign;
    if (pa.kind == Kind::Infinity || pb.kind == Kind::Infinity) {
        if (pa.kind == Kind::Zero || pb.kind == Kind::Zero) return DefaultNaN();
        return Infinity(sign);
    }
    if (pa.kind == Kind::Zero || pb.kind == Kind::Zero) return Zero(sign);

    std::uint64_t hi = 0, lo = 0;
    Multiply64(pa.sig, pb.sig, hi, lo);  // in [2^126, 2^128): the top bit is 127 or 126
    int exponent = pa.exponent + pb.exponent - kBias + 1;
    if ((hi & kIntegerBit) == 0) {
        hi = (hi << 1) | (lo >> 63);
        lo <<= 1;
        --exponent;
    }
    return RoundPack(sign, exponent, hi, lo);
}

SoftExtended SoftExtended::Divide(const SoftExtended& a, const SoftExtended& b) {
    const Parts pa = Unpack(a);
    const Parts pb = Unpack(b);
    if (SoftExtended nan; NaNResult(a, pa, b, pb, nan)) return nan;
    const bool sign = pa.sign != pb.sign;
    if (pa.kind == Kind::Infinity) return pb.kind == Kind::Infinity ? DefaultNaN() : Infinity(sign);
    if (pb.kind == Kind::Infinity) return Zero(sign);
    if (pb.kind == Kind::Zero) return pa.kind == Kind::Zero ? DefaultNaN() : Infinity(sign);
    if (pa.kind == Kind::Zero) return Zero(sign);

    // A 64-bit quotient with its top bit set, one more bit from the remainder,
    // and whether anything is left: enough to round at any position.
    int exponent = pa.exponent - pb.exponent + kBias;
    std::uint64_t u1 = pa.sig >> 1, u0 = pa.sig << 63;  // a.sig * 2^63
    if (pa.sig < pb.sig) {
        u1 = pa.sig;  // a.sig * 2^64
        u0 = 0;
        --exponent;
    }
    std::uint64_t remainder = 0;
    const std::uint64_t q = Divide128(u1, u0, pb.sig, remainder);
    const bool half = remainder >= pb.sig - remainder;  // 2r >= b, without overflow
    const bool rest = half ? remainder != pb.sig - remainder : remainder != 0;
    return RoundPack(sign, exponent, q, (half ? kIntegerBit : 0u) | (rest ? 1u : 0u));
}

SoftExtended SoftExtended::RoundToInteger(const SoftExtended& x) {
    const Parts p = Unpack(x);
    switch (p.kind) {
        case Kind::Unsupported: return DefaultNaN();
        case Kind::NaN: return Quiet(x);
        case Kind::Zero:
        case Kind::Infinity: return x;
        case Kind::Finite: break;
    }
    const int fractionBits = kBias + 63 - p.exponent;
    if (fractionBits <= 0) return RoundPack(p.sign, p.exponent, p.sig, 0);  // already an integer
    if (fractionBits > 64) return Zero(p.sign);                             // below one half
    std::uint64_t integer = 0;
    std::uint64_t fraction = p.sig;  // the bits after the point, top-aligned
    if (fractionBits < 64) {
        integer = p.sig >> fractionBits;
        fraction = p.sig << (64 - fractionBits);
    }
    const bool half = (fraction >> 63) != 0;
    if (half && ((fraction << 1) != 0 || (integer & 1u) != 0)) ++integer;
    const SoftExtended magnitude = FromUint64(integer);
    return p.sign ? -magnitude : magnitude;
}

int SoftExtended::Compare(const SoftExtended& a, const SoftExtended& b) {
    const Parts pa = Unpack(a);
    const Parts pb = Unpack(b);
    const auto unordered = [](const Parts& p) { return p.kind == Kind::NaN || p.kind == Kind::Unsupported; };
    if (unordered(pa) || unordered(pb)) return kUnordered;
    if (pa.kind == Kind::Zero && pb.kind == Kind::Zero) return kEqual;
    if (pa.sign != pb.sign) return pa.sign ? kLess : kGreater;
    if (MagnitudeLess(pa, pb)) return pa.sign ? kGreater : kLess;
    if (MagnitudeLess(pb, pa)) return pa.sign ? kLess : kGreater;
    return kEqual;
}

SoftExtended SoftExtended::Power10(int k) {
    // Beyond these the nearest values are infinity and zero; the bounds keep
    // the exact powers of five small (5^5000 has 11610 bits).
    if (k > 4933) return Infinity(false);
    if (k < -4952) return Zero(false);
    if (k == 0) return FromUint64(1);
    const int m = k > 0 ? k : -k;
    const Big five = PowerOfFive(m);
    const int length = BitLength(five);

    if (k > 0) {
        // 10^k = 5^k * 2^k: the top 64 bits of 5^k, then the next 64, then the rest as sticky.
        std::uint64_t hi = 0, lo = 0;
        for (int i = 0; i < 64; ++i) hi = hi << 1 | (Bit(five, length - 1 - i) ? 1u : 0u);
        for (int i = 64; i < 128; ++i) lo = lo << 1 | (Bit(five, length - 1 - i) ? 1u : 0u);
        bool sticky = false;
        for (int i = 0; i < length - 128 && !sticky; ++i) sticky = Bit(five, i);
        return RoundPack(false, kBias + length - 1 + k, hi, lo | (sticky ? 1u : 0u));
    }

    // 10^-m = 2^-m / 5^m. Long division of 2^(length + 64) by 5^m, one bit at a
    // time: 5^m < 2^length < 2 * 5^m, so the first quotient bit is 1.
    Big remainder(five.size() + 1, 0);
    Big divisor = five;
    divisor.push_back(0);
    remainder[static_cast<std::size_t>(length / 64)] = 1ull << (length % 64);
    Subtract(remainder, divisor);
    std::uint64_t q = 1;
    for (int i = 0; i < 63; ++i) {
        ShiftLeftOne(remainder);
        q <<= 1;
        if (AtLeast(remainder, divisor)) {
            Subtract(remainder, divisor);
            q |= 1u;
        }
    }
    ShiftLeftOne(remainder);
    const bool half = AtLeast(remainder, divisor);
    if (half) Subtract(remainder, divisor);
    bool rest = false;
    for (std::uint64_t limb : remainder) rest = rest || limb != 0;
    return RoundPack(false, kBias - m - length, q, (half ? kIntegerBit : 0u) | (rest ? 1u : 0u));
}

}  // namespace core
