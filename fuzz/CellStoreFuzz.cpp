// The cell store driven by random operations beside a plain reference model
// (a map of cells with the copy loops written out); both must agree. A
// journal keeps every change the store tells it, one step per operation:
// undoing steps must give back the model as it was before each, redoing them
// the model after, rewrites (a load's path) included.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CellStore.h"
#include "core/Errors.h"
#include "fuzz/FuzzCheck.h"

namespace {

class Model {
public:
    int colCount = 5, rowCount = 4, fixedCols = 1, fixedRows = 1;
    std::map<std::pair<int, int>, std::u16string> cells;  // (row, col)

    std::u16string Get(int c, int r) const {
        const auto it = cells.find({r, c});
        return it == cells.end() ? std::u16string() : it->second;
    }
    void Set(int c, int r, const std::u16string& t) {
        if (t.empty())
            cells.erase({r, c});
        else
            cells[{r, c}] = t;
    }
    void SetColCount(int n) {
        n = n < 1 ? 1 : n;
        if (n <= fixedCols) fixedCols = n - 1;
        colCount = n;
    }
    void SetRowCount(int n) {
        n = n < 1 ? 1 : n;
        if (n <= fixedRows) fixedRows = n - 1;
        rowCount = n;
    }
    void CopyRow(int dst, int src) {
        if (dst == src) return;
        for (int c = 0; c < colCount; ++c) Set(c, dst, Get(c, src));
    }
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return pos_ < size_; }
    unsigned Byte() { return pos_ < size_ ? data_[pos_++] : 0u; }
    int Small(int n) { return static_cast<int>(Byte() % static_cast<unsigned>(n)); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Every change told, in order.
class KeepingJournal final : public core::CellStore::Journal {
public:
    void Record(std::unique_ptr<core::StoreChange> change) override { changes.push_back(std::move(change)); }
    std::vector<std::unique_ptr<core::StoreChange>> changes;
};

// One operation as the journal saw it: its changes, and the model before and
// after (the counts are not journaled: undo restores them as the window does).
struct Step {
    std::vector<std::unique_ptr<core::StoreChange>> changes;
    Model before;
    Model after;
};

constexpr int kCols = 8;
constexpr int kRows = 40;
constexpr int kFarRow = 2147483647;

// Rows looked at: the near ones and the far ones that operations touched.
std::set<int> g_rows;

int Row(Input& in) {
    const unsigned b = in.Byte();
    if (b >= 250) {
        const int far = kFarRow - static_cast<int>(b - 250);
        g_rows.insert(far);
        return far;
    }
    return static_cast<int>(b % kRows);
}

std::u16string Text(Input& in) {
    const unsigned b = in.Byte();
    if (b < 40) return std::u16string();
    std::u16string t(1 + b % 3, static_cast<char16_t>(u'a' + b % 26));
    if (b % 7 == 0) t += u" a text long enough to need its own allocation";
    return t;
}

std::u16string Decimal(int r) {
    std::u16string s;
    for (char ch : std::to_string(r)) s.push_back(static_cast<char16_t>(ch));
    return s;
}

void Check(const core::CellStore& store, const Model& model, int c, int r) {
    FUZZ_CHECK(store.Cell(c, r) == model.Get(c, r));
}

void CheckAll(const core::CellStore& store, const Model& model) {
    FUZZ_CHECK(store.ColCount() == model.colCount && store.RowCount() == model.rowCount);
    FUZZ_CHECK(store.FixedCols() == model.fixedCols && store.FixedRows() == model.fixedRows);
    for (int r : g_rows)
        for (int c = 0; c <= kCols; ++c) Check(store, model, c, r);
}

void RestoreCounts(core::CellStore& store, const Model& model) {
    store.RestoreCounts(model.colCount, model.rowCount, model.fixedCols, model.fixedRows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    core::CellStore store(5, 4);
    Model model;
    KeepingJournal journal;
    store.SetJournal(&journal);
    std::vector<Step> done;
    std::vector<Step> undone;
    g_rows.clear();
    for (int r = 0; r < kRows + 4; ++r) g_rows.insert(r);

    while (in.More()) {
        const Model before = model;
        const int operation = in.Small(12);
        switch (operation) {
            case 0: {
                const int c = in.Small(kCols), r = Row(in);
                const std::u16string t = Text(in);
                store.SetCell(c, r, t);
                model.Set(c, r, t);
                break;
            }
            case 1: {
                const int n = in.Small(kCols + 2) - 1;  // -1 .. 8: the low counts too
                store.SetColCount(n);
                model.SetColCount(n);
                break;
            }
            case 2: {
                const int n = in.Small(kRows) - 1;
                store.SetRowCount(n);
                model.SetRowCount(n);
                break;
            }
            case 3: {
                const int dst = Row(in), src = Row(in);
                store.CopyRow(dst, src);
                model.CopyRow(dst, src);
                break;
            }
            case 4: {  // the add command's move: rows first .. last - 1 down one place
                const int first = in.Small(kRows), last = in.Small(kRows + 2) - 1;
                store.ShiftRowsDown(first, last);
                for (int k = last; k > first; --k) model.CopyRow(k, k - 1);
                break;
            }
            case 5: {  // the delete command's move
                const int first = in.Small(kRows), last = in.Small(kRows + 2) - 1;
                store.ShiftRowsUp(first, last);
                for (int i = first; i < last; ++i) model.CopyRow(i, i + 1);
                break;
            }
            case 6: {
                const int c = in.Small(kCols), from = in.Small(kRows), to = in.Small(kRows + 4);
                store.ClearColumn(c, from, to);
                for (int r = from; r < to; ++r) model.Set(c, r, u"");
                break;
            }
            case 7: {
                const int from = in.Small(kRows), to = in.Small(kRows + 4);
                store.SetRowNumbers(from, to);
                for (int r = from; r < to; ++r) model.Set(0, r, Decimal(r));
                break;
            }
            case 8: {  // a negative index fails and stores nothing
                const int negative = -1 - in.Small(3);
                bool failed = false;
                try {
                    if (in.Byte() & 1)
                        store.SetCell(in.Small(kCols), negative, u"x");
                    else
                        store.SetCell(negative, in.Small(kRows), u"x");
                } catch (const core::EListError&) {
                    failed = true;
                }
                FUZZ_CHECK(failed);
                break;
            }
            case 9: {  // a load's rewrite of rows 1 .. RowCount - 1, stopping anywhere
                store.BeginRewrite();
                const int writes = in.Small(3 * kCols);
                for (int i = 0; i < writes; ++i) {
                    const int c = in.Small(kCols), r = in.Small(kRows);
                    const std::u16string t = Text(in);
                    store.SetCell(c, r, t);
                    model.Set(c, r, t);
                }
                if (in.Byte() & 1) {  // the rest of a column reads empty (a file that ends early)
                    const int c = in.Small(kCols), from = in.Small(kRows);
                    store.ClearColumn(c, from, model.rowCount);
                    for (int r = from; r < model.rowCount; ++r) model.Set(c, r, u"");
                }
                store.EndRewrite();
                break;
            }
            case 10: {  // undo the last step
                if (done.empty()) break;
                Step step = std::move(done.back());
                done.pop_back();
                store.SetJournal(nullptr);
                for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) (*it)->Undo(store);
                RestoreCounts(store, step.before);
                store.SetJournal(&journal);
                model = step.before;
                CheckAll(store, model);
                undone.push_back(std::move(step));
                break;
            }
            case 11: {  // redo the last step undone
                if (undone.empty()) break;
                Step step = std::move(undone.back());
                undone.pop_back();
                store.SetJournal(nullptr);
                RestoreCounts(store, step.after);
                for (const auto& change : step.changes) change->Redo(store);
                store.SetJournal(&journal);
                model = step.after;
                CheckAll(store, model);
                done.push_back(std::move(step));
                break;
            }
        }
        // Undo and redo are told nothing; any other operation is a step of
        // its own and drops what was undone, as an editor does.
        if (operation < 10) {
            if (operation == 8) FUZZ_CHECK(journal.changes.empty());
            undone.clear();
            done.push_back(Step{std::move(journal.changes), before, model});
            journal.changes.clear();
        } else {
            FUZZ_CHECK(journal.changes.empty());
        }
        FUZZ_CHECK(store.ColCount() == model.colCount && store.RowCount() == model.rowCount);
        FUZZ_CHECK(store.FixedCols() == model.fixedCols && store.FixedRows() == model.fixedRows);
        // A couple of reads between operations; reading must not change what later moves do.
        Check(store, model, in.Small(kCols + 1), Row(in));
    }
    CheckAll(store, model);
    // Every step undone in turn gives back each earlier table, down to the first.
    store.SetJournal(nullptr);
    while (!done.empty()) {
        for (auto it = done.back().changes.rbegin(); it != done.back().changes.rend(); ++it) (*it)->Undo(store);
        RestoreCounts(store, done.back().before);
        CheckAll(store, done.back().before);
        done.pop_back();
    }
    return 0;
}
