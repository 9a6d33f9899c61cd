#pragma once
// The plot of the properties against temperature: yield strength, tensile
// strength and allowable stress at the table's temperatures joined by straight
// lines (the linear model the interpolation uses), and the list's temperatures
// marked with their values. Painted with QPainter alone, so the window, the
// saved PNG or SVG and the report draw the very same picture.

#include <QPainter>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

#include "core/TemperatureList.h"

namespace report {

struct PlotPoint {
    double temperature;
    double yield;
    double tensile;
    std::optional<double> stress;  // when the factors are accepted
};

// A temperature of the list with figures, and their texts as the grid shows them.
struct PlotMark {
    PlotPoint point;
    QString temperatureText;
    QString yieldText;
    QString tensileText;
    QString stressText;
};

struct PlotData {
    std::vector<PlotPoint> table;  // ascending temperature
    std::vector<PlotMark> marks;
    char16_t separator = u'.';
};

// The plot's data from the curve (its distinct temperatures) and the list.
PlotData MakePlotData(const core::PropertyCurve& curve, const core::SafetyFactors& factors,
                      const std::vector<core::TemperatureLine>& lines, char16_t separator);

// Paints the plot into area. unit is the size of one screen pixel in the
// painter's coordinates (1 on screen; larger on a printer), so that lines and
// texts keep their proportions on every device.
void PaintPlot(QPainter& painter, const QRectF& area, const PlotData& data, qreal unit);

// Tick positions for an axis over [low, high]: steps of 1, 2 or 5 times a
// power of ten, about count of them. Returns the rounded-out bounds first.
struct Ticks {
    double low;
    double high;
    double step;
};
Ticks NiceTicks(double low, double high, int count);

}  // namespace report
