#pragma once
// The window's designed sizes and geometry rules, free of Qt so that plain
// unit tests reach them: how wide the window is for the property table's
// columns, how much it grows when a row is added, and where the row buttons
// stand.

#include <climits>
#include <cstdint>

#include "core/PropertyTable.h"

namespace ui::layout {

// The width of the property table's columns from first to last.
constexpr int ColumnsWidth(int first, int last) {
    int width = 0;
    for (int c = first; c < last; ++c) width += core::property_table::kColumnList[c].width;
    return width;
}
// The designed window holds the columns every property file has; each column
// after them widens the window by its own width, so that the whole table
// stays in view.
inline constexpr int kExtraColumnsWidth =
    ColumnsWidth(core::property_table::kColumnsOfEveryFile, core::property_table::kColumns);

// The designed client area (below the menu bar) and the window's outer size
// limits, frame included: the width is held, the height kept at least.
inline constexpr int kClientWidth = 675 + kExtraColumnsWidth;
inline constexpr int kClientHeight = 524;
inline constexpr int kOuterWidth = 683 + kExtraColumnsWidth;
inline constexpr int kMinOuterHeight = 345;
// The designed size of a tab page's content.
inline constexpr int kPageWidth = 667 + kExtraColumnsWidth;
inline constexpr int kPageHeight = 496;

inline constexpr int kPixelsPerRow = 22;
inline constexpr int kGrowthLimit = 350;

// The window growth after adding: with H the grid's height and D = rowCount * 22,
// grows by D - H when H < D and H < 350, else 0.
constexpr int GrowthPixels(int gridHeight, int rowCount) {
    // 64-bit so that a huge row count cannot wrap the wanted height around.
    const std::int64_t wanted = std::int64_t{rowCount} * kPixelsPerRow;
    if (gridHeight < wanted && gridHeight < kGrowthLimit) {
        const std::int64_t growth = wanted - gridHeight;
        return growth > INT_MAX ? INT_MAX : static_cast<int>(growth);
    }
    return 0;
}

// Left positions of the two row buttons with three equal gaps in a panel.
struct ButtonPlacement {
    int delLeft;
    int addLeft;
};

constexpr ButtonPlacement PlaceRowButtons(int panelWidth, int delWidth, int addWidth) {
    // The spare width over 3, to the nearest integer; a third never ends in a half.
    const int spare = panelWidth - delWidth - addWidth;
    int gap = spare / 3;
    const int rest = spare % 3;  // -2 .. 2, with the sign of spare
    if (rest == 2) ++gap;
    if (rest == -2) --gap;
    return ButtonPlacement{gap, delWidth + 2 * gap};
}

}  // namespace ui::layout
