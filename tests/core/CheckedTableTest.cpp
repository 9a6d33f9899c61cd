#include "core/CheckedTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/DataSource.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace {

namespace pt = core::property_table;

// Texts that reach every rule: shared and near temperatures (conflicts and
// their end), jumps, yield above tensile, values of 0 and below, kgf-sized
// strengths, temperatures beyond steel at work, texts that are no number.
const std::vector<std::u16string> kTemperatures = {u"20", u"20", u"100",   u"150", u"-300", u"1200", u"450",
                                                   u"",   u"x",  u"1e999", u"0",   u"-0",   u"300"};
const std::vector<std::u16string> kStrengths = {u"245", u"240", u"30",    u"31", u"490", u"0",   u"-5",
                                                u"",    u"a",   u"1e999", u"99", u"600", u"24.5"};

void ExpectSameAsWholeRead(const core::CheckedTable& checked, const core::CellStore& table, char16_t separator,
                           const std::vector<core::InterpolatedRow>& marks, const std::string& after) {
    const core::TableNumbers numbers = core::ReadTableNumbers(table);
    const core::PropertyCurve curve(table, numbers);
    const std::vector<core::MarkedRow> marked = core::MarkedRows(table, marks);
    const std::vector<core::DataWarning> expected = core::CheckData(numbers, curve, separator, marked);
    std::vector<int> markedRows;
    for (const core::MarkedRow& m : marked) markedRows.push_back(m.row);
    EXPECT_EQ(checked.MarkedRowNumbers(), markedRows) << after;
    const std::vector<core::DataWarning>& got = checked.Warnings();
    ASSERT_EQ(got.size(), expected.size()) << after;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << after << ", hint " << i;
        EXPECT_EQ(got[i].row, expected[i].row) << after << ", hint " << i;
        EXPECT_EQ(got[i].column, expected[i].column) << after << ", hint " << i;
        EXPECT_EQ(got[i].otherRow, expected[i].otherRow) << after << ", hint " << i;
    }
    const auto& nodes = checked.Curve().Nodes();
    ASSERT_EQ(nodes.size(), curve.Nodes().size()) << after;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const core::CurveNode& a = nodes[i];
        const core::CurveNode& b = curve.Nodes()[i];
        EXPECT_TRUE(a.temperature == b.temperature && a.yield == b.yield && a.tensile == b.tensile && a.row == b.row &&
                    a.conflictRow == b.conflictRow)
            << after << ", node " << i;
    }
    EXPECT_EQ(checked.Curve().SkippedCount(), curve.SkippedCount()) << after;
    ASSERT_EQ(checked.Curve().Skipped().size(), curve.Skipped().size()) << after;
    for (std::size_t i = 0; i < curve.Skipped().size(); ++i) {
        EXPECT_EQ(checked.Curve().Skipped()[i].row, curve.Skipped()[i].row) << after;
        EXPECT_EQ(checked.Curve().Skipped()[i].reason, curve.Skipped()[i].reason) << after;
    }
    for (std::size_t i = 0; i < numbers.rows.size(); ++i) {
        const core::RowNumbers& a = checked.Numbers().rows[i];
        const core::RowNumbers& b = numbers.rows[i];
        EXPECT_TRUE(a.row == b.row && a.temperatureState == b.temperatureState && a.yieldState == b.yieldState &&
                    a.tensileState == b.tensileState && a.temperature == b.temperature && a.yield == b.yield &&
                    a.tensile == b.tensile)
            << after << ", row " << b.row;
    }
}

