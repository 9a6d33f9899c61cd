// The software extended type against the x87 unit: 10,000,000 cases of each
// operation, drawn like the differential test's, are checked bit for bit, and
// the time of the software operation is reported beside the x87 one on the
// same operands. The goal, at most 20 times the x87 time, keeps the software
// type cheap beside the parsing and formatting around every calculation.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Harness.h"
#include "core/Extended.h"
#include "core/SoftExtended.h"
#include "tests/core/SoftExtendedCases.h"

static_assert(std::numeric_limits<long double>::digits == 64, "the comparison needs the x87 long double");

namespace {

using core::SoftExtended;
using soft_check::Case;
using soft_check::Operation;

constexpr std::size_t kCases = 10'000'000;
constexpr std::size_t kChunk = 1'000'000;  // cases held in memory at once

// The operands of one chunk in one type, and room for the results.
template <typename T>
struct Operands {
    std::vector<T> a, b, result;
    std::vector<double> doubles, doubleResult;
    std::vector<std::uint64_t> integers;
    std::vector<unsigned> masks;

    explicit Operands(std::size_t n) : a(n), b(n), result(n), doubles(n), doubleResult(n), integers(n), masks(n) {}

    // The operands of the next chunk, in the same memory as the last one's.
    void Fill(const std::vector<Case>& cases) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            a[i] = core::ExtendedFromBits<T>(cases[i].a.signExponent, cases[i].a.significand);
            b[i] = core::ExtendedFromBits<T>(cases[i].b.signExponent, cases[i].b.significand);
            integers[i] = cases[i].a.significand;
            std::memcpy(&doubles[i], &cases[i].a.significand, sizeof(double));
        }
    }

    // One pass of the operation over the chunk; the switch stays outside the loops.
    void Run(Operation op) {
        const std::size_t n = a.size();
        switch (op) {
            case Operation::Add:
                for (std::size_t i = 0; i < n; ++i) result[i] = a[i] + b[i];
                break;
            case Operation::Subtract:
                for (std::size_t i = 0; i < n; ++i) result[i] = a[i] - b[i];
                break;
            case Operation::Multiply:
                for (std::size_t i = 0; i < n; ++i) result[i] = a[i] * b[i];
                break;
            case Operation::Divide:
                for (std::size_t i = 0; i < n; ++i) result[i] = a[i] / b[i];
                break;
            case Operation::Compare:
                for (std::size_t i = 0; i < n; ++i)
                    masks[i] = (a[i] == b[i] ? 1u : 0u) | (a[i] != b[i] ? 2u : 0u) | (a[i] < b[i] ? 4u : 0u) |
                               (a[i] <= b[i] ? 8u : 0u) | (a[i] > b[i] ? 16u : 0u) | (a[i] >= b[i] ? 32u : 0u);
                break;
            case Operation::FromInt64:
                for (std::size_t i = 0; i < n; ++i) result[i] = T(static_cast<std::int64_t>(integers[i]));
                break;
            case Operation::FromUint64:
                for (std::size_t i = 0; i < n; ++i) result[i] = T(integers[i]);
                break;
            case Operation::FromDouble:
                for (std::size_t i = 0; i < n; ++i) result[i] = T(doubles[i]);
                break;
            case Operation::ToDouble:
                for (std::size_t i = 0; i < n; ++i) doubleResult[i] = static_cast<double>(a[i]);
                break;
            case Operation::NearbyInt:
                for (std::size_t i = 0; i < n; ++i) result[i] = core::NearbyInt(a[i]);
                break;
        }
        benchmark::DoNotOptimize(result.data());
        benchmark::DoNotOptimize(doubleResult.data());
        benchmark::DoNotOptimize(masks.data());
    }
};

bool Operation10M(Operation op, double goal) {
    soft_check::Generator gen(0xBE7C4u + static_cast<std::uint64_t>(op));
    std::vector<Case> cases(kChunk);
    Operands<SoftExtended> soft(kChunk);
    Operands<long double> x87(kChunk);
    bench::Pair total{0, 0};
    for (std::size_t done = 0; done < kCases; done += kChunk) {
        for (Case& c : cases) c = gen.Next(op);
        // The differential check itself, before any timing.
        for (const Case& c : cases) {
            const auto softBits = soft_check::Evaluate<SoftExtended>(op, c);
            const auto x87Bits = soft_check::Evaluate<long double>(op, c);
            if (!(softBits == x87Bits)) {
                std::fprintf(stderr, "%s\n", soft_check::Describe(op, c, softBits, x87Bits).c_str());
                bench::Require(false, "the software type gives the x87 bits");
            }
        }
        soft.Fill(cases);
        x87.Fill(cases);
        const bench::Pair p = bench::Compare([&] { soft.Run(op); }, [&] { x87.Run(op); }, 3);
        total.subject += p.subject;
        total.baseline += p.baseline;
    }
    char figure[64];
    std::snprintf(figure, sizeof figure, "Software extended %s, per case", soft_check::Name(op));
    char baseline[64];
    std::snprintf(baseline, sizeof baseline, "x87 %s, per case", soft_check::Name(op));
    return bench::Report(figure, baseline, total, goal, "ns", 1e9 / static_cast<double>(kCases));
}

}  // namespace

int main() {
    std::printf("%zu cases per operation checked bit for bit against x87, then timed\n", kCases);
    bool ok = true;
    for (Operation op : soft_check::kOperations) ok &= Operation10M(op, 20.0);
    return ok ? 0 : 1;
}
