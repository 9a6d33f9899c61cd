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

DataChecker::DataChecker(TextGrid& table, std::function<const core::DataSource&()> source,
                         std::function<char16_t()> separator, QObject* parent)
    : QObject(parent), table_(table), source_(std::move(source)), separator_(std::move(separator)) {
    const auto invalidate = [this] { Invalidate(); };
    const QAbstractItemModel* model = table_.Model();
    connect(model, &QAbstractItemModel::dataChanged, this, invalidate);
    connect(model, &QAbstractItemModel::modelReset, this, invalidate);
    connect(model, &QAbstractItemModel::rowsInserted, this, invalidate);
    connect(model, &QAbstractItemModel::rowsRemoved, this, invalidate);
    connect(model, &QAbstractItemModel::columnsInserted, this, invalidate);
    connect(model, &QAbstractItemModel::columnsRemoved, this, invalidate);
    table_.MarkOf = [this](int col, int row) -> TextGrid::CellMark {
        const Result& result = result_;  // as last computed: painting computes nothing
        TextGrid::CellMark mark;
        const auto hint = result.cells.find({col, row});
        if (hint != result.cells.end()) {
            mark.note = ToQString(hint->second);
            mark.colour = kHintColour;
        }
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
    auto numbers = std::make_shared<const core::TableNumbers>(core::ReadTableNumbers(table));
    auto curve = std::make_shared<const core::PropertyCurve>(table, *numbers);
    const std::vector<core::MarkedRow> marked = core::MarkedRows(table, source_().interpolated);
    result_.warnings = core::CheckData(*numbers, *curve, separator_(), marked);
    result_.numbers = std::move(numbers);
    result_.curve = std::move(curve);
    result_.cells = core::WarningsByCell(result_.warnings);
    result_.interpolatedRows.clear();
    for (const core::MarkedRow& m : marked) result_.interpolatedRows.push_back(m.row);
    table_.viewport()->update();
    emit Changed();
}

}  // namespace ui
