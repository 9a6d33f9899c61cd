#include "core/DataSource.h"

#include <algorithm>
#include <set>

#include "core/PropertyTable.h"

namespace core {

namespace pt = property_table;

InterpolatedRow RowMark(const CellStore& table, int row) {
    return {table.InTable(pt::kTemperatureColumn, row), table.InTable(pt::kYieldColumn, row),
            table.InTable(pt::kTensileColumn, row)};
}

void MarkInterpolated(DataSource& source, const CellStore& table, int row) {
    InterpolatedRow mark = RowMark(table, row);
    if (std::find(source.interpolated.begin(), source.interpolated.end(), mark) == source.interpolated.end())
        source.interpolated.push_back(std::move(mark));
}

std::vector<int> InterpolatedRowsOf(const CellStore& table, const std::vector<InterpolatedRow>& marks) {
    std::vector<int> rows;
    if (marks.empty()) return rows;
    const std::set<InterpolatedRow> set(marks.begin(), marks.end());
    std::set<std::u16string> yields;
    for (const InterpolatedRow& mark : marks) yields.insert(mark.yield);
    for (int r = 1; r < table.RowCount(); ++r) {
        // The yield text first, looked up in place: most rows end there.
        if (!yields.count(table.InTable(pt::kYieldColumn, r))) continue;
        if (set.count(RowMark(table, r))) rows.push_back(r);
    }
    return rows;
}

std::vector<InterpolatedRow> MarksInUse(const CellStore& table, const std::vector<InterpolatedRow>& marks) {
    std::set<InterpolatedRow> used;
    for (const int r : InterpolatedRowsOf(table, marks)) used.insert(RowMark(table, r));
    std::vector<InterpolatedRow> out;
    for (const InterpolatedRow& mark : marks)
        if (used.count(mark)) out.push_back(mark);
    return out;
}

std::u16string DataSourceLine(const DataSource& source) {
    std::u16string line;
    for (const std::u16string* text : {&source.document, &source.clause, &source.product, &source.note}) {
        if (text->empty()) continue;
        if (!line.empty()) line += u"; ";
        std::u16string flat = *text;
        std::replace(flat.begin(), flat.end(), u'\n', u' ');
        std::replace(flat.begin(), flat.end(), u'\r', u' ');
        line += flat;
    }
    return line;
}

}  // namespace core
