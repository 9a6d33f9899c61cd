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
// raised. The checks only read: they never block a command or change a cell.

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
        std::vector<core::DataWarning> warnings;
        std::map<std::pair<int, int>, std::u16string> cells;  // hint texts by {col, row}
        std::vector<int> interpolatedRows;                    // ascending
    };

    // table: the property table, whose cells get the marks; source and
    // separator are read at each computation.
    DataChecker(TextGrid& table, std::function<const core::DataSource&()> source, std::function<char16_t()> separator,
                QObject* parent = nullptr);

    // The data source changed (a load, an edit, an interpolation, undo).
    void Invalidate();
    const Result& Current();

signals:
    void Changed();

private:
    void Recompute();

    TextGrid& table_;
    std::function<const core::DataSource&()> source_;
    std::function<char16_t()> separator_;
    Result result_;
    bool dirty_ = true;
    bool scheduled_ = false;
};

}  // namespace ui
