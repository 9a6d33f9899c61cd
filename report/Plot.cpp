/*
 * Builds and paints a plot of yield strength, tensile strength and allowable stress against
 * temperature. MakePlotData fills a PlotData with the curve's three lines, reduced by ReduceLine
 * to at most four vertices per column of kPlotColumns, and with the list's marks from
 * AddPlotMarks. UpdatePlotLines patches an existing PlotData after some rows change, redoing only
 * the touched columns, and needs the same factors the data was made with. PaintPlot reads a
 * PlotData only. It takes ranges over the lines and marks, builds axes with NiceAxis and
 * TickLabels, and reduces each line again to the plot's own pixel columns before drawing.
 */
#include "report/Plot.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/AllowableStress.h"
#include "core/Extended.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace report {

namespace {

// The axes subtract and divide doubles in long double, so a width such as 1e308 - (-1e308) must
// stay finite there; a long double no wider than double would overflow.
static_assert(std::numeric_limits<long double>::max_exponent > std::numeric_limits<double>::max_exponent,
              "the axes need a long double beyond the double range");

// char16_t and QChar are both UTF-16 code units, so the view's data is read as QChar directly; the
// QString keeps its own copy of the units.
QString Text(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Significant digits that tell any two long doubles apart.
constexpr int kMostDigits = std::numeric_limits<long double>::max_digits10;

// value with digits significant digits, in FloatToStr's layout.
QString TickText(long double value, int digits, char16_t separator) {
    // Zero, including negative zero, is written directly and never goes through the mantissa and
    // exponent split below.
    if (value == 0) return QStringLiteral("0");
    // to_chars of a long double with a precision goes through the C library's
    // printf where the standard library has no code of its own for the type
    // (MinGW-w64): it may write that library's decimal mark, a comma under
    // Russian settings. Only the digits before the exponent are kept, so any
    // mark, of whatever length, drops out.
    char buffer[64];
    // Scientific format with digits - 1 places after the point gives digits significant digits:
    // 1234.5 with digits 3 becomes "1.23e+03", then mantissa "123" and exponent 3.
    const std::to_chars_result end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
    std::string_view text(buffer, static_cast<std::size_t>(end.ptr - buffer));
    // The sign is passed to DigitsToStr separately, so only digits remain for the mantissa scan.
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    // Scientific format always writes an 'e', so e is a valid position and everything after it is
    // the exponent.
    const std::size_t e = text.find('e');
    std::string mantissa;
    for (const char c : text.substr(0, e))
        if (c >= '0' && c <= '9') mantissa.push_back(c);
    int exponent = 0;
    const std::string_view power = text.substr(e + 1);
    // from_chars accepts a leading '-' but not a '+', so a '+' is stepped over. "+03" reads as 3
    // and "-05" as -5.
    std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(), exponent);
    return Text(core::DigitsToStr(negative, mantissa, exponent, separator));
}

// A series' legend name and colour. kSeries lists them in the order of PlotData::lines.
struct Series {
    QString name;
    QColor color;
};

// Index 0 is yield, 1 is tensile and 2 is allowable stress. Both SeriesValue overloads and the
// painting loops rely on this order.
const Series kSeries[kPlotSeries] = {
    {QStringLiteral("Предел текучести"), QColor(31, 119, 180)},
    {QStringLiteral("Предел прочности"), QColor(214, 39, 40)},
    {QStringLiteral("Допускаемое напряжение"), QColor(44, 160, 44)},
};

// Yield and tensile always have a value. Stress is empty when the factors were refused, and
// callers skip that series then. Any index above 1 reads stress.
std::optional<double> SeriesValue(const PlotPoint& p, std::size_t series) {
    switch (series) {
        case 0: return p.yield;
        case 1: return p.tensile;
        default: return p.stress;
    }
}

// The column of [low, high] split into columns that t falls in, clamped.
int ColumnOf(long double t, long double low, long double high, int columns) {
    // Example: low 0, high 100, 4 columns. t = 30 gives 1.2, so column 1. t = 100 gives 4, clamped
    // to 3. Temperatures below low clamp to 0. Callers must ensure high > low, or the division has
    // no meaning.
    const long double at = (t - low) / (high - low) * columns;
    return static_cast<int>(std::clamp<long double>(std::floor(at), 0, columns - 1));
}

}  // namespace

