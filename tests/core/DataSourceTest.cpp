#include "core/DataSource.h"

#include <gtest/gtest.h>

#include "core/PropertyTable.h"

namespace {

using core::CellStore;

CellStore Table() {
    CellStore table(5, 5);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    const char16_t* rows[4][3] = {
        {u"20", u"245", u"410"}, {u"60", u"235,5", u"410"}, {u"100", u"226", u"410"}, {u"60", u"235,5", u"410"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) table.SetCell(c + 2, r + 1, rows[r][c]);
    return table;
}

// A mark follows the row's texts: rows that hold them are marked wherever
// they are, a changed cell drops the mark, putting the text back restores it.
TEST(DataSource, InterpolatedRowsAreKnownByTheirTexts) {
    CellStore table = Table();
    core::DataSource source;
    core::MarkInterpolated(source, table, 2);
    core::MarkInterpolated(source, table, 2);
    ASSERT_EQ(source.interpolated.size(), 1u);
    EXPECT_EQ(core::InterpolatedRowsOf(table, source.interpolated), (std::vector<int>{2, 4}));

    table.SetCell(3, 2, u"235,6");
    EXPECT_EQ(core::InterpolatedRowsOf(table, source.interpolated), (std::vector<int>{4}));
    table.SetCell(3, 4, u"1");
    EXPECT_TRUE(core::InterpolatedRowsOf(table, source.interpolated).empty());
    EXPECT_TRUE(core::MarksInUse(table, source.interpolated).empty());
    table.SetCell(3, 4, u"235,5");
    EXPECT_EQ(core::InterpolatedRowsOf(table, source.interpolated), (std::vector<int>{4}));
    EXPECT_EQ(core::MarksInUse(table, source.interpolated), source.interpolated);
}

TEST(DataSource, HeadLineJoinsTheGivenTexts) {
    core::DataSource source;
    EXPECT_TRUE(source.Empty());
    EXPECT_EQ(core::DataSourceLine(source), u"");
    source.document = u"ГОСТ 34233.1-2017";
    source.product = u"лист, 4–20 мм";
    source.note = u"две\r\nстроки";
    EXPECT_FALSE(source.Empty());
    EXPECT_EQ(core::DataSourceLine(source), u"ГОСТ 34233.1-2017; лист, 4–20 мм; две  строки");
}

}  // namespace
