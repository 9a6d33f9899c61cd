/*
 * Holds a property file's data in plain members, with no window behind them: a CellStore for the
 * table, plus the control texts, design temperatures, data source, particulars and design code.
 * Each PropertyFileTarget method reads or replaces its member directly, so a reader can fill a
 * TableTarget and a writer can read one back. The table starts with core::property_table's columns
 * and initial rows and is then prepared by its SetUp.
 */
#pragma once
// A property-file target over a cell store and plain texts: a file's data
// without a window (the command line reads files into it).

#include <string>
#include <vector>

#include "core/CellStore.h"
#include "core/PropertyTable.h"
#include "files/PropertyFile.h"

namespace files {

// The five control texts by name.
struct ControlTexts {
    std::u16string yieldFactor;
    std::u16string tensileFactor;
    std::u16string firstRow;
    std::u16string secondRow;
    std::u16string resultRow;

    // One template serves both operator[] overloads. Self is deduced as ControlTexts or as const
    // ControlTexts, and auto& becomes the matching reference. ResultRow, and any value outside the
    // enum, yields resultRow, so every path returns a reference.
    template <typename Self>
    static auto& Of(Self& self, Control control) {
        switch (control) {
            case Control::YieldFactor: return self.yieldFactor;
            case Control::TensileFactor: return self.tensileFactor;
            case Control::FirstRow: return self.firstRow;
            case Control::SecondRow: return self.secondRow;
            case Control::ResultRow: break;
        }
        return self.resultRow;
    }
    const std::u16string& operator[](Control control) const { return Of(*this, control); }
    std::u16string& operator[](Control control) { return Of(*this, control); }
    // The defaulted comparison compares all five texts member by member.
    bool operator==(const ControlTexts&) const = default;
};

class TableTarget : public PropertyFileTarget {
public:
    TableTarget() : table(core::property_table::kColumns, core::property_table::kInitialRows) {
        core::property_table::SetUp(table);
    }

    // Text, Temperatures, Source and Signature return copies of their members, while Cell passes
    // on the store's reference.
    std::u16string Text(Control c) const override { return texts[c]; }
    void SetText(Control c, const std::u16string& text) override { texts[c] = text; }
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
    core::ReportSignature Signature() const override { return signature; }
    void SetSignature(core::ReportSignature from) override { signature = std::move(from); }
    std::optional<int> DesignCode() const override { return designCode; }
    void SetDesignCode(std::optional<int> code) override { designCode = code; }

    ControlTexts texts;
    core::CellStore table;
    std::vector<std::u16string> temperatures;
    core::DataSource source;
    core::ReportSignature signature;
    std::optional<int> designCode;  // the chosen code, nullopt: the factors say it
};

}  // namespace files