// Fewer than one tick is raised to one. Non-finite ends become [0, 1] and reversed ends are
// swapped. Equal ends are padded by a tenth of their size, or by 1 at zero: 50 becomes [45, 55]
// and 0 becomes [-1, 1].
Axis NiceAxis(long double low, long double high, int count) {
    count = std::max(1, count);
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0;
        high = 1;
    }
    if (high < low) std::swap(low, high);
    if (!(high > low)) {
        const long double pad = low == 0 ? 1.0L : std::fabs(low) * 0.1L;
        low -= pad;
        high += pad;
    }
    // The step that would give exactly count intervals. The chosen step is the smallest nice step
    // not below it.
    const long double raw = (high - low) / count;
    // The nearest long double to the power of ten: the C library's pow is
    // not correctly rounded everywhere (MinGW's misses 1e-16 and 1e244),
    // and an ulp too large a step moves the first tick below the range.
    const long double magnitude = core::NearestPowerOfTen<long double>(static_cast<int>(std::floor(std::log10(raw))));
    // The products and quotients below are rounded: a hair's tolerance keeps
    // 0.005 / 5 a step of 0.001 and -0.003 a tick of it.
    constexpr long double kHair = 1e-9L;
    // Example: range [0, 730] with count 8 gives raw 91.25 and magnitude 10. The steps 10, 20 and
    // 50 are all below raw, so the step stays 10 × 10 = 100. Ticks then run from 0 to 800, nine in
    // all.
    long double step = 10 * magnitude;
    for (const long double m : {1.0L, 2.0L, 5.0L}) {
        if (m * magnitude >= raw * (1 - kHair)) {
            step = m * magnitude;
            break;
        }
    }
    // The hair keeps a quotient rounded just below or above a whole number on that number. Without
    // it, an extra tick could appear outside the range.
    const long double first = std::floor(low / step + kHair);
    const long double last = std::ceil(high / step - kHair);
    // The returned low and high are ticks themselves, so Fraction maps the first tick to 0 and the
    // last to 1.
    return {first * step, last * step, step, first, static_cast<int>(last - first) + 1};
}

// The starting digit count is the gap between the decade of the largest tick and the decade of the
// step, plus one. For ticks 0..3 with step 0.5, that is 0 - (-1) + 1 = 2 digits, so 2.5 keeps both
// its digits.
QStringList TickLabels(const Axis& axis, char16_t separator) {
    long double largest = 0;
    for (int i = 0; i < axis.count; ++i) largest = std::max(largest, std::fabs(axis.Tick(i)));
    const long double digitsOfStep =
        (largest > 0 ? std::floor(std::log10(largest)) : 0) - std::floor(std::log10(axis.step)) + 1;
    int digits = static_cast<int>(std::clamp<long double>(digitsOfStep, 1, kMostDigits));
    // Digits grow one at a time until no two neighbouring labels are equal, with kMostDigits as
    // the cap.
    for (;; ++digits) {
        QStringList labels;
        for (int i = 0; i < axis.count; ++i)
            labels << (axis.first + i == 0 ? QStringLiteral("0") : TickText(axis.Tick(i), digits, separator));
        bool apart = true;
        // Only neighbours are compared. Ticks ascend, so equal texts can only show up next to each
        // other.
        for (int i = 1; i < axis.count && apart; ++i) apart = labels[i] != labels[i - 1];
        if (apart || digits >= kMostDigits) return labels;
    }
}

// A line is returned unchanged when there are no columns, when it has at most four vertices per
// column, or when the range is empty. The line must ascend in temperature so that each column's
// vertices form one run. A run starts at the first vertex whose column differs from the previous
// one.
std::vector<PlotVertex> ReduceLine(const std::vector<PlotVertex>& line, long double low, long double high,
                                   int columns) {
    if (columns < 1 || line.size() <= 4 * static_cast<std::size_t>(columns) || !(high > low)) return line;
    std::vector<PlotVertex> kept;
    kept.reserve(4 * static_cast<std::size_t>(columns));
    std::size_t begin = 0;
    while (begin < line.size()) {
        const int column = ColumnOf(line[begin].temperature, low, high, columns);
        std::size_t end = begin + 1;
        std::size_t lowest = begin;
        std::size_t highest = begin;
        for (; end < line.size() && ColumnOf(line[end].temperature, low, high, columns) == column; ++end) {
            if (line[end].value < line[lowest].value) lowest = end;
            if (line[end].value > line[highest].value) highest = end;
        }
        const std::size_t last = end - 1;
        // The lowest and highest are put in index order so the kept vertices keep the line's
        // order. On ties, the strict comparisons keep the earliest vertex.
        std::size_t picks[] = {begin, std::min(lowest, highest), std::max(lowest, highest), last};
        for (std::size_t k = 0; k < std::size(picks); ++k)
            if (k == 0 || picks[k] != picks[k - 1]) kept.push_back(line[picks[k]]);
        begin = end;
    }
    return kept;
}

