/*
 * Checks SoftExtended bit for bit. The type is built by FromBits from a 16-bit sign-and-exponent
 * word and a 64-bit significand. It is first compared with written-out x87 results for ties,
 * subnormals, overflow, NaNs and odd encodings. Where long double has a 64-bit significand, it is
 * also compared with the hardware on generated operands for each Operation. Results are compared
 * as ExtendedBits, so a wrong zero sign or NaN payload fails like a wrong value. Further tests
 * check that the generated cases reach the hard shapes, and sweep Power10 across its whole range.
 */
#include "core/SoftExtended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Extended.h"
#include "tests/core/SoftExtendedCases.h"

namespace {

using core::ExtendedBits;
using core::SoftExtended;
using soft_check::Case;
using soft_check::Generator;
using soft_check::Hex;
using soft_check::Operation;

// Bits reads a value's raw words and X builds a value from them. This lets the table name
// encodings that no numeric constructor gives: unnormals, pseudo-denormals and signalling NaNs.
ExtendedBits Bits(const SoftExtended& x) { return core::BitsOf(x); }
SoftExtended X(std::uint16_t signExponent, std::uint64_t significand) {
    return SoftExtended::FromBits(signExponent, significand);
}

// ---- Fixed values: what the x87 unit gives, written out -------------------------

struct FixedCase {
    // Becomes the gtest instance name, so each entry needs a distinct string of name characters.
    const char* name;
    SoftExtended result;
    ExtendedBits expected;
};

const FixedCase kFixed[] = {
    {"OneThird", SoftExtended(1) / SoftExtended(3), {0x3FFD, 0xAAAAAAAAAAAAAAABu}},
    {"TenthFromDouble", SoftExtended(0.1), {0x3FFB, 0xCCCCCCCCCCCCD000u}},
    {"HundredthNearest", SoftExtended::Power10(-2), {0x3FF8, 0xA3D70A3D70A3D70Au}},
    {"TenToThe4932", SoftExtended::Power10(4932), {0x7FFE, 0xD72CB2A95C7EF6CDu}},
    {"TenToThe4933IsInfinite", SoftExtended::Power10(4933), {0x7FFF, 0x8000000000000000u}},
    {"TenToTheMinus4950Subnormal", SoftExtended::Power10(-4950), {0x0000, 0x0000000000000003u}},
    // 1 + 2^-64 lies halfway between 1 and its successor: even is 1.
    {"AddTieToEven", SoftExtended(1) + X(0x3FBF, 0x8000000000000000u), {0x3FFF, 0x8000000000000000u}},
    {"AddTieToEvenUp", X(0x3FFF, 0x8000000000000001u) + X(0x3FBF, 0x8000000000000000u), {0x3FFF, 0x8000000000000002u}},
    {"ExactCancellationIsPositiveZero", SoftExtended(-2.5) + SoftExtended(2.5), {0x0000, 0}},
    {"NegativeZerosAddToNegativeZero", SoftExtended(-0.0) + SoftExtended(-0.0), {0x8000, 0}},
    {"InfinityMinusInfinityIsTheDefaultNaN",
     X(0x7FFF, 1ull << 63) - X(0x7FFF, 1ull << 63),
     {0xFFFF, 0xC000000000000000u}},
    {"ZeroTimesInfinityIsTheDefaultNaN", SoftExtended(0) * X(0xFFFF, 1ull << 63), {0xFFFF, 0xC000000000000000u}},
    {"SignallingNaNComesBackQuiet", SoftExtended(1) * X(0x7FFF, 0x8000000000000001u), {0x7FFF, 0xC000000000000001u}},
    {"UnnormalIsInvalid", SoftExtended(1) + X(0x3FFF, 0x4000000000000000u), {0xFFFF, 0xC000000000000000u}},
    {"PseudoDenormalCountsAsNormal", X(0x0000, 0x8000000000000000u) * SoftExtended(1), {0x0001, 0x8000000000000000u}},
    {"SmallestNormalHalvedIsSubnormal",
     X(0x0001, 0x8000000000000000u) / SoftExtended(2),
     {0x0000, 0x4000000000000000u}},
    {"SubnormalTieToEven", X(0x0000, 0x0000000000000003u) / SoftExtended(2), {0x0000, 0x0000000000000002u}},
    {"LargestTimesTwoOverflows", X(0x7FFE, ~0ull) * SoftExtended(2), {0x7FFF, 0x8000000000000000u}},
    {"DivideByZeroIsSignedInfinity", SoftExtended(-1) / SoftExtended(0), {0xFFFF, 0x8000000000000000u}},
    {"NearbyIntHalfToEven", core::NearbyInt(SoftExtended(2.5)), {0x4000, 0x8000000000000000u}},
    {"NearbyIntNegativeHalfKeepsSign", core::NearbyInt(SoftExtended(-0.5)), {0x8000, 0}},
    {"FromInt64Min", SoftExtended(INT64_MIN), {0xC03E, 0x8000000000000000u}},
    {"FromUint64Max", SoftExtended(UINT64_MAX), {0x403E, 0xFFFFFFFFFFFFFFFFu}},
};

class FixedTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedTest, GivesTheX87Bits) {
    const auto& c = GetParam();
    // Both sides go through Hex, so a failure reports the two encodings as text.
    EXPECT_EQ(Hex(Bits(c.result)), Hex(c.expected));
}

