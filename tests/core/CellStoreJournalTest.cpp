#include "core/CellStoreJournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/CellStore.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core::CellStore;
using core_test::FilledTable;
using core_test::PrintTo;
using core_test::Snapshot;

}  // namespace

namespace {

// Keeps every change told, joining those that can be one.
class KeepingJournal final : public CellStore::Journal {
public:
    void Record(std::unique_ptr<core::StoreChange> change) override {
        if (!changes.empty() && changes.back()->Absorb(*change)) return;
        changes.push_back(std::move(change));
    }
    std::vector<std::unique_ptr<core::StoreChange>> changes;
};

// Every text of the table and of the cells around it (hidden rows and
// columns), then the row tags as "row:tag".
std::vector<std::u16string> Around(const CellStore& store) {
    std::vector<std::u16string> texts = Snapshot(store, store.ColCount() + 2, store.RowCount() + 3);
    for (const auto& [row, tag] : store.RowTags())
        texts.push_back(core::IntToStr(row) + u":" + core::IntToStr(static_cast<std::int32_t>(tag)));
    return texts;
}

}  // namespace

// Random changes of every kind, on the fast row moves (all texts inside the
// columns) and on the copying ones (a text beyond them): undoing them one by
// one in reverse gives back each earlier table exactly, and redoing them
// gives each later one.
TEST(CellStore, JournalUndoesAndRedoesEveryChange) {
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "a text beyond the columns" : "texts inside the columns");
        CellStore store = FilledTable();
        store.SetRowCount(9);
        store.SetRowNumbers(1, 9);
        store.SetCell(0, 5, u"x5");
        if (wide) store.SetCell(6, 2, u"wide");
        KeepingJournal journal;
        store.SetJournal(&journal);
        std::mt19937 random(7);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        std::vector<std::vector<std::u16string>> states{Around(store)};
        std::vector<std::size_t> marks{0};
        for (int step = 0; step < 60; ++step) {
            const int kind = pick(0, 8);
            const int row = pick(0, 9);
            const int other = pick(0, 9);
            const std::u16string text = pick(0, 3) == 0 ? std::u16string() : core::IntToStr(pick(0, 12));
            switch (kind) {
                case 0: store.SetCell(pick(0, 5), row, text); break;
                case 1: store.SetCell(0, row, core::IntToStr(row)); break;
                case 2: store.CopyRow(row, other); break;
                case 3: store.ShiftRowsDown(std::min(row, other), std::max(row, other)); break;
                case 4: store.ShiftRowsUp(std::min(row, other), std::max(row, other)); break;
                case 5: store.SetRowNumbers(std::min(row, other), std::max(row, other)); break;
                case 6: store.ClearColumn(pick(0, 5), std::min(row, other), std::max(row, other)); break;
                case 7: {
                    // A rewrite that stops part way: the rest reads as before.
                    store.BeginRewrite();
                    for (int c = 0; c < store.ColCount() && c <= row / 2; ++c)
                        for (int r = 1; r < store.RowCount() && (c < row / 2 || r <= other); ++r)
                            store.SetCell(c, r, core::IntToStr(100 * c + r + step));
                    if (pick(0, 1) == 1) store.ClearColumn(row / 2, 1 + other / 2, store.RowCount());
                    store.EndRewrite();
                    break;
                }
                case 8: store.TagRow(row); break;
            }
            states.push_back(Around(store));
            marks.push_back(journal.changes.size());
        }
        store.SetJournal(nullptr);
        for (std::size_t i = states.size() - 1; i > 0; --i) {
            for (std::size_t c = marks[i]; c > marks[i - 1]; --c) journal.changes[c - 1]->Undo(store);
            ASSERT_EQ(Around(store), states[i - 1]) << "undo back to step " << i - 1;
        }
        for (std::size_t i = 1; i < states.size(); ++i) {
            for (std::size_t c = marks[i - 1]; c < marks[i]; ++c) journal.changes[c]->Redo(store);
            ASSERT_EQ(Around(store), states[i]) << "redo of step " << i;
        }
    }
}

