#include "ui/TemperaturePage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>

#include "bridge/QtText.h"
#include "core/ClipboardText.h"
#include "core/CalculationSteps.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "report/WholeFile.h"
#include "ui/EditHistory.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/PictureTypes.h"
#include "ui/TextGrid.h"

namespace ui {

namespace {

namespace pt = core::property_table;

constexpr int kMinRows = 2;  // the header row and one temperature
constexpr std::size_t kListedSkippedRows = 10;
constexpr std::size_t kListedWarnings = 10;

// The source note, and which of the rows used "Интерполировать" wrote.
std::u16string WithInterpolatedRows(const core::TemperatureLine& line, const std::vector<int>& interpolated) {
    if (!line.hasFigures) return line.note;
    std::u16string note = line.note;
    const int lo = line.figures.lowerRow;
    const int hi = line.figures.upperRow;
    for (const int r : lo == hi ? std::vector<int>{lo} : std::vector<int>{lo, hi}) {
        if (std::binary_search(interpolated.begin(), interpolated.end(), r))
            note += u"; строка " + core::IntToStr(r) + u" интерполирована";
    }
    return note;
}

}  // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PlotView::SetData(report::PlotData plotData) {
    data_ = std::move(plotData);
    failureShown_ = false;
    update();
}

void PlotView::paintEvent(QPaintEvent* event) {
    static_cast<void>(event);
    QPainter painter(this);
    // A failure never leaves the paint: the plot stays blank and the failure
    // handler reports it once, after the paint, for these data.
    try {
        report::PaintPlot(painter, QRectF(rect()), data_, 1.0);
    } catch (const std::exception& e) {
        painter.fillRect(rect(), Qt::white);
        if (failureShown_) return;
        failureShown_ = true;
        QTimer::singleShot(0, this, [text = QString::fromUtf8(e.what())] { ShowFailure(text); });
    }
}

TemperaturePage::TemperaturePage(QWidget* parent) : QWidget(parent) {
    // The window's own size limits hold: this page asks for no minimum of
    // its own (it squeezes its grid and plot instead).
    setMinimumSize(1, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    page->addWidget(splitter);

    auto* listPart = new QWidget(splitter);
    auto* list = new QVBoxLayout(listPart);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    grid = new TextGrid(kColumns, kMinRows, listPart);
    grid->setObjectName(QStringLiteral("sg_temp"));
    for (int c = 0; c < kColumns; ++c) grid->SetColWidth(c, pt::kFigureColumnList[c].width);
    grid->EditCells([](core::CellStore& cells) {
        for (int c = 1; c < kColumns; ++c) cells.SetCell(c, 0, std::u16string(pt::kFigureColumnList[c].heading));
        pt::Renumber(cells);
    });
    // Figures are centred as the other tabs draw them; the "Откуда" texts
    // start at the left, where a long one is cut at the end (the tooltip
    // shows it whole).
    grid->OnDrawCell = [this](QPainter& canvas, int col, int row, const QRect& rect) {
        if (col == kNoteColumn && row >= grid->FixedRows()) return;
        const QString text = ToQString(grid->Cells(col, row));
        const int x = rect.left() + (rect.width() - QFontMetrics(canvas.font()).horizontalAdvance(text)) / 2;
        DrawCellText(canvas, rect, QPoint(x, rect.top() + 2), text);
    };
    list->addWidget(grid, 1);

    note = new QLabel(listPart);
    note->setObjectName(QStringLiteral("temp_note"));
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    list->addWidget(note);

    auto* buttons = new QHBoxLayout;
    deleteButton = new QPushButton(QStringLiteral("Удалить строку"), listPart);
    addButton = new QPushButton(QStringLiteral("Добавить строку"), listPart);
    for (QPushButton* button : {deleteButton, addButton}) button->setFixedSize(200, 25);
    auto* unitsLabel = new QLabel(QStringLiteral("Единицы:"), listPart);
    units = new QComboBox(listPart);
    units->setObjectName(QStringLiteral("cb_units"));
    units->addItems({QStringLiteral("МПа"), QStringLiteral("МПа (кгс/мм²)")});
    unitsLabel->setBuddy(units);
    buttons->addStretch(1);
    buttons->addWidget(deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(addButton);
    buttons->addStretch(1);
    buttons->addWidget(unitsLabel);
    buttons->addWidget(units);
    list->addLayout(buttons);

    auto* plotPart = new QWidget(splitter);
    auto* plotLayout = new QVBoxLayout(plotPart);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotLayout->setSpacing(4);
    plot = new PlotView(plotPart);
    plot->setObjectName(QStringLiteral("temp_plot"));
    plotLayout->addWidget(plot, 1);
    savePlotButton = new QPushButton(QStringLiteral("Сохранить график…"), plotPart);
    savePlotButton->setFixedSize(200, 25);
    plotLayout->addWidget(savePlotButton, 0, Qt::AlignRight);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    connect(addButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { AddRow(); }); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { DeleteRow(); }); });
    connect(savePlotButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { SavePlotClick(); }); });
    grid->OnPaste = [this](int col, int row) { RunGuarded([&] { Paste(col, row); }); };
    grid->OnClear = [this] { RunGuarded([this] { ClearSelected(); }); };
    // A view of the same figures: the table need not be read again.
    connect(units, &QComboBox::currentIndexChanged, this, [this] { InvalidateList(); });
    // A typed temperature; the page's own figure writes are not the user's.
    connect(grid->Model(), &QAbstractItemModel::dataChanged, this, [this] {
        if (!writing_) InvalidateList();
    });
}

