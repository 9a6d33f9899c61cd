#pragma once
// The plot of the properties against temperature: yield strength, tensile
// strength and allowable stress at the table's temperatures joined by straight
// lines (the linear model the interpolation uses), and the list's temperatures
// marked with their values. Painted with QPainter alone, so the window, the
// saved PNG or SVG and the report draw the very same picture.

#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/TemperatureList.h"

namespace report {

// The values of one temperature: the table's or a design temperature's.
struct PlotPoint {
    double temperature;
    double yield;
    double tensile;
    std::optional<double> stress;  // when the factors are accepted
};

// A temperature of the list with figures, and their texts as the report's table shows them.
struct PlotMark {
    PlotPoint point;
    QString temperatureText;
    QString yieldText;
    QString tensileText;
    QString stressText;
};

// A vertex of a series' line.
struct PlotVertex {
    double temperature;
    double value;
};

inline constexpr std::size_t kPlotSeries = 3;  // yield, tensile, allowable stress

struct PlotData {
    // Each series' line through the table's points, ascending temperature
    // (the stress line is empty when the factors are refused). On a large
    // table only the vertices that ReduceLine keeps for kPlotColumns columns,
    // so that a paint costs the same for any count of rows.
    std::array<std::vector<PlotVertex>, kPlotSeries> lines;
    std::size_t points = 0;  // the table's points (distinct temperatures)
    std::vector<PlotMark> marks;
    char16_t separator = u'.';
    QString caption;  // a line above the legend when not empty (saved pictures name grade and factors)
};

// Columns of the temperature range a large table's lines are reduced to: finer
// than the pixels of any plot drawn, so that the reduction does not show.
inline constexpr int kPlotColumns = 4096;

// The plot's data from the curve (its distinct temperatures) and the list
// over table (the property table the curve was read from).
PlotData MakePlotData(const core::PropertyCurve& curve, const core::SafetyFactors& factors,
                      const core::CellStore& table, const std::vector<core::TemperatureLine>& lines,
                      char16_t separator);
// data's lines (made by MakePlotData from curve and factors) after the
// curve's nodes at the temperatures touched came, went or took other values
// (core::PropertyCurve::UpdateRow tells which), the factors as they were:
// where the lines are reduced and the curve's ends stayed, only the columns
// of those temperatures are reduced again, from their own nodes; otherwise
// the lines are made anew. Either way the lines are what MakePlotData gives.
void UpdatePlotLines(PlotData& data, const core::PropertyCurve& curve, const core::SafetyFactors& factors,
                     const std::vector<double>& touched);
// Adds a mark for each line of the list with figures, each temperature once,
// labelled as the report's table shows its figures (core::ShownFiguresOf).
void AddPlotMarks(PlotData& data, const core::SafetyFactors& factors, const core::CellStore& table,
                  const std::vector<core::TemperatureLine>& lines);

// The caption of a saved picture: the table's grades (distinct, in table
// order, the first five) and the factor texts as typed, a number's mark the
// separator ("np = 1,5").
QString PlotCaption(const core::CellStore& table, std::u16string_view yieldFactor, std::u16string_view tensileFactor,
                    char16_t separator);

// Of the vertices whose temperature falls in one of columns equal columns of
// [low, high], keeps the first, the lowest, the highest and the last, in
// their order: the line drawn through them covers the same pixels as the
// whole line when a column is at most a pixel wide. Lines of at most four
// vertices per column come back unchanged.
std::vector<PlotVertex> ReduceLine(const std::vector<PlotVertex>& line, long double low, long double high, int columns);

// Where PaintPlot put things, in the painter's coordinates.
struct PlotLayout {
    QRectF plot;                  // the axes' frame; empty when nothing was plotted
    std::vector<QRectF> markers;  // the design temperatures' markers
    std::vector<QRectF> labels;   // the value labels beside them
};

// Paints the plot into area. unit is the size of one screen pixel in the
// painter's coordinates (1 on screen; larger on a printer), so that lines and
// texts keep their proportions on every device.
PlotLayout PaintPlot(QPainter& painter, const QRectF& area, const PlotData& data, qreal unit);

// An axis over a range with ticks at (first + i) * step, i = 0 .. count - 1:
// steps of 1, 2 or 5 times a power of ten, about the count asked for, the
// range rounded out to ticks. Computed in long double, whose range holds
// every pair of doubles, their width and its tenth: any finite range, from
// equal ends to +-1E308 and subnormal widths, gives at most count + 2 ticks.
struct Axis {
    long double low;   // the first tick
    long double high;  // the last tick
    long double step;
    long double first;  // the first tick's index, a whole number
    int count;
    long double Tick(int i) const { return (first + i) * step; }
    // 0 at low, 1 at high.
    long double Fraction(long double value) const { return (value - low) / (high - low); }
};
Axis NiceAxis(long double low, long double high, int count);

// The ticks' labels with the separator as the decimal mark, in the layout of
// the grids' numbers, with as few significant digits as show the step and
// tell every tick from its neighbours.
QStringList TickLabels(const Axis& axis, char16_t separator);

}  // namespace report
