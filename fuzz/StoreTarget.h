#pragma once
// A property-file target over the real cell store and five plain texts: the
// window's data without the window.

#include <array>
#include <string>

#include "core/CellStore.h"
#include "files/PropertyFile.h"

namespace fuzz {

class StoreTarget : public files::PropertyFileTarget {
public:
    StoreTarget() : table(5, 4) {
        texts = {u"1.5", u"2.6", u"1", u"3", u"2"};
        table.SetRowNumbers(1, 4);
    }

    std::u16string Text(files::Control c) const override { return texts[static_cast<std::size_t>(c)]; }
    void SetText(files::Control c, const std::u16string& text) override { texts[static_cast<std::size_t>(c)] = text; }
    int ColCount() const override { return table.ColCount(); }
    int RowCount() const override { return table.RowCount(); }
    void SetColCount(int count) override { table.SetColCount(count); }
    void SetRowCount(int count) override { table.SetRowCount(count); }
    const std::u16string& Cell(int col, int row) const override { return table.Cell(col, row); }
    void SetCell(int col, int row, std::u16string text) override { table.SetCell(col, row, std::move(text)); }
    void ClearColumn(int col, int fromRow, int toRow) override { table.ClearColumn(col, fromRow, toRow); }

    std::array<std::u16string, 5> texts;
    core::CellStore table;
};

}  // namespace fuzz