// Grades are read from row 1 on. Blank and repeated grades are skipped. When a sixth distinct
// grade turns up, "…" is appended and the scan stops, so later grades are never looked at.
QString PlotCaption(const core::CellStore& table, std::u16string_view yieldFactor, std::u16string_view tensileFactor,
                    char16_t separator) {
    constexpr qsizetype kNamed = 5;  // grades named; "…" stands for the others
    QStringList grades;
    for (int r = 1; r < table.RowCount(); ++r) {
        const QString grade = Text(table.InTable(core::property_table::kGradeColumn, r)).trimmed();
        if (grade.isEmpty() || grades.contains(grade)) continue;
        if (grades.size() == kNamed) {
            grades << QStringLiteral("…");
            break;
        }
        grades << grade;
    }
    const QString steel = grades.isEmpty() ? QStringLiteral("марка не указана")
                                           : QStringLiteral("Марка: ") + grades.join(QStringLiteral(", "));
    return steel + QStringLiteral(". Коэффициенты запаса: np = ") +
           Text(core::WithDecimalMark(yieldFactor, separator)) + QStringLiteral(", nm = ") +
           Text(core::WithDecimalMark(tensileFactor, separator));
}

namespace {

// Sets points to the node count and rebuilds every line from the curve. The stress line gets
// vertices only when the factors are accepted; otherwise it stays empty after reduction. Lines of
// at most 4 × kPlotColumns nodes, or a curve whose ends share one temperature, come back from
// ReduceLine unreduced.
void MakePlotLines(PlotData& data, const core::PropertyCurve& curve, const core::SafetyFactors& factors) {
    const std::vector<core::CurveNode>& nodes = curve.Nodes();
    data.points = nodes.size();
    std::array<std::vector<PlotVertex>, kPlotSeries> full;
    for (std::vector<PlotVertex>& line : full) line.reserve(nodes.size());
    for (const core::CurveNode& node : nodes) {
        full[0].push_back({node.temperature, node.yield});
        full[1].push_back({node.temperature, node.tensile});
        if (factors.accepted) {
            full[2].push_back(
                {node.temperature, core::AllowableStress(node.yield, node.tensile, factors.yield, factors.tensile)});
        }
    }
    if (!nodes.empty()) {
        for (std::size_t s = 0; s < kPlotSeries; ++s)
            data.lines[s] = ReduceLine(full[s], nodes.front().temperature, nodes.back().temperature, kPlotColumns);
    } else {
        for (std::vector<PlotVertex>& line : data.lines) line.clear();
    }
}

// Computes stress whatever the factors' state, unlike the PlotPoint overload. UpdatePlotLines
// skips series 2 itself when the factors are refused.
double SeriesValue(const core::CurveNode& node, std::size_t series, const core::SafetyFactors& factors) {
    if (series == 0) return node.yield;
    if (series == 1) return node.tensile;
    return core::AllowableStress(node.yield, node.tensile, factors.yield, factors.tensile);
}

}  // namespace

// Starts from an empty PlotData, so AddPlotMarks finds no earlier marks. The separator is set
// first because the mark texts use it. The caption is left empty.
PlotData MakePlotData(const core::PropertyCurve& curve, const core::SafetyFactors& factors,
                      const core::CellStore& table, const std::vector<core::TemperatureLine>& lines,
                      char16_t separator) {
    PlotData data;
    data.separator = separator;
    MakePlotLines(data, curve, factors);
    AddPlotMarks(data, factors, table, lines);
    return data;
}

