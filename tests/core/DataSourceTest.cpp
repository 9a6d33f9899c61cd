#include "core/DataSource.h"

#include <gtest/gtest.h>

#include "core/PropertyTable.h"

#include <memory>
#include <vector>

namespace {

using core::CellStore;

CellStore Table() {
    CellStore table(core::property_table::kColumns, 5);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    const char16_t* rows[4][3] = {
        {u"20", u"245", u"410"}, {u"60", u"235,5", u"410"}, {u"100", u"226", u"410"}, {u"60", u"235,5", u"410"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) table.SetCell(c + 2, r + 1, rows[r][c]);
    return table;
}

// A mark is what the command did to its row: it follows the row when rows
// are added or deleted before it, a row with the same texts is not marked,
// and typing over the row ends it, also when the same text is typed back.
TEST(DataSource, MarkFollowsItsRowNotItsTexts) {
    CellStore table = Table();
    core::DataSource source;
    core::MarkInterpolated(source, table, 2, 1, 3);
    ASSERT_EQ(source.interpolated.size(), 1U);
    const core::InterpolatedRow& mark = source.interpolated.front();
    EXPECT_EQ(mark.Texts(), (core::SourceRow{u"60", u"235,5", u"410"}));
    EXPECT_EQ(mark.from, (std::vector<core::SourceRow>{{u"20", u"245", u"410"}, {u"100", u"226", u"410"}}));
    EXPECT_EQ(core::InterpolatedRowsOf(table, source.interpolated), (std::vector<int>{2}));

    table.SetRowCount(6);
    core::property_table::InsertCopyAfter(table, 1);
    EXPECT_EQ(core::InterpolatedRowsOf(table, source.interpolated), (std::vector<int>{3}));
    core::property_table::DeleteShift(table, 1);
    EXPECT_EQ(core::InterpolatedRowsOf(table, source.interpolated), (std::vector<int>{2}));

    table.SetCell(3, 2, u"236");
    EXPECT_TRUE(core::InterpolatedRowsOf(table, source.interpolated).empty());
    table.SetCell(3, 2, u"235,5");
    EXPECT_TRUE(core::InterpolatedRowsOf(table, source.interpolated).empty()) << "the mark came back by itself";
    EXPECT_TRUE(core::MarksInUse(table, source.interpolated).empty());
}

// Regression "a mark that comes back by itself": typed over and typed back,
// the row is no longer marked; only undoing the typing brings the mark back.
TEST(DataSource, OnlyUndoBringsATypedOverMarkBack) {
    struct Keeping final : CellStore::Journal {
        void Record(std::unique_ptr<core::StoreChange> change) override { changes.push_back(std::move(change)); }
        std::vector<std::unique_ptr<core::StoreChange>> changes;
    } journal;
    CellStore table = Table();
    core::DataSource source;
    core::MarkInterpolated(source, table, 2, 1, 3);
    table.SetJournal(&journal);
    table.SetCell(3, 2, u"236");
    table.SetCell(3, 2, u"235,5");
    table.SetJournal(nullptr);
    ASSERT_TRUE(core::InterpolatedRowsOf(table, source.interpolated).empty());
    for (auto it = journal.changes.rbegin(); it != journal.changes.rend(); ++it) (*it)->Undo(table);
    EXPECT_EQ(core::InterpolatedRowsOf(table, source.interpolated), (std::vector<int>{2}));
    for (const auto& change : journal.changes) change->Redo(table);
    EXPECT_TRUE(core::InterpolatedRowsOf(table, source.interpolated).empty());
}

// What a file keeps: marks with sources one per row, with the row; marks of
// an older file as that file had them (each text triple once) while their
// texts alone name the same rows, and with their rows once they do not.
TEST(DataSource, FileKeepsTheMarksAsTheyNameTheirRows) {
    CellStore table = Table();  // rows 2 and 4 hold the same texts
    core::DataSource older;
    older.interpolated = {core::RowMark(table, 2)};
    EXPECT_EQ(core::InterpolatedRowsOf(table, older.interpolated), (std::vector<int>{2, 4}));
    EXPECT_EQ(core::MarksInUse(table, older.interpolated), older.interpolated);

    // Placed in a window, both rows are tagged; typing over row 4 leaves row 2.
    core::PlaceMarks(table, older.interpolated);
    ASSERT_EQ(older.interpolated.size(), 2U);
    EXPECT_EQ(core::MarksInUse(table, older.interpolated),
              (std::vector<core::InterpolatedRow>{core::RowMark(table, 2)}));
    table.SetCell(2, 4, u"60");
    core::InterpolatedRow row2 = core::RowMark(table, 2);
    row2.row = 2;
    const std::vector<core::InterpolatedRow> kept = core::MarksInUse(table, older.interpolated);
    EXPECT_EQ(kept, (std::vector<core::InterpolatedRow>{row2}));

    // Read back, the row the file names is the one marked.
    CellStore again = Table();
    std::vector<core::InterpolatedRow> loaded = kept;
    EXPECT_EQ(core::InterpolatedRowsOf(again, loaded), (std::vector<int>{2}));
    core::PlaceMarks(again, loaded);
    EXPECT_EQ(core::InterpolatedRowsOf(again, loaded), (std::vector<int>{2}));
    EXPECT_EQ(core::MarksInUse(again, loaded), kept);

    // A mark made by the command is kept with its sources and its row.
    core::DataSource made;
    core::MarkInterpolated(made, again, 4, 1, 3);
    const std::vector<core::InterpolatedRow> withSources = core::MarksInUse(again, made.interpolated);
    ASSERT_EQ(withSources.size(), 1U);
    EXPECT_EQ(withSources[0].row, 4);
    EXPECT_EQ(withSources[0].tag, 0U);
    EXPECT_TRUE(withSources[0].HasSources());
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