// Random edits of a cell or a few rows, each checked again alone, give what
// a whole read of the table gives: the same numbers, the same curve, the
// same hints in the same order. Rows are marked as "Интерполировать" marks
// them (with their source rows) and as an older file's marks are (by their
// texts alone), and the edits end the marks of the rows they type over. A
// rule added to CheckData and not to the edits' path fails here.
TEST(CheckedTable, EditsCheckedAloneGiveWhatTheWholeTableGives) {
    for (const char16_t separator : {u'.', u','}) {
        std::mt19937 random(20261217);
        const int rows = 40;
        core::CellStore table(pt::kColumns, rows + 1);
        pt::SetUp(table);
        const auto pick = [&] { return 1 + static_cast<int>(random() % rows); };
        const auto fill = [&](int r) {
            table.SetCell(pt::kTemperatureColumn, r, kTemperatures[random() % kTemperatures.size()]);
            table.SetCell(pt::kYieldColumn, r, kStrengths[random() % kStrengths.size()]);
            table.SetCell(pt::kTensileColumn, r, kStrengths[random() % kStrengths.size()]);
        };
        for (int r = 1; r <= rows; ++r) fill(r);
        // An older file's marks: placed by their texts, knowing no sources.
        core::DataSource source;
        for (int i = 0; i < 3; ++i) source.interpolated.push_back(core::RowMark(table, pick()));
        core::PlaceMarks(table, source.interpolated);
        ASSERT_FALSE(core::MarkedRows(table, source.interpolated).empty());
        core::CheckedTable checked;
        checked.Rebuild(table, separator, source.interpolated);
        ExpectSameAsWholeRead(checked, table, separator, source.interpolated, "the first read");
        for (int step = 0; step < 3000 && !testing::Test::HasFailure(); ++step) {
            const int first = pick();
            int last = first;
            if (step % 13 == 0) {
                // A row written from two others, as the command writes it.
                const int a = pick();
                const int b = pick();
                if (a != first && b != first) {
                    core::MarkInterpolated(source, table, first, a, b);
                    checked.Update(table, 0, 0, source.interpolated);
                    ExpectSameAsWholeRead(checked, table, separator, source.interpolated,
                                          "a mark at step " + std::to_string(step));
                    continue;
                }
            }
            if (step % 7 == 0) {
                last = std::min(rows, first + static_cast<int>(random() % 4));
                for (int r = first; r <= last; ++r) fill(r);
            } else {
                const int col = pt::kTemperatureColumn + static_cast<int>(random() % 3);
                const auto& texts = col == pt::kTemperatureColumn ? kTemperatures : kStrengths;
                table.SetCell(col, first, texts[random() % texts.size()]);
            }
            checked.Update(table, first, last, source.interpolated);
            ExpectSameAsWholeRead(checked, table, separator, source.interpolated, "step " + std::to_string(step));
        }
    }
}

// The kgf hint comes and goes with the one row that rules it out.
TEST(CheckedTable, TableWideHintFollowsTheRowThatRulesItOut) {
    core::CellStore table(pt::kColumns, 4);
    pt::SetUp(table);
    const char16_t* rows[][3] = {{u"20", u"24", u"40"}, {u"100", u"23", u"38"}, {u"200", u"22", u"36"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 3; ++c) table.SetCell(pt::kTemperatureColumn + c, r, rows[r - 1][c]);
    core::CheckedTable checked;
    checked.Rebuild(table, u'.');
    ASSERT_EQ(checked.Warnings().size(), 1U);
    EXPECT_EQ(checked.Warnings()[0].kind, core::CheckKind::LooksLikeKgf);
    table.SetCell(pt::kTensileColumn, 2, u"380");
    checked.Update(table, 2, 2);
    for (const core::DataWarning& w : checked.Warnings()) EXPECT_NE(w.kind, core::CheckKind::LooksLikeKgf);
    table.SetCell(pt::kTensileColumn, 2, u"38");
    checked.Update(table, 2, 2);
    ASSERT_EQ(checked.Warnings().size(), 1U);
    EXPECT_EQ(checked.Warnings()[0].kind, core::CheckKind::LooksLikeKgf);
}

// A tensile column an earlier, wider file left out of sight enters no check:
// with four columns a yield of 300 over a hidden tensile 200 is no hint, and
// its text is no "not a number" either; the edits' path agrees.
TEST(CheckedTable, ColumnOutOfSightEntersNoCheck) {
    core::CellStore table(pt::kColumns, 3);
    pt::SetUp(table);
    const char16_t* rows[][3] = {{u"20", u"300", u"200"}, {u"100", u"290", u"x"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < 3; ++c) table.SetCell(pt::kTemperatureColumn + c, r, rows[r - 1][c]);
    core::CheckedTable checked;
    checked.Rebuild(table, u'.');
    ASSERT_FALSE(checked.Warnings().empty());  // the hidden column's texts would give hints
    table.SetColCount(pt::kTensileColumn);
    checked.Rebuild(table, u'.');
    for (const core::DataWarning& w : checked.Warnings()) {
        EXPECT_NE(w.kind, core::CheckKind::YieldAboveTensile);
        EXPECT_NE(w.column, pt::kTensileColumn);
    }
    ExpectSameAsWholeRead(checked, table, u'.', {}, "four columns");
    table.SetCell(pt::kYieldColumn, 1, u"310");
    checked.Update(table, 1, 1);
    for (const core::DataWarning& w : checked.Warnings()) EXPECT_NE(w.column, pt::kTensileColumn);
    ExpectSameAsWholeRead(checked, table, u'.', {}, "four columns, row 1 edited");
}

}  // namespace
