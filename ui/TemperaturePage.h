#pragma once
// The tab "Свойства при температурах": a list of design temperatures, one per
// row of its grid, with the yield strength, tensile strength and allowable
// stress at each (core::FiguresAt over one curve of the property table), a
// note under the grid naming the rows the curve skipped and the checks'
// hints on the data, and the plot. The view option "Единицы" adds kgf/mm² in
// brackets to the strengths and the stress (display only).
//
// Editing: typed temperatures, Add, Delete, paste (Ctrl+V, "Вставить") and
// the Delete key are steps of the history the grid records into (the
// window's); the figures are derived and never recorded.
//
// Data flow: the window calls Invalidate whenever the property table, the
// factors or the decimal separator change, and the page's own grid does the
// same for a typed temperature; the figures are recomputed once per turn of
// the event loop while the page is visible, and when it is next shown
// otherwise. Refresh recomputes at once (the report and the tests use it).

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CellStore.h"
#include "core/PropertyTable.h"
#include "core/TemperatureList.h"
#include "report/Plot.h"
#include "ui/DataChecker.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class TextGrid;

// Where the page reads the property table, the factor texts and the separator.
struct TemperatureSource {
    std::function<const core::CellStore&()> table;
    std::function<std::u16string()> yieldFactor;
    std::function<std::u16string()> tensileFactor;
    std::function<char16_t()> separator;
};

// The plot on screen.
class PlotView : public QWidget {
    Q_OBJECT
public:
    explicit PlotView(QWidget* parent = nullptr);
    void SetData(report::PlotData data);
    const report::PlotData& Data() const { return data_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    report::PlotData data_;
    bool failureShown_ = false;
};

class TemperaturePage : public QWidget {
    Q_OBJECT
public:
    // Columns of the list's grid.
    static constexpr int kTemperatureColumn = core::property_table::kFigureTemperatureColumn;
    static constexpr int kYieldColumn = core::property_table::kFigureYieldColumn;
    static constexpr int kTensileColumn = core::property_table::kFigureTensileColumn;
    static constexpr int kStressColumn = core::property_table::kFigureStressColumn;
    static constexpr int kNoteColumn = core::property_table::kFigureSourceColumn;
    static constexpr int kColumns = core::property_table::kFigureColumns;

    explicit TemperaturePage(QWidget* parent = nullptr);

    void SetSource(TemperatureSource source);
    // The checks on the property table: listed under the grid, and a figure
    // that uses an interpolated row says so.
    void SetChecks(std::function<const DataChecker::Result&()> checks);
    // The view option "Единицы": strengths and stresses also in kgf/mm².
    bool Kgf() const;
    // The table, the factors or the mark changed: everything is computed again.
    void Invalidate();
    // Only the list changed: its figures are found on the table read before.
    void InvalidateList();
    void Refresh();

    // The temperature texts of the rows, trailing empty rows left out (what
    // the property file keeps).
    std::vector<std::u16string> Temperatures() const;
    // One row per text (one empty row for none); figures follow.
    void SetTemperatures(std::vector<std::u16string> texts);

    // The figures of the last update, row by row of the grid.
    const core::TemperatureTable& Figures() const { return figures_; }

    // Whether the plot can be saved as SVG (the program built with Qt Svg).
    static constexpr bool kSavesSvg = INTERP_PLOT_SVG != 0;

    // Writes the plot in the kind its name's ending names (ui/PictureTypes.h:
    // .png, and .svg with SVG), with a caption naming the grades and the
    // factors, as report::WriteWholeFile writes; false for any other ending
    // (nothing is written) and when the file cannot be written.
    bool SavePlot(const QString& path, const QSize& size = QSize(900, 600)) const;

    // The open property file (the window's CurrentFileName), which the plot
    // is never saved over; none when unset.
    std::function<std::string()> OpenPropertyFile;

    TextGrid* grid;
    QPushButton* deleteButton;
    QPushButton* addButton;
    QLabel* note;
    PlotView* plot;
    QPushButton* savePlotButton;
    QComboBox* units;  // "МПа" / "МПа (кгс/мм²)"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddRow();
    void DeleteRow();
    // Ctrl+V and "Вставить" at (col, row); Delete on the selection.
    void Paste(int col, int row);
    void ClearSelected();
    void SavePlotClick();
    void Recompute();

    TemperatureSource source_;
    std::function<const DataChecker::Result&()> checks_;
    core::TemperatureTable figures_;
    std::shared_ptr<const core::PropertyCurve> curve_;  // the table as last read
    core::SafetyFactors factors_;
    report::PlotData plotLines_;     // the table's lines, without the list's marks
    std::uint64_t plotVersion_ = 0;  // the checks' version they were drawn from (0: none)
    bool sourceChanged_ = true;
    bool dirty_ = true;
    bool scheduled_ = false;
    bool writing_ = false;  // the page's own writes into its grid
};

// Wires the page to the window: the property table's grid and the two factor
// boxes invalidate it on every change; separator gives the current mark.
void AttachTemperaturePage(TemperaturePage& page, const TextGrid& table, const QLineEdit& yieldFactor,
                           const QLineEdit& tensileFactor, std::function<char16_t()> separator);

}  // namespace ui