// A delete on a million rows numbered as a load writes them: undoing its row
// move and renumbering is quick and gives back every number and text.
TEST(CellStore, JournalUndoesAMillionRowDelete) {
    constexpr int kRows = 1'000'001;
    CellStore store(5, kRows);
    for (int r = 1; r < kRows; ++r) store.SetCell(0, r, core::IntToStr(r));  // as a load writes them
    for (int r = 1; r < kRows; ++r) store.SetCell(2, r, u"20");
    KeepingJournal journal;
    store.SetJournal(&journal);
    store.ShiftRowsUp(3, kRows - 1);
    store.SetRowNumbers(1, kRows);
    ASSERT_EQ(journal.changes.size(), 2U);
    EXPECT_EQ(store.Cell(0, kRows - 2), core::IntToStr(kRows - 2));
    // (The time this takes is a goal of bench_window's undo run.)
    journal.changes[1]->Undo(store);
    journal.changes[0]->Undo(store);
    EXPECT_EQ(store.Cell(0, 3), u"3");
    EXPECT_EQ(store.Cell(0, kRows - 1), core::IntToStr(kRows - 1));
    EXPECT_EQ(store.Cell(2, 3), u"20");
}

// A rewrite hands the old rows over by handle: undoing it gives back the very
// rows, and the texts of rows it did not reach stay.
TEST(CellStore, RewriteKeepsTheOldRowsByHandle) {
    CellStore store = FilledTable();
    const std::u16string* before = &store.Cell(3, 2);
    KeepingJournal journal;
    store.SetJournal(&journal);
    store.BeginRewrite();
    store.SetCell(3, 2, u"new");
    store.SetCell(3, 1, u"one");
    store.EndRewrite();
    EXPECT_EQ(store.Cell(3, 2), u"new");
    EXPECT_EQ(store.Cell(4, 2), u"c4r2");  // not written: as before
    EXPECT_EQ(store.Cell(2, 3), u"c2r3");
    ASSERT_EQ(journal.changes.size(), 1U);
    journal.changes[0]->Undo(store);
    EXPECT_EQ(&store.Cell(3, 2), before);
    EXPECT_EQ(store.Cell(3, 1), u"c3r1");
    journal.changes[0]->Redo(store);
    EXPECT_EQ(store.Cell(3, 1), u"one");
}

// ---- One change of each kind -------------------------------------------------------