// Checks the ends against the yield line, which is never empty for a nonempty curve. The patch is
// only valid when the lines were reduced before and still need reducing: the column grid depends
// on the ends and on reduction having happened.
void UpdatePlotLines(PlotData& data, const core::PropertyCurve& curve, const core::SafetyFactors& factors,
                     const std::vector<double>& touched) {
    const std::vector<core::CurveNode>& nodes = curve.Nodes();
    constexpr std::size_t kReducedAbove = 4 * static_cast<std::size_t>(kPlotColumns);
    // Reduced lines keep the first and the last point: the ends they were made over.
    const bool sameEnds = !nodes.empty() && !data.lines[0].empty() &&
                          data.lines[0].front().temperature == nodes.front().temperature &&
                          data.lines[0].back().temperature == nodes.back().temperature;
    // Any other case, including a change across the 4 × kPlotColumns threshold in either
    // direction, rebuilds all lines from scratch.
    if (!sameEnds || data.points <= kReducedAbove || nodes.size() <= kReducedAbove) {
        MakePlotLines(data, curve, factors);
        return;
    }
    data.points = nodes.size();
    const long double low = nodes.front().temperature;
    const long double high = nodes.back().temperature;
    // Uses the new ends, which equal the old ones here, so the columns match those the lines were
    // reduced over.
    const auto column = [&](double t) { return ColumnOf(t, low, high, kPlotColumns); };
    std::vector<int> columns;
    for (const double t : touched) columns.push_back(column(t));
    std::sort(columns.begin(), columns.end());
    // Several touched temperatures can fall in one column. Each column is rebuilt only once.
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    for (const int c : columns) {
        // Nodes ascend in temperature and ColumnOf does not decrease with it, so partition_point
        // finds the column's run by binary search. The same holds for the reduced line below.
        const auto nodeBegin = std::partition_point(
            nodes.begin(), nodes.end(), [&](const core::CurveNode& n) { return column(n.temperature) < c; });
        const auto nodeEnd = std::partition_point(nodeBegin, nodes.end(),
                                                  [&](const core::CurveNode& n) { return column(n.temperature) <= c; });
        for (std::size_t s = 0; s < kPlotSeries; ++s) {
            if (s == 2 && !factors.accepted) continue;
            std::vector<PlotVertex>& line = data.lines[s];
            const auto from = std::partition_point(line.begin(), line.end(),
                                                   [&](const PlotVertex& v) { return column(v.temperature) < c; });
            const auto to =
                std::partition_point(from, line.end(), [&](const PlotVertex& v) { return column(v.temperature) <= c; });
            // The column's first, lowest, highest and last node, as ReduceLine picks them.
            std::vector<PlotVertex> kept;
            // A column left with no nodes gets an empty kept list, so its old vertices are only
            // erased.
            if (nodeBegin != nodeEnd) {
                std::vector<double> values;
                values.reserve(static_cast<std::size_t>(nodeEnd - nodeBegin));
                for (auto n = nodeBegin; n != nodeEnd; ++n) values.push_back(SeriesValue(*n, s, factors));
                std::size_t lowest = 0;
                std::size_t highest = 0;
                for (std::size_t i = 1; i < values.size(); ++i) {
                    if (values[i] < values[lowest]) lowest = i;
                    if (values[i] > values[highest]) highest = i;
                }
                // The same picks as ReduceLine, with the same tie rule, so a patched column
                // matches what a full rebuild would produce.
                const std::size_t picks[] = {0, std::min(lowest, highest), std::max(lowest, highest),
                                             values.size() - 1};
                for (std::size_t k = 0; k < std::size(picks); ++k)
                    if (k == 0 || picks[k] != picks[k - 1])
                        kept.push_back(
                            {nodeBegin[static_cast<std::ptrdiff_t>(picks[k])].temperature, values[picks[k]]});
            }
            // Inserting at the iterator erase returns puts the new vertices exactly where the old
            // ones were, keeping the line in temperature order.
            const auto at = line.erase(from, to);
            line.insert(at, kept.begin(), kept.end());
        }
    }
}

