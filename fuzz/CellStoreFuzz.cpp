// The cell store driven by random operations beside a plain reference model
// (a map of cells with the copy loops written out); both must agree.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    core::CellStore store(5, 4);
    Model model;
    g_rows.clear();
    for (int r = 0; r < kRows + 4; ++r) g_rows.insert(r);

    while (in.More()) {
        switch (in.Small(9)) {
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
        }
        FUZZ_CHECK(store.ColCount() == model.colCount && store.RowCount() == model.rowCount);
        FUZZ_CHECK(store.FixedCols() == model.fixedCols && store.FixedRows() == model.fixedRows);
        // A couple of reads between operations; reading must not change what later moves do.
        Check(store, model, in.Small(kCols + 1), Row(in));
    }
    for (int r : g_rows)
        for (int c = 0; c <= kCols; ++c) Check(store, model, c, r);
    return 0;
}
