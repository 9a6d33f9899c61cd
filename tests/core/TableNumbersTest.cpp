#include "core/TableNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "core/CellStore.h"
#include "core/PropertyCurve.h"
#include "core/PropertyTable.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core::CellNumber;
using core_test::U;

// What each kind of cell text reads as; the values are compared bit for bit.
TEST(TableNumbers, EachCellTextHasOneState) {
    struct Case {
        const char* text;
        CellNumber state;
        double value;
    };
    // clang-format off
    const Case cases[] = {
        {"",        CellNumber::Empty,      0.0},
        {"2O",      CellNumber::NotNumber,  0.0},
        {"245 МПа", CellNumber::NotNumber,  0.0},
        {"1e400",   CellNumber::OutOfRange, 0.0},
        {"-1e309",  CellNumber::OutOfRange, 0.0},
        {"245.5",   CellNumber::Number,     245.5},
        {"245,5",   CellNumber::Number,     245.5},
        {" 20 ",    CellNumber::Number,     20.0},
        {"-273.15", CellNumber::Number,     -273.15},
        {"0.1",     CellNumber::Number,     0x1.999999999999ap-4},
        {"1e-400",  CellNumber::Number,     0.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const core::ParsedCell cell = core::ParseCell(U(c.text));
        EXPECT_EQ(cell.state, c.state) << c.text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(cell.value), std::bit_cast<std::uint64_t>(c.value)) << c.text;
        EXPECT_EQ(core::CellValueOf(U(c.text)).has_value(), c.state == CellNumber::Number) << c.text;
    }
}

// A table large enough to be read in several blocks, on several threads,
// reads exactly as its cells one by one: every row in its place, none lost
// or doubled at a block's edge.
TEST(TableNumbers, LargeTableReadsAsItsCellsOneByOne) {
    namespace pt = core::property_table;
    constexpr int kRows = 300'001;
    core::CellStore table(pt::kColumns, kRows + 1);
    pt::SetUp(table);
    const char16_t* const kinds[] = {u"", u"x", u"1e999"};
    for (int r = 1; r <= kRows; ++r) {
        // Mostly numbers that name their row, now and then each other kind of text.
        table.SetCell(pt::kTemperatureColumn, r,
                      r % 1000 == 7 ? kinds[r % 3] : core_test::U(std::to_string(r).c_str()));
        table.SetCell(pt::kYieldColumn, r, r % 997 == 3 ? kinds[r % 3] : core_test::U(std::to_string(r % 500).c_str()));
        table.SetCell(pt::kTensileColumn, r, r % 991 == 5 ? kinds[r % 3] : u"0.5");
    }
    const core::TableNumbers numbers = core::ReadTableNumbers(table);
    ASSERT_EQ(numbers.rows.size(), static_cast<std::size_t>(kRows));
    int mismatches = 0;
    for (int r = 1; r <= kRows && mismatches < 10; ++r) {
        const core::RowNumbers& n = numbers.rows[static_cast<std::size_t>(r - 1)];
        const core::ParsedCell t = core::ParseCell(table.Cell(pt::kTemperatureColumn, r));
        const core::ParsedCell y = core::ParseCell(table.Cell(pt::kYieldColumn, r));
        const core::ParsedCell m = core::ParseCell(table.Cell(pt::kTensileColumn, r));
        const bool same = n.row == r && n.temperatureState == t.state && n.yieldState == y.state &&
                          n.tensileState == m.state && n.temperature == t.value && n.yield == y.value &&
                          n.tensile == m.value;
        if (!same) ++mismatches;
        EXPECT_TRUE(same) << "row " << r;
    }
    // The curve over these numbers skips exactly the rows with a cell that is no number.
    const core::PropertyCurve curve(table, numbers);
    std::size_t complete = 0;
    for (const core::RowNumbers& n : numbers.rows) complete += n.HasTemperature() && n.HasYield() && n.HasTensile();
    EXPECT_EQ(curve.SkippedCount(), numbers.rows.size() - complete);
    EXPECT_EQ(curve.Skipped().size(), std::min(core::kSkippedRowsKept, numbers.rows.size() - complete));
    EXPECT_EQ(curve.Nodes().size(), complete);  // every temperature a different one
}

}  // namespace