// Lines without figures are skipped. A temperature is compared numerically with every mark already
// in data, including marks from earlier calls. data.separator must already be set, because every
// text uses it.
void AddPlotMarks(PlotData& data, const core::SafetyFactors& factors, const core::CellStore& table,
                  const std::vector<core::TemperatureLine>& lines) {
    for (const core::TemperatureLine& line : lines) {
        if (!line.hasFigures) continue;
        // A temperature listed twice (20 and 20,0) is drawn and labelled once.
        const auto same = [&line](const PlotMark& m) { return m.point.temperature == line.temperatureValue; };
        if (std::any_of(data.marks.begin(), data.marks.end(), same)) continue;
        PlotMark mark;
        mark.point = {line.temperatureValue, line.figures.yield, line.figures.tensile, std::nullopt};
        if (factors.accepted) {
            mark.point.stress =
                core::AllowableStress(line.figures.yield, line.figures.tensile, factors.yield, factors.tensile);
        }
        mark.temperatureText = Text(core::WithDecimalMark(line.temperature, data.separator));
        const core::ShownFigures shown = core::ShownFiguresOf(line, table, data.separator);
        mark.yieldText = Text(shown.yield);
        mark.tensileText = Text(shown.tensile);
        mark.stressText = Text(shown.stress);
        data.marks.push_back(mark);
    }
}

