#pragma once
// A property-file target over a cell store and plain texts: a file's data
// without a window (the command line reads files into it).

#include <array>
#include <string>
#include <vector>

#include "core/CellStore.h"
#include "core/PropertyTable.h"
#include "files/PropertyFile.h"

namespace files {

class TableTarget : public PropertyFileTarget {
public:
    TableTarget() : table(core::property_table::kColumns, core::property_table::kInitialRows) {
        core::property_table::SetUp(table);
    }

    std::u16string Text(Control c) const override { return texts[static_cast<std::size_t>(c)]; }
    void SetText(Control c, const std::u16string& text) override { texts[static_cast<std::size_t>(c)] = text; }
    int ColCount() const override { return table.ColCount(); }
    int RowCount() const override { return table.RowCount(); }
    void SetColCount(int count) override { table.SetColCount(count); }
    void SetRowCount(int count) override { table.SetRowCount(count); }
    const std::u16string& Cell(int col, int row) const override { return table.Cell(col, row); }
    void SetCell(int col, int row, std::u16string text) override { table.SetCell(col, row, std::move(text)); }
    void ClearColumn(int col, int fromRow, int toRow) override { table.ClearColumn(col, fromRow, toRow); }
    std::vector<std::u16string> Temperatures() const override { return temperatures; }
    void SetTemperatures(std::vector<std::u16string> list) override { temperatures = std::move(list); }
    core::DataSource Source() const override { return source; }
    void SetSource(core::DataSource from) override { source = std::move(from); }

    std::array<std::u16string, 5> texts;
    core::CellStore table;
    std::vector<std::u16string> temperatures;
    core::DataSource source;
};

}  // namespace files