// Names each instance after its case, for example Cases/FixedTest.GivesTheX87Bits/OneThird.
INSTANTIATE_TEST_SUITE_P(Cases, FixedTest, ::testing::ValuesIn(kFixed),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SoftExtended, ConvertsToDoubleRoundingOnce) {
    // The halfway case of a double's last place goes to even; just above it goes up.
    EXPECT_EQ(static_cast<double>(X(0x3FFF, 0x8000000000000400u)), 1.0);
    // 0xC00 is the half above an odd last bit (0x800). Rounding to even carries it to 0x1000,
    // which is 2^-51 above 1.
    EXPECT_EQ(static_cast<double>(X(0x3FFF, 0x8000000000000C00u)), 1.0 + 0x1p-51);
    // One bit above the half is no tie, so the value rounds up by one double step, 2^-52.
    EXPECT_EQ(static_cast<double>(X(0x3FFF, 0x8000000000000401u)), 1.0 + 0x1p-52);
    // Into the double subnormals in one rounding: 1.5 * 2^-1075 is nearest to 2^-1074.
    EXPECT_EQ(static_cast<double>(X(static_cast<std::uint16_t>(16383 - 1075), 0xC000000000000000u)), 0x1p-1074);
    // 2^-1075 is exactly half of 2^-1074, so the tie goes to the even neighbour, zero.
    EXPECT_EQ(static_cast<double>(X(static_cast<std::uint16_t>(16383 - 1075), 0x8000000000000000u)), 0.0);
    // The largest extended value below the double overflow threshold, and the first above.
    EXPECT_EQ(static_cast<double>(X(16383 + 1023, 0xFFFFFFFFFFFFFBFFu)), 0x1.fffffffffffffp+1023);
    EXPECT_TRUE(std::isinf(static_cast<double>(X(16383 + 1023, 0xFFFFFFFFFFFFFC00u))));
}

TEST(SoftExtended, ComparesAsIeeeValues) {
    // A quiet NaN is unequal to itself and unordered with 1, so both < and >= are false.
    const SoftExtended nan = X(0x7FFF, 0xC000000000000000u);
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_FALSE(nan < SoftExtended(1) || nan >= SoftExtended(1));
    EXPECT_TRUE(SoftExtended(0.0) == SoftExtended(-0.0));
    EXPECT_TRUE(SoftExtended(-2) < SoftExtended(-1));
    EXPECT_TRUE(X(0x3FFF, 0x8000000000000001u) > SoftExtended(1));
    // A zero exponent word with the integer bit set reads as exponent 1, so this equals the
    // smallest normal.
    EXPECT_TRUE(X(0x0000, 0x8000000000000000u) == X(0x0001, 0x8000000000000000u));  // pseudo-denormal
    EXPECT_TRUE(core::IsInf(X(0xFFFF, 1ull << 63)));
    // A nonzero exponent with the integer bit clear is an unnormal, which counts as not finite, as
    // in the UnnormalIsInvalid case.
    EXPECT_FALSE(core::IsFinite(X(0x3FFF, 0x4000000000000000u)));  // unnormal
}

