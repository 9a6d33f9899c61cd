#pragma once
// The checks on the property table where the data is: the hints of
// core::CheckData and the rows "Интерполировать" wrote, as marks on the
// property table's cells (a red corner for a hint, a blue one for an
// interpolated value, the text in the tooltip), listed under the third tab's
// grid and printed in the report.
//
// Data flow: every change of the property table's model or of the data
// source marks the result stale; it is computed again once per turn of the
// event loop, or at once when Current() is asked for it, and Changed() is
// raised. Cells changed in place (the model's dataChanged over a few rows)
// are checked again alone (core::CheckedTable); any other change of the
// model, of the separator or of many rows reads the table whole. The checks
// only read: they never block a command or change a cell.

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CheckedTable.h"
#include "core/DataChecks.h"
#include "core/DataSource.h"
#include "core/PropertyCurve.h"
#include "core/TableNumbers.h"

namespace ui {

class TextGrid;

class DataChecker : public QObject {
    Q_OBJECT
public:
    struct Result {
        // The table read once for all that follows from it: its numbers and
        // the curve over them (shared with the third tab, which reads no
        // cell again).
        std::shared_ptr<const core::TableNumbers> numbers;
        std::shared_ptr<const core::PropertyCurve> curve;
        // The checked table's own hints (shared, not copied).
        std::shared_ptr<const std::vector<core::DataWarning>> warnings =
            std::make_shared<const std::vector<core::DataWarning>>();
        std::map<std::pair<int, int>, std::u16string> cells;  // hint texts by {col, row}
        std::vector<int> interpolatedRows;                    // ascending
        // core::CheckedTable's Version, LastRebuilt and LastTouched: who drew
        // from the curve at version - 1 follows an edit alone.
        std::uint64_t version = 0;
        bool rebuilt = true;
        std::vector<double> touched;
    };

    // table: the property table, whose cells get the marks; source and
    // separator are read at each computation.
    DataChecker(TextGrid& table, std::function<const core::DataSource&()> source, std::function<char16_t()> separator,
                QObject* parent = nullptr);

    // The data source changed (a load, an edit, an interpolation, undo).
    void Invalidate();
    // Data rows first .. last changed in place.
    void InvalidateRows(int first, int last);
    const Result& Current();

signals:
    void Changed();

private:
    void Schedule();
    void Recompute();

    TextGrid& table_;
    std::function<const core::DataSource&()> source_;
    std::function<char16_t()> separator_;
    Result result_;
    std::shared_ptr<core::CheckedTable> checked_ = std::make_shared<core::CheckedTable>();
    bool whole_ = true;     // the next computation reads the whole table
    int firstChanged_ = 0;  // else these rows changed (0: none)
    int lastChanged_ = 0;
    char16_t checkedSeparator_ = u'\0';  // the separator of the hints' texts
    bool dirty_ = true;
    bool scheduled_ = false;
};

}  // namespace ui
