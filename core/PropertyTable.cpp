#include "core/PropertyTable.h"

#include <climits>
#include <cstdint>

#include "core/NumberText.h"

namespace core::property_table {

namespace {

constexpr int kPixelsPerRow = 22;
constexpr int kGrowthLimit = 350;

}  // namespace

void SetUp(CellStore& table) {
    table.SetCell(0, 1, u"1");
    table.SetCell(0, 2, u"2");
    table.SetCell(0, 3, u"3");
    for (int col = kGradeColumn; col <= kTensileColumn; ++col) table.SetCell(col, 0, std::u16string(Heading(col)));
}

std::u16string_view Heading(int col) {
    switch (col) {
        case kGradeColumn: return kGradeHeading;
        case kTemperatureColumn: return kTemperatureHeading;
        case kYieldColumn: return kYieldHeading;
        case kTensileColumn: return kTensileHeading;
        default: return {};
    }
}

void Renumber(CellStore& table) {
    table.SetRowNumbers(1, table.RowCount());
}

void InsertCopyAfter(CellStore& table, int current) {
    // For k from RowCount - 1 down to current + 1: row k := row k - 1.
    table.ShiftRowsDown(current, table.RowCount() - 1);
}

bool DeleteShift(CellStore& table, int current) {
    if (table.RowCount() < kMinRowsForDelete) return false;
    // For i from current to RowCount - 2: row i := row i + 1.
    table.ShiftRowsUp(current, table.RowCount() - 1);
    return true;
}

int SelectorItemCount(int rowCount) { return rowCount > 1 ? rowCount - 1 : 0; }

std::u16string SelectorItem(int index) { return IntToStr(index + 1); }

int GrowthPixels(int gridHeight, int rowCount) {
    // 64-bit so that a huge row count cannot wrap the wanted height around.
    const std::int64_t wanted = std::int64_t{rowCount} * kPixelsPerRow;
    if (gridHeight < wanted && gridHeight < kGrowthLimit) {
        const std::int64_t growth = wanted - gridHeight;
        return growth > INT_MAX ? INT_MAX : static_cast<int>(growth);
    }
    return 0;
}

ButtonPlacement PlaceRowButtons(int panelWidth, int delWidth, int addWidth) {
    // The spare width over 3, to the nearest integer; a third never ends in a half.
    const int spare = panelWidth - delWidth - addWidth;
    int gap = spare / 3;
    const int rest = spare % 3;  // -2 .. 2, with the sign of spare
    if (rest == 2) ++gap;
    if (rest == -2) --gap;
    return ButtonPlacement{gap, delWidth + 2 * gap};
}

}  // namespace core::property_table