// ---- Against the x87 unit --------------------------------------------------------

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64

constexpr int kCasesPerOperation = 100'000;
// Caps the printed failures per operation at ten, while the loop still counts every mismatch for
// the final check.
constexpr int kReportedFailures = 10;

class DifferentialTest : public ::testing::TestWithParam<Operation> {};

TEST_P(DifferentialTest, MatchesX87BitForBit) {
    const Operation op = GetParam();
    // The seed depends only on the operation, so every run sees the same cases.
    // CasesReachTheHardShapes below draws the first 10,000 of this same stream.
    Generator gen(0x5EEDu + static_cast<std::uint64_t>(op));
    int failures = 0;
    for (int i = 0; i < kCasesPerOperation; ++i) {
        const Case c = gen.Next(op);
        // Both sides come from the same Evaluate template, so they see identical operands and
        // conversions.
        const ExtendedBits soft = soft_check::Evaluate<SoftExtended>(op, c);
        const ExtendedBits x87 = soft_check::Evaluate<long double>(op, c);
        // This compares ExtendedBits, not values, so NaN payloads and the sign of zero must match
        // as well.
        if (soft == x87) continue;
        if (++failures <= kReportedFailures)
            ADD_FAILURE() << "case " << i << ": " << soft_check::Describe(op, c, soft, x87);
    }
    EXPECT_EQ(failures, 0) << "of " << kCasesPerOperation << " cases";
}

INSTANTIATE_TEST_SUITE_P(Operations, DifferentialTest, ::testing::ValuesIn(soft_check::kOperations),
                         [](const auto& p) { return std::string(soft_check::Name(p.param)); });

// Whether r, a rounded result whose exact value was r + err, came from a tie:
// err is exactly half the step from r to its neighbour on err's side.
bool IsTie(long double r, long double err) {
    // Infinite or NaN results cannot be ties, and neither can an exact result, whose err is 0.
    if (!std::isfinite(r) || err == 0 || !std::isfinite(err)) return false;
    // For r = 1 and err = 2^-64 the neighbour is 1 + 2^-63. Since neighbour − r = 2^-63 = 2·err,
    // that case is a tie.
    const long double neighbour = std::nextafter(r, err > 0 ? HUGE_VALL : -HUGE_VALL);
    // An infinite neighbour means r is the largest finite value, where no full step exists to
    // halve.
    return std::isfinite(neighbour) && neighbour - r == 2 * err;
}