namespace {

struct ChangeCase {
    const char* name;
    bool wide;  // a text beyond the columns: row moves copy instead of moving handles
    void (*change)(CellStore&);
    std::size_t told;  // changes the journal is told of
};

void PartRewrite(CellStore& store) {
    store.BeginRewrite();
    store.SetCell(3, 1, u"new");
    store.SetCell(0, 2, u"x");
    store.ClearColumn(4, 2, store.RowCount());
    store.EndRewrite();
}

// clang-format off
const ChangeCase kChangeCases[] = {
    {"CellWrite",              false, [](CellStore& s) { s.SetCell(2, 3, u"written"); }, 1},
    {"CellCleared",            false, [](CellStore& s) { s.SetCell(2, 3, u""); }, 1},
    {"OwnNumberWritten",       false, [](CellStore& s) { s.SetCell(0, 4, u"4"); }, 1},
    {"NumberOverwritten",      false, [](CellStore& s) { s.SetCell(0, 2, u"x"); }, 1},
    {"FarCellWritten",         false, [](CellStore& s) { s.SetCell(1, 2147483647, u"far"); }, 1},
    {"RowCopy",                false, [](CellStore& s) { s.CopyRow(1, 3); }, 1},
    {"ShiftDownByHandle",      false, [](CellStore& s) { s.ShiftRowsDown(1, 7); }, 1},
    {"ShiftUpByHandle",        false, [](CellStore& s) { s.ShiftRowsUp(2, 7); }, 1},
    {"ShiftDownByCopies",      true,  [](CellStore& s) { s.ShiftRowsDown(1, 7); }, 1},
    {"ShiftUpByCopies",        true,  [](CellStore& s) { s.ShiftRowsUp(2, 7); }, 1},
    {"Renumber",               false, [](CellStore& s) { s.SetRowNumbers(0, 8); }, 1},
    {"ClearRowNumbers",        false, [](CellStore& s) { s.ClearColumn(0, 2, 6); }, 1},
    {"ClearDataColumn",        false, [](CellStore& s) { s.ClearColumn(3, 0, 8); }, 1},
    {"RewriteInPart",          false, PartRewrite, 2},
    {"RewriteWithAWideText",   true,  PartRewrite, 2},
};
// clang-format on

class JournalChangeTest : public ::testing::TestWithParam<ChangeCase> {};

// A table numbered by ranges, with a text in column 0 that is no number and
// rows beyond the first four that have never been written.
CellStore NumberedTable(bool wide) {
    CellStore store = FilledTable();
    store.SetRowCount(8);
    store.SetRowNumbers(1, 8);
    store.SetCell(0, 4, u"x4");
    store.SetCell(2, 6, u"six");
    if (wide) store.SetCell(6, 2, u"wide");
    return store;
}

// Each change is told once, however many writes it makes inside (a rewrite
// and a clear of the rows it does not hold are two); undone in reverse they
// give back the table before, redone the table after, also twice over.
TEST_P(JournalChangeTest, UndoAndRedoGiveBackBothTables) {
    const ChangeCase& c = GetParam();
    CellStore store = NumberedTable(c.wide);
    const auto around = [&] { return Snapshot(store, store.ColCount() + 3, store.RowCount() + 2); };
    const std::vector<std::u16string> before = around();
    KeepingJournal journal;
    store.SetJournal(&journal);
    c.change(store);
    store.SetJournal(nullptr);
    const std::vector<std::u16string> after = around();
    const std::u16string farAfter = store.Cell(1, 2147483647);
    ASSERT_EQ(journal.changes.size(), c.told);
    for (const auto& change : journal.changes) EXPECT_FALSE(change->Empty());
    for (int round = 0; round < 2; ++round) {
        for (auto it = journal.changes.rbegin(); it != journal.changes.rend(); ++it) (*it)->Undo(store);
        EXPECT_EQ(around(), before) << "undo, round " << round;
        EXPECT_EQ(store.Cell(1, 2147483647), u"");
        for (const auto& change : journal.changes) change->Redo(store);
        EXPECT_EQ(around(), after) << "redo, round " << round;
        EXPECT_EQ(store.Cell(1, 2147483647), farAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalChangeTest, ::testing::ValuesIn(kChangeCases), core_test::CaseName());

}  // namespace

// Writes to one cell join into one change, which undoes to the text before
// the first; a write to another cell stays apart; a write of the cell's own
// text undoes nothing.
TEST(CellStore, JournalJoinsWritesToOneCell) {
    CellStore store = FilledTable();
    KeepingJournal journal;
    store.SetJournal(&journal);
    store.SetCell(2, 1, u"1");
    store.SetCell(2, 1, u"12");
    store.SetCell(2, 1, u"123");
    ASSERT_EQ(journal.changes.size(), 1U);
    store.SetCell(3, 1, u"other");
    ASSERT_EQ(journal.changes.size(), 2U);
    store.SetCell(4, 1, u"c4r1");
    ASSERT_EQ(journal.changes.size(), 3U);
    EXPECT_TRUE(journal.changes[2]->Empty());
    EXPECT_FALSE(journal.changes[0]->Empty());
    store.SetJournal(nullptr);
    journal.changes[1]->Undo(store);
    journal.changes[0]->Undo(store);
    EXPECT_EQ(store.Cell(2, 1), u"c2r1");
    EXPECT_EQ(store.Cell(3, 1), u"c3r1");
    journal.changes[0]->Redo(store);
    EXPECT_EQ(store.Cell(2, 1), u"123");
}

// A write that fails on a negative index tells the journal nothing, and a
// store without a journal tells nobody (no change is kept for it).
TEST(CellStore, JournalIsNotToldOfFailedWrites) {
    CellStore store = FilledTable();
    KeepingJournal journal;
    store.SetJournal(&journal);
    EXPECT_THROW(store.SetCell(1, -1, u"x"), core::EListError);
    EXPECT_THROW(store.SetCell(-1, 1, u"x"), core::EListError);
    EXPECT_THROW(store.CopyRow(-1, 1), core::EListError);
    EXPECT_TRUE(journal.changes.empty());
    store.SetJournal(nullptr);
    store.SetCell(1, 1, u"y");
    EXPECT_TRUE(journal.changes.empty());
}

// What a change keeps grows with the texts it destroys, so that the history
// can hold memory within its bounds.
TEST(CellStore, JournalChangesCountTheTextsTheyKeep) {
    const std::u16string longText(1000, u'a');
    const auto bytesOf = [&](const std::u16string& text) {
        CellStore store = FilledTable();
        store.SetCell(2, 1, text);
        KeepingJournal journal;
        store.SetJournal(&journal);
        store.ShiftRowsUp(1, 3);
        return journal.changes.at(0)->Bytes();
    };
    EXPECT_GE(bytesOf(longText), bytesOf(u"short") + longText.size() * sizeof(char16_t));
}