// Every return after save goes through restore, so the painter leaves with its state unchanged.
// The font's pixel size scales with unit and is at least 1.
PlotLayout PaintPlot(QPainter& painter, const QRectF& area, const PlotData& data, qreal unit) {
    PlotLayout layout;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, Qt::white);
    QFont font = painter.font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(11 * unit))));
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const qreal lineHeight = metrics.height();

    qreal top = area.top();
    // The caption wraps inside margins of one line height, and the legend starts below its
    // bounding box.
    if (!data.caption.isEmpty()) {
        const QRectF room(area.left() + lineHeight, top + lineHeight * 0.3, area.width() - 2 * lineHeight,
                          area.height());
        const QRectF box = metrics.boundingRect(room, Qt::TextWordWrap, data.caption);
        painter.setPen(Qt::black);
        painter.drawText(room, Qt::TextWordWrap, data.caption);
        top = box.bottom();
    }

    // With no table points, the message takes the place of the plot and layout.plot stays empty.
    if (data.points == 0) {
        painter.setPen(Qt::darkGray);
        painter.drawText(area.adjusted(0, top - area.top(), 0, 0), Qt::AlignCenter,
                         QStringLiteral("Нет строк с числами для графика"));
        painter.restore();
        return layout;
    }

    // Ranges over every value drawn, in long double: widths of doubles never overflow there.
    long double tMin = std::numeric_limits<long double>::infinity();
    long double tMax = -tMin;
    long double vMin = tMin;
    long double vMax = -tMin;
    const auto take = [&](long double t, long double v) {
        tMin = std::min(tMin, t);
        tMax = std::max(tMax, t);
        vMin = std::min(vMin, v);
        vMax = std::max(vMax, v);
    };
    for (const std::vector<PlotVertex>& line : data.lines)
        for (const PlotVertex& p : line) take(p.temperature, p.value);
    for (const PlotMark& m : data.marks)
        for (std::size_t s = 0; s < kPlotSeries; ++s)
            if (const std::optional<double> v = SeriesValue(m.point, s)) take(m.point.temperature, *v);
    // Strengths read best from 0 unless the values sit far above it; some
    // room above the highest value for its label.
    if (vMin > 0 && vMin < 0.6L * vMax) vMin = 0;
    // Six per cent of the span is added above the highest value as room for its label.
    vMax += (vMax - vMin) * 0.06L;
    const Axis tx = NiceAxis(tMin, tMax, 8);
    const Axis ty = NiceAxis(vMin, vMax, 6);
    const QStringList xLabels = TickLabels(tx, data.separator);
    const QStringList yLabels = TickLabels(ty, data.separator);

    // The legend under the caption, its entries in rows as wide as the area allows.
    struct Entry {
        QString name;
        QPen pen;
    };
    std::vector<Entry> entries;
    // The three series come first, in kSeries order. The dashed entry for design temperatures is
    // added only when there are marks.
    for (const Series& series : kSeries) entries.push_back({series.name, QPen(series.color, 1.8 * unit)});
    if (!data.marks.empty())
        entries.push_back({QStringLiteral("Расчетные температуры"), QPen(QColor(120, 120, 120), unit, Qt::DashLine)});
    const qreal swatch = lineHeight * 1.6;
    std::vector<QPointF> entryAt;
    qreal legendX = area.left() + lineHeight;
    qreal legendY = top + lineHeight * 0.3;
    for (const Entry& e : entries) {
        const qreal w = swatch + metrics.horizontalAdvance(e.name) + lineHeight * 1.2;
        // An entry that would pass the right edge starts a new row. The first entry of a row stays
        // put even when too wide, so no row is ever left empty.
        if (legendX + w > area.right() && legendX > area.left() + lineHeight) {
            legendX = area.left() + lineHeight;
            legendY += lineHeight;
        }
        entryAt.emplace_back(legendX, legendY);
        legendX += w;
    }
    // The plot's frame starts below the last legend row.
    top = legendY + lineHeight * 1.6;

    // Room for the tick labels and the axis titles.
    qreal labelWidth = 0;
    for (const QString& label : yLabels) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
    // On the left there is room for the widest value label and the rotated title; at the bottom,
    // for the tick labels and the temperature title.
    const QRectF plot(area.left() + labelWidth + lineHeight * 2.2, top, area.width() - labelWidth - lineHeight * 3.2,
                      area.bottom() - top - lineHeight * 2.8);
    // An area too small for a frame returns with layout.plot empty, before anything but the
    // caption and the message check has been drawn.
    if (plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return layout;
    }
    layout.plot = plot;
    // Values grow upward, so y measures from the frame's bottom.
    const auto x = [&](long double t) { return plot.left() + static_cast<qreal>(tx.Fraction(t)) * plot.width(); };
    const auto y = [&](long double v) { return plot.bottom() - static_cast<qreal>(ty.Fraction(v)) * plot.height(); };

    // Grid and ticks; labels too long for their room go to every second, fifth, ... tick.
    const auto stride = [](int count, qreal room, qreal need) {
        const qreal gap = count > 1 ? room / (count - 1) : room;
        int k = 1;
        while (k < count && gap * k < need) ++k;
        return k;
    };
    painter.setPen(QPen(QColor(225, 225, 225), unit));
    for (int i = 0; i < tx.count; ++i)
        painter.drawLine(QPointF(x(tx.Tick(i)), plot.top()), QPointF(x(tx.Tick(i)), plot.bottom()));
    for (int i = 0; i < ty.count; ++i)
        painter.drawLine(QPointF(plot.left(), y(ty.Tick(i))), QPointF(plot.right(), y(ty.Tick(i))));
    painter.setPen(QPen(Qt::black, unit));
    painter.drawRect(plot);
    qreal widest = 0;
    for (const QString& label : xLabels) widest = std::max(widest, metrics.horizontalAdvance(label));
    const int xStride = stride(tx.count, plot.width(), widest + lineHeight * 0.6);
    for (int i = 0; i < tx.count; i += xStride) {
        // Centred under its tick, but inside the area at the ends.
        const qreal w = metrics.horizontalAdvance(xLabels[i]);
        // The std::max keeps the clamp's bounds ordered when a label is wider than the area; such
        // a label then starts at the left edge.
        const qreal left = std::clamp(x(tx.Tick(i)) - w / 2, area.left(), std::max(area.left(), area.right() - w));
        painter.drawText(QPointF(left, plot.bottom() + lineHeight * 1.1), xLabels[i]);
    }
    const int yStride = stride(ty.count, plot.height(), lineHeight);
    for (int i = 0; i < ty.count; i += yStride) {
        const qreal w = metrics.horizontalAdvance(yLabels[i]);
        painter.drawText(QPointF(plot.left() - w - lineHeight * 0.4, y(ty.Tick(i)) + metrics.ascent() / 2.5),
                         yLabels[i]);
    }
    const QString xTitle = QStringLiteral("Температура, град");
    painter.drawText(
        QPointF(plot.center().x() - metrics.horizontalAdvance(xTitle) / 2, area.bottom() - lineHeight * 0.4), xTitle);
    const QString yTitle = QStringLiteral("Напряжение, МПа");
    painter.save();
    // The origin moves to the left margin and half the title's length below the centre. After the
    // -90° turn, the text runs upward centred on the frame.
    painter.translate(area.left() + lineHeight * 0.9, plot.center().y() + metrics.horizontalAdvance(yTitle) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), yTitle);
    painter.restore();

    // The table's points joined by straight lines, reduced to what the
    // plot's pixel columns show; the points themselves while they lie apart.
    const int columns = std::max(1, static_cast<int>(std::ceil(plot.width() / unit)));
    // The count is the table's points, not the reduced vertices. Dots are drawn only while each
    // point has at least three pixels to itself.
    const bool dotted = static_cast<qreal>(data.points) * 3 * unit <= plot.width();
    // The clip reaches a little past the frame, so dots on its edge show in full. Clipping is
    // switched off before the markers.
    painter.setClipRect(plot.adjusted(-3 * unit, -3 * unit, 3 * unit, 3 * unit));
    for (std::size_t s = 0; s < kPlotSeries; ++s) {
        QPolygonF polyline;
        for (const PlotVertex& p : ReduceLine(data.lines[s], tx.low, tx.high, columns))
            polyline << QPointF(x(p.temperature), y(p.value));
        painter.setPen(QPen(kSeries[s].color, 1.8 * unit));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(polyline);
        if (!dotted) continue;
        painter.setBrush(kSeries[s].color);
        for (const QPointF& at : polyline) painter.drawEllipse(at, 2.5 * unit, 2.5 * unit);
    }
    painter.setClipping(false);

    // The list's temperatures: a dashed line, a hollow marker on each value,
    // drawn whole also at the frame, and, while there are few, the values
    // beside the markers where they overlap no other label or marker.
    struct Marker {
        QPointF at;
        std::size_t series;
        QString text;
    };
    std::vector<Marker> markers;
    // Half the side of a design-temperature marker square.
    const qreal half = 3.5 * unit;
    painter.setPen(QPen(QColor(120, 120, 120), unit, Qt::DashLine));
    for (const PlotMark& m : data.marks) {
        const qreal mx = x(m.point.temperature);
        painter.drawLine(QPointF(mx, plot.top()), QPointF(mx, plot.bottom()));
        const QString texts[kPlotSeries] = {m.yieldText, m.tensileText, m.stressText};
        for (std::size_t s = 0; s < kPlotSeries; ++s)
            if (const std::optional<double> v = SeriesValue(m.point, s))
                markers.push_back({QPointF(mx, y(*v)), s, texts[s]});
    }
    const qreal pen = 1.6 * unit;
    painter.setBrush(Qt::white);
    for (const Marker& m : markers) {
        const QRectF square(m.at.x() - half, m.at.y() - half, 2 * half, 2 * half);
        painter.setPen(QPen(kSeries[m.series].color, pen));
        painter.drawRect(square);
        // The stored rectangle is grown by half the pen width so it covers the drawn stroke;
        // labels are kept clear of it.
        layout.markers.push_back(square.adjusted(-pen / 2, -pen / 2, pen / 2, pen / 2));
    }
    // Every marker is placed before any label, so a label also avoids markers drawn for later
    // temperatures. Labels are drawn only when there are at most twelve marks.
    if (data.marks.size() <= 12) {
        for (const Marker& m : markers) {
            const qreal w = metrics.horizontalAdvance(m.text);
            const qreal gap = 5 * unit;
            const qreal rightOf = m.at.x() + gap;
            const qreal leftOf = m.at.x() - gap - w;
            const qreal above = m.at.y() - 4 * unit - metrics.ascent();
            const qreal below = m.at.y() + 4 * unit;
            // Positions are tried right-above, left-above, right-below, left-below. The first box
            // that lies inside the frame and meets no placed label and no marker is used. A marker
            // with no free position gets no label.
            for (const QPointF corner :
                 {QPointF(rightOf, above), QPointF(leftOf, above), QPointF(rightOf, below), QPointF(leftOf, below)}) {
                const QRectF box(corner, QSizeF(w, metrics.height()));
                const auto hits = [&](const QRectF& r) { return r.intersects(box); };
                if (!plot.contains(box) || std::any_of(layout.labels.begin(), layout.labels.end(), hits) ||
                    std::any_of(layout.markers.begin(), layout.markers.end(), hits))
                    continue;
                layout.labels.push_back(box);
                painter.setPen(kSeries[m.series].color.darker(130));
                painter.drawText(QPointF(box.left(), box.top() + metrics.ascent()), m.text);
                break;
            }
        }
    }

    // The legend rows are drawn at the positions worked out before the frame was placed.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QPointF at = entryAt[i];
        const qreal mid = at.y() + lineHeight * 0.5;
        painter.setPen(entries[i].pen);
        painter.drawLine(QPointF(at.x(), mid), QPointF(at.x() + swatch, mid));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(at.x() + swatch + lineHeight * 0.4, mid + metrics.ascent() / 2.5), entries[i].name);
    }
    painter.restore();
    return layout;
}

}  // namespace report
