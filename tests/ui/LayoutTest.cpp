// The window's geometry rules, tested without Qt.

#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace layout = ui::layout;

// Test names from the case tables' row names.
struct CaseName {
    // Google Test appends the returned row name to the test's name, so the names in the tables
    // must be unique and made only of letters, digits and underscores.
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

struct GrowthCase {
    const char* name;
    int gridHeight;
    int rowCount;
    int growth;
};

// Each expected growth is 22 pixels per row minus the grid height, or zero when that is not
// positive or the grid is already 350 pixels or more. For example, 6 rows at 120 need 132, so the
// growth is 12, and 20 rows at 349 need 440, so it is 91. The last row expects INT_MAX rather than
// a wrapped product.
const GrowthCase kGrowthCases[] = {
    {"FiveToSixRowsAt120", 120, 6, 12},
    {"FiveRowsFitIn120", 120, 5, 0},
    {"ExactlyTheWantedHeight", 132, 6, 0},
    {"JustBelowTheLimit", 349, 20, 91},
    {"AtTheLimit", 350, 20, 0},
    {"AboveTheLimit", 351, 20, 0},
    {"AboveTheLimitManyRows", 351, 100000, 0},
    {"FromAFreshGrid", 88, 5, 22},
    {"HugeRowCountDoesNotWrap", 100, 2147483647, 2147483647},
};

class GrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(GrowthTest, GrowsOnlyBelowBothHeights) {
    EXPECT_EQ(layout::GrowthPixels(GetParam().gridHeight, GetParam().rowCount), GetParam().growth);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrowthTest, ::testing::ValuesIn(kGrowthCases), CaseName());

// Every row count from 1 to 5000 is tried, and the 351-pixel grid wins over each of those row
// demands.
TEST(Layout, NoRowCountGrowsAGridOf351Pixels) {
    for (int n = 1; n <= 5000; ++n) ASSERT_EQ(layout::GrowthPixels(351, n), 0) << n;
}

struct PlacementCase {
    const char* name;
    int panel;
    int del;
    int add;
    int delLeft;
    int addLeft;
};

// The spare width is the panel minus both buttons. delLeft is a third of it rounded to nearest,
// and addLeft is delLeft plus the delete button plus the same gap. For example, 669 leaves 269,
// 89.67 rounds to 90, and 90 + 200 + 90 = 380. A negative spare gives negative gaps, so 398 gives
// -1 and 198.
const PlacementCase kPlacementCases[] = {
    {"DesignedSizes", 667, 200, 200, 89, 378},
    {"ThirdRoundsDown", 668, 200, 200, 89, 378},
    {"TwoThirdsRoundUp", 669, 200, 200, 90, 380},
    {"NoSpare", 400, 200, 200, 0, 200},
    {"NegativeThirdRoundsToZero", 399, 200, 200, 0, 200},
    {"NegativeTwoThirdsRoundDown", 398, 200, 200, -1, 198},
    {"UnequalButtons", 600, 100, 250, 83, 266},
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, ThreeEqualGaps) {
    const layout::ButtonPlacement placed = layout::PlaceRowButtons(GetParam().panel, GetParam().del, GetParam().add);
    EXPECT_EQ(placed.delLeft, GetParam().delLeft);
    EXPECT_EQ(placed.addLeft, GetParam().addLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, ::testing::ValuesIn(kPlacementCases), CaseName());

// The rules are constant expressions: the designed placement is known at compile time.
static_assert(layout::PlaceRowButtons(667, 200, 200).delLeft == 89);
static_assert(layout::GrowthPixels(120, 6) == 12);

}  // namespace
