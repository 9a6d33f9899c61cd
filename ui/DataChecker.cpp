/*
 * Watches the property table's model and keeps one check result up to date. Changes in place
 * within a row range mark only those rows as changed, while any reset, insert or removal marks the
 * whole table. Either way, a single zero-delay timer recomputes once per turn of the event loop.
 * Current() computes at once when the result is stale. Recompute either rebuilds
 * core::CheckedTable or updates only the changed rows. It then republishes the numbers, curve and
 * hints as views into that table, repaints the grid and emits Changed.
 */
#include "ui/DataChecker.h"

#include <QTimer>

#include <algorithm>

#include "bridge/QtText.h"
#include "core/PropertyTable.h"
#include "ui/Messages.h"
#include "ui/TextGrid.h"

namespace ui {

namespace {

namespace pt = core::property_table;

const QColor kHintColour(200, 30, 30);
const QColor kInterpolatedColour(40, 90, 200);

}  // namespace

// The source and separator are functions, not values, so each computation reads what the window
// holds at that moment.
DataChecker::DataChecker(TextGrid& table, std::function<const core::DataSource&()> source,
                         std::function<char16_t()> separator, QObject* parent)
    : QObject(parent), table_(table), source_(std::move(source)), separator_(std::move(separator)) {
    const auto invalidate = [this] { Invalidate(); };
    const CellModel* model = table_.Model();
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this, model](const QModelIndex& from, const QModelIndex& to) {
                // The model's indexes are turned into the grid's row numbers, which are the
                // numbers CheckedTable::Update takes.
                InvalidateRows(model->GridRow(from), model->GridRow(to));
            });
    connect(model, &QAbstractItemModel::modelReset, this, invalidate);
    connect(model, &QAbstractItemModel::rowsInserted, this, invalidate);
    connect(model, &QAbstractItemModel::rowsRemoved, this, invalidate);
    connect(model, &QAbstractItemModel::columnsInserted, this, invalidate);
    connect(model, &QAbstractItemModel::columnsRemoved, this, invalidate);
    // The grid calls this while painting each cell. Both the hint and the interpolation mark can
    // fall on one cell: their texts are joined by a line break, and the hint's colour wins.
    table_.MarkOf = [this](int col, int row) -> TextGrid::CellMark {
        const Result& result = result_;  // as last computed: painting computes nothing
        TextGrid::CellMark mark;
        const auto hint = result.cells.find({col, row});
        if (hint != result.cells.end()) {
            mark.note = ToQString(hint->second);
            mark.colour = kHintColour;
        }
        // The binary search relies on interpolatedRows being ascending.
        if (pt::IsInterpolated(col) &&
            std::binary_search(result.interpolatedRows.begin(), result.interpolatedRows.end(), row)) {
            if (!mark.note.isEmpty()) mark.note += QLatin1Char('\n');
            mark.note += QStringLiteral("Значение получено командой «Интерполировать»");
            if (!mark.colour.isValid()) mark.colour = kInterpolatedColour;
        }
        return mark;
    };
}

void DataChecker::Invalidate() {
    whole_ = true;
    Schedule();
}

// Ranges merge into one covering span. For example, (5,7) and then (3,4) give 3..7. While whole_
// is set, no range is kept, since the whole table is read anyway.
void DataChecker::InvalidateRows(int first, int last) {
    if (!whole_) {
        firstChanged_ = firstChanged_ == 0 ? first : std::min(firstChanged_, first);
        lastChanged_ = std::max(lastChanged_, last);
    }
    Schedule();
}

// dirty_ always marks the result stale, but only one timer is pending at a time. Many changes in
// one turn therefore cost one computation. If Current() runs first, the timer finds dirty_ cleared
// and does nothing.
void DataChecker::Schedule() {
    dirty_ = true;
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        RunGuarded([this] {
            if (dirty_) Recompute();
        });
    });
}

const DataChecker::Result& DataChecker::Current() {
    if (dirty_) Recompute();
    return result_;
}

void DataChecker::Recompute() {
    dirty_ = false;
    const core::CellStore& table = table_.Store();
    const char16_t separator = separator_();
    const std::vector<core::InterpolatedRow>& marks = source_().interpolated;
    // Only an update in place is allowed when the separator, the row count and the span are all
    // unchanged. The row count is compared with the table's rows minus one.
    const bool whole = whole_ || separator != checkedSeparator_ ||
                       checked_->Numbers().rows.size() != static_cast<std::size_t>(std::max(0, table.RowCount() - 1)) ||
                       lastChanged_ - firstChanged_ >= core::CheckedTable::kMostRowsUpdated;
    if (whole) {
        checked_->Rebuild(table, separator, marks);
    } else {
        checked_->Update(table, firstChanged_, lastChanged_, marks);
    }
    // The range is reset to 0..0, the "none" state InvalidateRows starts from.
    whole_ = false;
    firstChanged_ = lastChanged_ = 0;
    checkedSeparator_ = separator;
    // The numbers and the curve are the checked table's own, updated in place.
    result_.numbers = std::shared_ptr<const core::TableNumbers>(checked_, &checked_->Numbers());
    result_.curve = std::shared_ptr<const core::PropertyCurve>(checked_, &checked_->Curve());
    result_.warnings = std::shared_ptr<const std::vector<core::DataWarning>>(checked_, &checked_->Warnings());
    result_.cells = core::WarningsByCell(checked_->Warnings());
    result_.interpolatedRows = checked_->MarkedRowNumbers();
    result_.version = checked_->Version();
    result_.rebuilt = checked_->LastRebuilt();
    result_.touched = checked_->LastTouched();
    table_.viewport()->update();
    emit Changed();
}

}  // namespace ui