void TemperaturePage::SetSource(TemperatureSource source) {
    source_ = std::move(source);
    Invalidate();
}

void TemperaturePage::SetChecks(std::function<const DataChecker::Result&()> checks) {
    checks_ = std::move(checks);
    InvalidateList();
}

bool TemperaturePage::Kgf() const { return units->currentIndex() == 1; }

void TemperaturePage::Invalidate() {
    sourceChanged_ = true;
    InvalidateList();
}

void TemperaturePage::InvalidateList() {
    dirty_ = true;
    if (!isVisible() || scheduled_) return;
    // One update per turn of the event loop, however many cells changed.
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        if (isVisible()) RunGuarded([this] { Refresh(); });
    });
}

void TemperaturePage::Refresh() {
    if (!dirty_ || !source_.table) return;
    dirty_ = false;
    Recompute();
}

void TemperaturePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RunGuarded([this] { Refresh(); });
}

void TemperaturePage::Recompute() {
    const char16_t separator = source_.separator();
    // The checks read the table for the window (numbers and curve); without
    // them the page reads it itself.
    const DataChecker::Result* checks = checks_ ? &checks_() : nullptr;
    // The table is read (parsed, sorted, the factors checked against every
    // row) only when it, the factors or the mark changed; an edit of the list
    // costs a search per temperature.
    if (sourceChanged_ || !curve_ || separator != plotLines_.separator) {
        const core::CellStore& table = source_.table();
        std::shared_ptr<const core::TableNumbers> numbers = checks ? checks->numbers : nullptr;
        if (!numbers) numbers = std::make_shared<const core::TableNumbers>(core::ReadTableNumbers(table));
        curve_ = checks && checks->curve ? checks->curve : std::make_shared<const core::PropertyCurve>(table, *numbers);
        const core::SafetyFactors factors =
            core::AcceptedFactors(*numbers, source_.yieldFactor(), source_.tensileFactor());
        // An edit of a few cells redraws the lines where the curve changed.
        const bool follows = checks && plotVersion_ != 0 && checks->version == plotVersion_ + 1 && !checks->rebuilt &&
                             factors.accepted == factors_.accepted && factors.yield == factors_.yield &&
                             factors.tensile == factors_.tensile && separator == plotLines_.separator;
        factors_ = factors;
        if (follows) {
            report::UpdatePlotLines(plotLines_, *curve_, factors_, checks->touched);
        } else {
            plotLines_ = report::MakePlotData(*curve_, factors_, table, {}, separator);
        }
        plotVersion_ = checks ? checks->version : 0;
        sourceChanged_ = false;
    }
    const core::PropertyCurve& curve = *curve_;
    figures_ = {};
    figures_.factors = factors_;
    figures_.skipped = curve.Skipped();
    figures_.skippedCount = curve.SkippedCount();
    const int rows = grid->RowCount();
    figures_.lines.reserve(static_cast<std::size_t>(std::max(0, rows - 1)));
    for (int r = 1; r < rows; ++r)
        figures_.lines.push_back(
            core::FiguresAt(curve, figures_.factors, grid->Cells(kTemperatureColumn, r), separator));

    const bool kgf = Kgf();
    const auto strength = [kgf, separator](const std::u16string& mpa) {
        return kgf ? core::WithKgfPerMm2(mpa, separator) : mpa;
    };
    writing_ = true;
    // The figures follow from the data: they are no step of the history.
    grid->EditDerivedCells([&](core::CellStore& cells) {
        for (int r = 1; r < rows; ++r) {
            const core::TemperatureLine& line = figures_.lines[static_cast<std::size_t>(r - 1)];
            cells.SetCell(kYieldColumn, r, strength(line.yield));
            cells.SetCell(kTensileColumn, r, strength(line.tensile));
            cells.SetCell(kStressColumn, r, strength(line.stress));
            cells.SetCell(kNoteColumn, r, checks ? WithInterpolatedRows(line, checks->interpolatedRows) : line.note);
        }
    });
    writing_ = false;

    QString text = ToQString(core::SkippedRowsNote(figures_.skipped, figures_.skippedCount, kListedSkippedRows));
    if (!figures_.factors.accepted) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += ToQString(core::kCheckFactorsMessage);
    }
    if (checks && !checks->warnings->empty()) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QStringLiteral("Замечания к данным:");
        for (const std::u16string& line : core::WarningLines(*checks->warnings, kListedWarnings))
            text += QStringLiteral("\n• ") + ToQString(line);
    }
    note->setText(text);
    note->setVisible(!text.isEmpty());
    report::PlotData shown = plotLines_;
    report::AddPlotMarks(shown, figures_.factors, source_.table(), figures_.lines);
    plot->SetData(std::move(shown));
}

