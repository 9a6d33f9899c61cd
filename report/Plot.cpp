#include "report/Plot.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "core/AllowableStress.h"
#include "core/NumberText.h"

namespace report {

namespace {

QString Text(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Tick labels: the tick rounded to the step's decimals, written as the grids
// write numbers (the regional settings' mark).
QString TickLabel(double value, double step, char16_t separator) {
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    const double rounded = static_cast<double>(core::RoundTo(core::Extended(value), -decimals));
    return Text(core::FloatToStr(rounded == 0.0 ? 0.0 : rounded, separator));
}

struct Series {
    QString name;
    QColor color;
    std::optional<double> (*value)(const PlotPoint&);
};

const Series kSeries[] = {
    {QStringLiteral("Предел текучести"), QColor(31, 119, 180),
     [](const PlotPoint& p) { return std::optional(p.yield); }},
    {QStringLiteral("Предел прочности"), QColor(214, 39, 40),
     [](const PlotPoint& p) { return std::optional(p.tensile); }},
    {QStringLiteral("Допускаемое напряжение"), QColor(44, 160, 44), [](const PlotPoint& p) { return p.stress; }},
};

}  // namespace

Ticks NiceTicks(double low, double high, int count) {
    if (!(high > low)) {
        const double pad = low == 0.0 ? 1.0 : std::abs(low) * 0.1;
        low -= pad;
        high += pad;
    }
    const double raw = (high - low) / std::max(1, count);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * magnitude;
        if (step >= raw) break;
    }
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

PlotData MakePlotData(const core::PropertyCurve& curve, const core::SafetyFactors& factors,
                      const std::vector<core::TemperatureLine>& lines, char16_t separator) {
    PlotData data;
    data.separator = separator;
    for (const core::CurveNode& node : curve.Nodes()) {
        PlotPoint p{node.temperature, node.yield, node.tensile, std::nullopt};
        if (factors.accepted)
            p.stress = core::AllowableStress(node.yield, node.tensile, factors.yield, factors.tensile);
        data.table.push_back(p);
    }
    for (const core::TemperatureLine& line : lines) {
        if (!line.hasFigures) continue;
        PlotMark mark;
        mark.point = {line.temperatureValue, line.figures.yield, line.figures.tensile, std::nullopt};
        if (factors.accepted) {
            mark.point.stress =
                core::AllowableStress(line.figures.yield, line.figures.tensile, factors.yield, factors.tensile);
        }
        mark.temperatureText = Text(core::WithDecimalMark(line.temperature, separator));
        mark.yieldText = Text(line.yield);
        mark.tensileText = Text(line.tensile);
        mark.stressText = Text(line.stress);
        data.marks.push_back(mark);
    }
    return data;
}

void PaintPlot(QPainter& painter, const QRectF& area, const PlotData& data, qreal unit) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, Qt::white);
    QFont font = painter.font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(11 * unit))));
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const qreal lineHeight = metrics.height();

    if (data.table.empty()) {
        painter.setPen(Qt::darkGray);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("Нет строк с числами для графика"));
        painter.restore();
        return;
    }

    // Ranges over every value drawn.
    double tMin = data.table.front().temperature;
    double tMax = data.table.back().temperature;
    double vMin = data.table.front().yield;
    double vMax = vMin;
    const auto take = [&](const PlotPoint& p) {
        tMin = std::min(tMin, p.temperature);
        tMax = std::max(tMax, p.temperature);
        for (const Series& s : kSeries) {
            if (const std::optional<double> v = s.value(p)) {
                vMin = std::min(vMin, *v);
                vMax = std::max(vMax, *v);
            }
        }
    };
    for (const PlotPoint& p : data.table) take(p);
    for (const PlotMark& m : data.marks) take(m.point);
    // Strengths read best from 0 unless the values sit far above it; some
    // room above the highest value for its label.
    if (vMin > 0.0 && vMin < 0.6 * vMax) vMin = 0.0;
    vMax += (vMax - vMin) * 0.06;
    const Ticks tx = NiceTicks(tMin, tMax, 8);
    const Ticks ty = NiceTicks(vMin, vMax, 6);

    // The legend above the plot, its entries in rows as wide as the area allows.
    const QString markName = QStringLiteral("Расчетные температуры");
    struct Entry {
        QString name;
        QPen pen;
    };
    std::vector<Entry> entries;
    for (const Series& series : kSeries) entries.push_back({series.name, QPen(series.color, 1.8 * unit)});
    if (!data.marks.empty()) entries.push_back({markName, QPen(QColor(120, 120, 120), unit, Qt::DashLine)});
    const qreal swatch = lineHeight * 1.6;
    std::vector<QPointF> entryAt;
    qreal legendX = area.left() + lineHeight;
    qreal legendY = area.top() + lineHeight * 0.3;
    for (const Entry& e : entries) {
        const qreal w = swatch + metrics.horizontalAdvance(e.name) + lineHeight * 1.2;
        if (legendX + w > area.right() && legendX > area.left() + lineHeight) {
            legendX = area.left() + lineHeight;
            legendY += lineHeight;
        }
        entryAt.emplace_back(legendX, legendY);
        legendX += w;
    }
    const qreal top = legendY + lineHeight * 1.6;

    // Room for the tick labels and the axis titles.
    qreal labelWidth = 0;
    for (double v = ty.low; v <= ty.high + ty.step / 2; v += ty.step)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(TickLabel(v, ty.step, data.separator)));
    const QRectF plot(area.left() + labelWidth + lineHeight * 2.2, top, area.width() - labelWidth - lineHeight * 3.2,
                      area.bottom() - top - lineHeight * 2.8);
    if (plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    const auto x = [&](double t) { return plot.left() + (t - tx.low) / (tx.high - tx.low) * plot.width(); };
    const auto y = [&](double v) { return plot.bottom() - (v - ty.low) / (ty.high - ty.low) * plot.height(); };

    // Grid and ticks.
    painter.setPen(QPen(QColor(225, 225, 225), unit));
    for (double t = tx.low; t <= tx.high + tx.step / 2; t += tx.step)
        painter.drawLine(QPointF(x(t), plot.top()), QPointF(x(t), plot.bottom()));
    for (double v = ty.low; v <= ty.high + ty.step / 2; v += ty.step)
        painter.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
    painter.setPen(QPen(Qt::black, unit));
    painter.drawRect(plot);
    for (double t = tx.low; t <= tx.high + tx.step / 2; t += tx.step) {
        const QString label = TickLabel(t, tx.step, data.separator);
        const qreal w = metrics.horizontalAdvance(label);
        painter.drawText(QPointF(x(t) - w / 2, plot.bottom() + lineHeight * 1.1), label);
    }
    for (double v = ty.low; v <= ty.high + ty.step / 2; v += ty.step) {
        const QString label = TickLabel(v, ty.step, data.separator);
        const qreal w = metrics.horizontalAdvance(label);
        painter.drawText(QPointF(plot.left() - w - lineHeight * 0.4, y(v) + metrics.ascent() / 2.5), label);
    }
    const QString xTitle = QStringLiteral("Температура, °C");
    painter.drawText(
        QPointF(plot.center().x() - metrics.horizontalAdvance(xTitle) / 2, area.bottom() - lineHeight * 0.4), xTitle);
    const QString yTitle = QStringLiteral("Напряжение, МПа");
    painter.save();
    painter.translate(area.left() + lineHeight * 0.9, plot.center().y() + metrics.horizontalAdvance(yTitle) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), yTitle);
    painter.restore();

    // The table's points joined by straight lines.
    painter.setClipRect(plot.adjusted(-3 * unit, -3 * unit, 3 * unit, 3 * unit));
    for (const Series& s : kSeries) {
        QPainterPath path;
        bool started = false;
        for (const PlotPoint& p : data.table) {
            const std::optional<double> v = s.value(p);
            if (!v) continue;
            const QPointF at(x(p.temperature), y(*v));
            if (started) {
                path.lineTo(at);
            } else {
                path.moveTo(at);
                started = true;
            }
        }
        painter.setPen(QPen(s.color, 1.8 * unit));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setBrush(s.color);
        for (const PlotPoint& p : data.table)
            if (const std::optional<double> v = s.value(p))
                painter.drawEllipse(QPointF(x(p.temperature), y(*v)), 2.5 * unit, 2.5 * unit);
    }

    // The list's temperatures: a dashed line, a hollow mark on each value and,
    // while there are few, the values beside the marks.
    const bool labelled = data.marks.size() <= 12;
    std::vector<QRectF> labels;  // drawn so far: a label that would overlap one is left out
    for (const PlotMark& m : data.marks) {
        const qreal mx = x(m.point.temperature);
        painter.setPen(QPen(QColor(120, 120, 120), unit, Qt::DashLine));
        painter.drawLine(QPointF(mx, plot.top()), QPointF(mx, plot.bottom()));
        const QString texts[] = {m.yieldText, m.tensileText, m.stressText};
        for (std::size_t i = 0; i < std::size(kSeries); ++i) {
            const std::optional<double> v = kSeries[i].value(m.point);
            if (!v) continue;
            const QPointF at(mx, y(*v));
            painter.setPen(QPen(kSeries[i].color, 1.6 * unit));
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(at.x() - 3.5 * unit, at.y() - 3.5 * unit, 7 * unit, 7 * unit));
            if (labelled) {
                const qreal w = metrics.horizontalAdvance(texts[i]);
                const qreal left = at.x() + 5 * unit + w < plot.right() ? at.x() + 5 * unit : at.x() - 5 * unit - w;
                const QRectF box(left, at.y() - 4 * unit - metrics.ascent(), w, metrics.height());
                if (std::none_of(labels.begin(), labels.end(), [&](const QRectF& r) { return r.intersects(box); })) {
                    labels.push_back(box);
                    painter.setPen(kSeries[i].color.darker(130));
                    painter.drawText(QPointF(left, at.y() - 4 * unit), texts[i]);
                }
            }
        }
    }
    painter.setClipping(false);

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QPointF at = entryAt[i];
        const qreal mid = at.y() + lineHeight * 0.5;
        painter.setPen(entries[i].pen);
        painter.drawLine(QPointF(at.x(), mid), QPointF(at.x() + swatch, mid));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(at.x() + swatch + lineHeight * 0.4, mid + metrics.ascent() / 2.5), entries[i].name);
    }
    painter.restore();
}

}  // namespace report
