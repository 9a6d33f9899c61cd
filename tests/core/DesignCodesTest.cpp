#include "core/DesignCodes.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/SafetyFactors.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core_test::PrintTo;
using core_test::U;

// Every code's factors are texts with a point that the factor rule accepts,
// and no two codes share an identity or a name (the file and the report tell
// them apart by these; their factors may be the same).
TEST(DesignCodes, FactorsAreAcceptedPointTextsAndIdentitiesDiffer) {
    std::set<std::u16string_view> ids;
    std::set<std::u16string_view> names;
    for (const core::DesignCode& code : core::kDesignCodes) {
        EXPECT_FALSE(code.id.empty());
        EXPECT_FALSE(code.name.empty());
        for (const std::u16string_view text : {code.yieldFactor, code.tensileFactor})
            EXPECT_EQ(text.find(u','), std::u16string_view::npos);
        const core::SafetyFactors parsed = core::ParseSafetyFactors(code.yieldFactor, code.tensileFactor);
        EXPECT_TRUE(parsed.accepted);
        EXPECT_TRUE(ids.insert(code.id).second);
        EXPECT_TRUE(names.insert(code.name).second);
    }
}

// Each code chosen stays in effect with its own factors and is found by its
// identity; unchosen, its factors find the first code that has them.
TEST(DesignCodes, EachChosenCodeStaysWithItsFactors) {
    for (std::size_t i = 0; i < core::kDesignCodes.size(); ++i) {
        const core::DesignCode& code = core::kDesignCodes[i];
        const int index = static_cast<int>(i);
        std::size_t first = 0;
        while (core::kDesignCodes[first].yieldFactor != code.yieldFactor ||
               core::kDesignCodes[first].tensileFactor != code.tensileFactor)
            ++first;
        EXPECT_EQ(core::MatchingDesignCode(code.yieldFactor, code.tensileFactor), static_cast<int>(first));
        EXPECT_EQ(core::DesignCodeInEffect(index, code.yieldFactor, code.tensileFactor), index);
        EXPECT_EQ(core::DesignCodeName(code.yieldFactor, code.tensileFactor, index), code.name);
        EXPECT_EQ(core::DesignCodeById(code.id), index);
        EXPECT_EQ(core::DesignCodeToKeep(index, code.yieldFactor, code.tensileFactor),
                  first == i ? std::nullopt : std::optional<int>(index));
    }
    EXPECT_EQ(core::DesignCodeById(u"ГОСТ 14249"), std::nullopt);
    EXPECT_EQ(core::DesignCodeById(u""), std::nullopt);
}

// A table with a later code sharing an earlier one's factors, as a code that
// took over another's working factors does.
// clang-format off
constexpr core::DesignCode kSharedFactors[] = {
    {u"A", u"A (первые)",           u"1.5", u"2.6"},
    {u"B", u"B (сосуды)",           u"1.5", u"2.4"},
    {u"C", u"C (сосуды, новые)",    u"1.5", u"2.4"},
};
// clang-format on

struct ChosenCase {
    const char* name;
    std::optional<int> chosen;
    const char* yieldFactor;
    const char* tensileFactor;
    std::optional<int> inEffect;
    std::optional<int> kept;  // what the file keeps beside the factors
};

// clang-format off
const ChosenCase kChosenCases[] = {
    {"LaterCodeChosenStays",                  2,            "1.5",  "2.4",  2,            2},
    {"LaterCodeChosenStaysUnderTheComma",     2,            "1,50", "2,4",  2,            2},
    {"EarlierOfTheSharingCodesChosen",        1,            "1.5",  "2.4",  1,            std::nullopt},
    {"NoneChosenTheFirstWithTheFactors",      std::nullopt, "1.5",  "2.4",  1,            std::nullopt},
    {"ChosenLeftByTypedFactorsFollowsThem",   2,            "1.5",  "2.6",  0,            std::nullopt},
    {"ChosenWithFactorsOfNoCode",             2,            "1.7",  "2.4",  std::nullopt, std::nullopt},
    {"ChosenWithRefusedFactors",              2,            "x",    "2.4",  std::nullopt, std::nullopt},
    {"ChosenOutsideTheTable",                 3,            "1.5",  "2.4",  1,            std::nullopt},
    {"ChosenNegative",                        -1,           "1.5",  "2.6",  0,            std::nullopt},
};
// clang-format on

class DesignCodeChosenTest : public ::testing::TestWithParam<ChosenCase> {};

TEST_P(DesignCodeChosenTest, ChosenCodeIsInEffectWhileTheFactorsAreItsOwn) {
    const ChosenCase& c = GetParam();
    EXPECT_EQ(core::DesignCodeInEffect(kSharedFactors, c.chosen, U(c.yieldFactor), U(c.tensileFactor)), c.inEffect);
    EXPECT_EQ(core::DesignCodeToKeep(kSharedFactors, c.chosen, U(c.yieldFactor), U(c.tensileFactor)), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignCodeChosenTest, ::testing::ValuesIn(kChosenCases), core_test::CaseName());

// With the program's own codes, whose factors differ, the chosen code never
// changes what is in effect: the factors alone say it, and no file keeps it.
TEST(DesignCodes, TodaysCodesFollowTheFactorsWhateverWasChosen) {
    for (const std::optional<int> chosen : {std::optional<int>(), std::optional<int>(0), std::optional<int>(1)}) {
        for (const core::DesignCode& code : core::kDesignCodes) {
            EXPECT_EQ(core::DesignCodeInEffect(chosen, code.yieldFactor, code.tensileFactor),
                      core::MatchingDesignCode(code.yieldFactor, code.tensileFactor));
            EXPECT_EQ(core::DesignCodeToKeep(chosen, code.yieldFactor, code.tensileFactor), std::nullopt);
        }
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