std::vector<std::u16string> TemperaturePage::Temperatures() const {
    std::vector<std::u16string> texts;
    for (int r = 1; r < grid->RowCount(); ++r) texts.push_back(grid->Cells(kTemperatureColumn, r));
    while (!texts.empty() && texts.back().empty()) texts.pop_back();
    return texts;
}

void TemperaturePage::SetTemperatures(std::vector<std::u16string> texts) {
    const int rows = std::max(kMinRows, static_cast<int>(texts.size()) + 1);
    grid->SetRowCount(rows);
    writing_ = true;
    grid->EditCells([&](core::CellStore& cells) {
        for (int r = 1; r < rows; ++r) {
            const auto i = static_cast<std::size_t>(r - 1);
            cells.SetCell(kTemperatureColumn, r, i < texts.size() ? std::move(texts[i]) : std::u16string());
            for (int c = kYieldColumn; c < kColumns; ++c) cells.SetCell(c, r, {});
        }
        pt::Renumber(cells);
    });
    writing_ = false;
    InvalidateList();
}

// As the property table's command: the new row after the current one is a
// copy of it and becomes the current row.
void TemperaturePage::AddRow() {
    const EditHistory::Step step(grid->Model()->History(), u"добавление строки");
    const int current = grid->Row();
    grid->SetRowCount(grid->RowCount() + 1);
    grid->EditCells([&](core::CellStore& cells) {
        pt::InsertCopyAfter(cells, current);
        pt::Renumber(cells);
    });
    grid->SetRow(current + 1);
    InvalidateList();
    // Typing goes on in the added row, not on the button.
    grid->setFocus(Qt::OtherFocusReason);
}

// Deletes the current row; the last row left stays.
void TemperaturePage::DeleteRow() {
    if (grid->RowCount() <= kMinRows) return;
    const EditHistory::Step step(grid->Model()->History(), u"удаление строки");
    const int current = grid->Row();
    grid->EditCells([&](core::CellStore& cells) { cells.ShiftRowsUp(current, cells.RowCount() - 1); });
    grid->SetRowCount(grid->RowCount() - 1);
    grid->EditCells(pt::Renumber);
    InvalidateList();
}

