#include "core/DesignCodes.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/TemperatureList.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core_test::PrintTo;
using core_test::U;

// Every code's factors are texts with a point that the factor rule accepts,
// and no two codes share a name or a pair of factors (the match could not
// tell them apart).
TEST(DesignCodes, FactorsAreAcceptedPointTextsAndCodesDiffer) {
    std::set<std::u16string_view> names;
    std::set<std::pair<double, double>> factors;
    for (const core::DesignCode& code : core::kDesignCodes) {
        EXPECT_FALSE(code.name.empty());
        for (const std::u16string_view text : {code.yieldFactor, code.tensileFactor})
            EXPECT_EQ(text.find(u','), std::u16string_view::npos);
        const core::SafetyFactors parsed = core::ParseSafetyFactors(code.yieldFactor, code.tensileFactor);
        EXPECT_TRUE(parsed.accepted);
        EXPECT_TRUE(names.insert(code.name).second);
        EXPECT_TRUE(factors.insert({parsed.yield, parsed.tensile}).second);
    }
}

// Each code's own texts find it; the name follows.
TEST(DesignCodes, EachCodesFactorsFindIt) {
    for (std::size_t i = 0; i < core::kDesignCodes.size(); ++i) {
        const core::DesignCode& code = core::kDesignCodes[i];
        EXPECT_EQ(core::MatchingDesignCode(code.yieldFactor, code.tensileFactor), static_cast<int>(i));
        EXPECT_EQ(core::DesignCodeName(code.yieldFactor, code.tensileFactor), code.name);
    }
}

struct MatchCase {
    const char* name;
    const char* yieldFactor;
    const char* tensileFactor;
    std::optional<int> code;
};

// clang-format off
const MatchCase kMatchCases[] = {
    {"NuclearWithAPoint",        "1.5",    "2.6",    0},
    {"VesselsWithACommaAsInAFile", "1,5",  "2,4",    1},
    {"TrailingZeros",            "1.50",   "2.40",   1},
    {"Exponent",                 "15e-1",  "0.24E1", 1},
    {"OtherTensileFactor",       "1.5",    "2.5",    std::nullopt},
    {"FactorsSwapped",           "2.6",    "1.5",    std::nullopt},
    {"EmptyYieldFactor",         "",       "2.6",    std::nullopt},
    {"WordTensileFactor",        "1.5",    "2.6a",   std::nullopt},
    {"ZeroFactors",              "0",      "0",      std::nullopt},
    {"NegativeOfACode",          "-1.5",   "-2.6",   std::nullopt},
};
// clang-format on

class DesignCodeMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(DesignCodeMatchTest, FindsTheCodeWhoseFactorsEqualTheTexts) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(core::MatchingDesignCode(U(c.yieldFactor), U(c.tensileFactor)), c.code);
    const std::u16string_view expectedName =
        c.code ? core::kDesignCodes[static_cast<std::size_t>(*c.code)].name : core::kUserFactorsName;
    EXPECT_EQ(core::DesignCodeName(U(c.yieldFactor), U(c.tensileFactor)), expectedName);
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignCodeMatchTest, ::testing::ValuesIn(kMatchCases), core_test::CaseName());

}  // namespace