// The generator's bias is what makes the comparison worth having: its cases must
// keep reaching ties, subnormal and overflowing results and cancellation, or the
// test above would pass on easy operands alone. Counted on the x87 results.
TEST(DifferentialTest, CasesReachTheHardShapes) {
    // Tallies for one operation's first 10,000 cases.
    struct Count {
        int ties = 0, subnormal = 0, overflow = 0, cancelled = 0;
    };
    const auto count = [](Operation op) {
        Generator gen(0x5EEDu + static_cast<std::uint64_t>(op));
        Count n;
        for (int i = 0; i < 10'000; ++i) {
            const Case c = gen.Next(op);
            // Operands and result are rebuilt as long double from their words, so the checks below
            // run in hardware arithmetic.
            const long double a = core::ExtendedFromBits<long double>(c.a.signExponent, c.a.significand);
            const long double b = core::ExtendedFromBits<long double>(c.b.signExponent, c.b.significand);
            const ExtendedBits bits = soft_check::Evaluate<long double>(op, c);
            const long double r = core::ExtendedFromBits<long double>(bits.signExponent, bits.significand);
            if (op == Operation::ToDouble) {
                double d = 0;
                std::memcpy(&d, &bits.significand, sizeof d);
                // The part a double drops has at most 12 bits: the difference is exact.
                const double toward = std::nextafter(d, a > d ? HUGE_VAL : -HUGE_VAL);
                // a − d is exact, and it is a tie when twice that gap equals the whole step from d
                // toward a. Only normal results count.
                if (std::isnormal(d) && std::isfinite(toward) && 2 * (a - d) == static_cast<long double>(toward) - d)
                    ++n.ties;
                continue;
            }
            if (op == Operation::NearbyInt) {
                // A NearbyInt tie is an operand midway between integers; for example 2.5 gives 2,
                // off by exactly 0.5.
                if (std::isfinite(a) && std::abs(a - r) == 0.5L) ++n.ties;
                continue;
            }
            if (std::fpclassify(r) == FP_SUBNORMAL) ++n.subnormal;
            // b != 0 keeps division by zero out of the overflow count.
            if (std::isinf(r) && std::isfinite(a) && std::isfinite(b) && b != 0) ++n.overflow;
            if (op == Operation::Add || op == Operation::Subtract) {
                const long double bb = op == Operation::Add ? b : -b;
                // A nonzero result below |a| × 2^-32 means at least 32 leading bits cancelled.
                if (std::isfinite(r) && r != 0 && std::abs(r) < std::abs(a) * 0x1p-32L) ++n.cancelled;
                // Two-sum: the rounding error of a + bb, exact in round-to-nearest.
                const long double back = r - a;
                // The two-sum term is the exact gap between a + bb and r, and IsTie asks whether
                // it is half a step.
                if (IsTie(r, (a - (r - back)) + (bb - back))) ++n.ties;
            } else if (op == Operation::Multiply && std::isnormal(r)) {
                // fma forms a·b − r with one rounding, which is the product's exact error while r
                // is normal.
                if (IsTie(r, std::fma(a, b, -r))) ++n.ties;  // the product's error, exact
            }
        }
        return n;
    };
    // Out of 10,000 cases, each arithmetic operation needs more than 200 subnormal and more than
    // 50 overflowing results.
    for (Operation op : {Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide}) {
        const Count n = count(op);
        EXPECT_GT(n.subnormal, 200) << soft_check::Name(op);
        EXPECT_GT(n.overflow, 50) << soft_check::Name(op);
        // count has no tie branch for Divide, so its tie count stays zero and is not checked.
        if (op != Operation::Divide) {
            EXPECT_GT(n.ties, 300) << soft_check::Name(op);
        }
        if (op == Operation::Add || op == Operation::Subtract) {
            EXPECT_GT(n.cancelled, 200) << soft_check::Name(op);
        }
    }
    EXPECT_GT(count(Operation::ToDouble).ties, 300);
    EXPECT_GT(count(Operation::NearbyInt).ties, 300);
}

TEST(DifferentialTest, PowersOfTenAreTheNearestValues) {
    // Every power the parser and the rounding can ask for, and past both ends.
    int failures = 0;
    // kFixed shows that 10^-4950 is subnormal and 10^4933 overflows, so this range covers both
    // ends and goes past them.
    for (int k = -4960; k <= 4940; ++k) {
        const ExtendedBits soft = Bits(SoftExtended::Power10(k));
        // The long double reference comes from NearestPowerOfTen, and the failure text labels it
        // strtold.
        const ExtendedBits x87 = core::BitsOf(core::NearestPowerOfTen<long double>(k));
        if (soft == x87) continue;
        if (++failures <= kReportedFailures)
            ADD_FAILURE() << "10^" << k << ": software " << Hex(soft) << ", strtold " << Hex(x87);
    }
    EXPECT_EQ(failures, 0);
}

#endif

}  // namespace