// The block's first column goes into the temperature column from row on (the
// other columns are figures, computed); rows beyond the last are added.
void TemperaturePage::Paste(int col, int row) {
    static_cast<void>(col);
    if (row < grid->FixedRows()) row = grid->FixedRows();
    const core::TextBlock block = core::ParseTextBlock(ToU16(QGuiApplication::clipboard()->text()));
    if (block.empty()) return;
    const EditHistory::Step step(grid->Model()->History(), u"вставка");
    grid->FinishEditing();
    const int bottom = row + static_cast<int>(block.size()) - 1;
    if (bottom >= grid->RowCount()) grid->SetRowCount(bottom + 1);
    grid->EditCells([&](core::CellStore& cells) {
        for (std::size_t i = 0; i < block.size(); ++i)
            cells.SetCell(kTemperatureColumn, row + static_cast<int>(i),
                          block[i].empty() ? std::u16string() : grid->AsEntered(kTemperatureColumn, block[i].front()));
        pt::Renumber(cells);
    });
    grid->selectionModel()->select(QItemSelection(grid->Model()->IndexOf(kTemperatureColumn, row),
                                                  grid->Model()->IndexOf(kTemperatureColumn, bottom)),
                                   QItemSelectionModel::ClearAndSelect);
    Invalidate();
}

// Delete: the temperatures of the selected rows are emptied when the
// selection takes in their column (the other columns are figures).
void TemperaturePage::ClearSelected() {
    const TextGrid::Range range = grid->SelectedRange();
    if (range.left > kTemperatureColumn || range.right < kTemperatureColumn) return;
    const EditHistory::Step step(grid->Model()->History(), u"очистка");
    grid->EditCells([&](core::CellStore& cells) {
        for (int r = std::max(range.top, grid->FixedRows()); r <= range.bottom; ++r)
            cells.SetCell(kTemperatureColumn, r, std::u16string());
    });
    Invalidate();
}

bool TemperaturePage::SavePlot(const QString& path, const QSize& size) const {
    const PictureType* type = PictureTypeOf(path);
    if (!type) return false;  // never the bytes of another kind under a name
    // The picture leaves the window: it names the grade and the factors.
    report::PlotData picture = plot->Data();
    picture.caption =
        report::PlotCaption(source_.table(), source_.yieldFactor(), source_.tensileFactor(), picture.separator);
    QByteArray bytes;
    if (!type->write(picture, size, bytes)) return false;
    return report::TryWriteWholeFile(path, bytes);
}

void TemperaturePage::SavePlotClick() {
    Refresh();
    TSaveDialog dialog;
    dialog.Filter = PictureFilters();
    dialog.DefaultExt = PictureTypes().front().ending.mid(1).toString();
    // The kind follows the name's ending; the open property file is never replaced by a picture.
    dialog.Refuse = [this](const std::string& chosen, const QString& shown) {
        if (!PictureTypeOf(shown)) return UnknownPictureTypeMessage(shown);
        const std::string open = OpenPropertyFile ? OpenPropertyFile() : std::string();
        if (!open.empty() && SameFile(chosen, open)) return OpenPropertyFileMessage(shown, QStringLiteral("график"));
        return QString();
    };
    if (!dialog.Execute(window())) return;
    if (!SavePlot(dialog.FileName)) ShowMessage(QStringLiteral("Не удалось записать файл ") + dialog.FileName);
}

void AttachTemperaturePage(TemperaturePage& page, const TextGrid& table, const QLineEdit& yieldFactor,
                           const QLineEdit& tensileFactor, std::function<char16_t()> separator) {
    page.grid->SetNumberColumns({TemperaturePage::kTemperatureColumn, TemperaturePage::kYieldColumn,
                                 TemperaturePage::kTensileColumn, TemperaturePage::kStressColumn},
                                separator);
    page.SetSource({[&table]() -> const core::CellStore& { return table.Store(); },
                    [&yieldFactor] { return ToU16(yieldFactor.text()); },
                    [&tensileFactor] { return ToU16(tensileFactor.text()); }, std::move(separator)});
    const auto invalidate = [&page] { page.Invalidate(); };
    const QAbstractItemModel* model = table.Model();
    QObject::connect(model, &QAbstractItemModel::dataChanged, &page, invalidate);
    QObject::connect(model, &QAbstractItemModel::modelReset, &page, invalidate);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &page, invalidate);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &page, invalidate);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, &page, invalidate);
    QObject::connect(model, &QAbstractItemModel::columnsRemoved, &page, invalidate);
    QObject::connect(&yieldFactor, &QLineEdit::textChanged, &page, invalidate);
    QObject::connect(&tensileFactor, &QLineEdit::textChanged, &page, invalidate);
}

}  // namespace ui
