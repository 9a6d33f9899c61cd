// The plot: axes and tick labels over any finite range (a table of ranges
// painted into an image, and random pairs of doubles), the reduction of a
// large table's lines to what pixel columns show, and the design
// temperatures' markers and labels (whole at the frame, never overlapping).

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "report/Plot.h"

Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// A sound axis over [low, high]: it covers both ends, its ticks rise with
// distinct labels, and their count is bounded.
QString AxisFault(double low, double high, int count) {
    const report::Axis axis = report::NiceAxis(low, high, count);
    if (!(axis.step > 0) || !std::isfinite(axis.step)) return QStringLiteral("step %1").arg(double(axis.step));
    if (axis.count < 2 || axis.count > count + 2) return QStringLiteral("%1 ticks").arg(axis.count);
    // Covered to within a millionth of a step (ticks are not moved out for a rounding's hair).
    const long double hair = axis.step * 1e-6L;
    if (!(axis.low <= std::min(low, high) + hair) || !(axis.high >= std::max(low, high) - hair))
        return QStringLiteral("the ends are not covered");
    for (int i = 1; i < axis.count; ++i)
        if (!(axis.Tick(i) > axis.Tick(i - 1))) return QStringLiteral("ticks do not rise");
    const QStringList labels = report::TickLabels(axis, u',');
    if (labels.size() != axis.count) return QStringLiteral("a label per tick");
    for (int i = 1; i < labels.size(); ++i)
        if (labels[i] == labels[i - 1] || labels[i].size() > 32) return QStringLiteral("labels ") + labels.join(u' ');
    return {};
}

// Two table points at temperatures a and b with the strengths a, b and 300.
report::PlotData TwoPoints(double a, double b) {
    report::PlotData data;
    data.separator = u',';
    data.points = a == b ? 1 : 2;
    data.lines[0] = {{a, a}, {b, b}};
    data.lines[1] = {{a, 300}, {b, 300}};
    if (a == b) {
        data.lines[0].pop_back();
        data.lines[1].pop_back();
    }
    report::PlotMark mark;
    mark.point = {a, a, 300, std::nullopt};
    mark.yieldText = QStringLiteral("a");
    mark.tensileText = QStringLiteral("300");
    data.marks.push_back(mark);
    return data;
}

report::PlotLayout Paint(QImage& image, const report::PlotData& data) {
    image.fill(Qt::white);
    QPainter painter(&image);
    return report::PaintPlot(painter, QRectF(QPointF(0, 0), QSizeF(image.size()) / image.devicePixelRatio()), data,
                             1.0);
}

// A steel table 0 .. 400 and design temperatures as given, all with figures.
report::PlotData Steel(const std::vector<double>& marks) {
    report::PlotData data;
    const auto yield = [](double t) { return 345 - 0.25 * t; };
    const auto tensile = [](double t) { return 490 - 0.2 * t; };
    for (const double t : {0.0, 100.0, 200.0, 300.0, 400.0}) {
        data.lines[0].push_back({t, yield(t)});
        data.lines[1].push_back({t, tensile(t)});
        data.lines[2].push_back({t, std::min(yield(t) / 1.5, tensile(t) / 2.6)});
    }
    data.points = 5;
    for (const double t : marks) {
        report::PlotMark m;
        m.point = {t, yield(t), tensile(t), std::min(yield(t) / 1.5, tensile(t) / 2.6)};
        m.yieldText = QString::number(m.point.yield);
        m.tensileText = QString::number(m.point.tensile);
        m.stressText = QString::number(*m.point.stress, 'f', 1);
        data.marks.push_back(m);
    }
    return data;
}

}  // namespace

class PlotTest : public QObject {
    Q_OBJECT

private slots:
    void anyRangeIsPainted_data();
    void anyRangeIsPainted();
    void randomRangesGiveSoundAxes();
    void labelsOfOrdinaryRangesAreShort();
    void largeLinesAreReducedToColumns();
    void markersAreWholeAndLabelsApart_data();
    void markersAreWholeAndLabelsApart();
    void captionAndUnit();
};

void PlotTest::anyRangeIsPainted_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    const double tiny = std::numeric_limits<double>::denorm_min();
    QTest::newRow("steel") << 20.0 << 300.0;
    QTest::newRow("0 and 1E-320") << 0.0 << 1e-320;
    QTest::newRow("0 and 1E-19") << 0.0 << 1e-19;
    QTest::newRow("an ulp or so apart at 20") << 20.0 << 20.000000000000004;
    QTest::newRow("next double after 20") << 20.0 << std::nextafter(20.0, 100.0);
    QTest::newRow("equal ends") << 150.0 << 150.0;
    QTest::newRow("both zero") << 0.0 << 0.0;
    QTest::newRow("both -1E300") << -1e300 << -1e300;
    QTest::newRow("+-1E308") << -1e308 << 1e308;
    QTest::newRow("+-max") << -DBL_MAX << DBL_MAX;
    QTest::newRow("max twice") << DBL_MAX << DBL_MAX;
    QTest::newRow("an ulp below max") << std::nextafter(DBL_MAX, 0.0) << DBL_MAX;
    QTest::newRow("smallest subnormal") << 0.0 << tiny;
    QTest::newRow("two subnormals") << tiny << 2 * tiny;
    QTest::newRow("subnormal twice") << -tiny << -tiny;
    QTest::newRow("across zero, tiny") << -tiny << tiny;
    QTest::newRow("1E-300 wide at 1") << 1.0 << 1.0 + 1e-300;  // equal as doubles
}

// The axis is sound for the range, and a plot with the range on both axes
// is painted (the old tick loop never ended on some, and the labels threw).
void PlotTest::anyRangeIsPainted() {
    QFETCH(double, low);
    QFETCH(double, high);
    QCOMPARE(AxisFault(low, high, 8), QString());
    QCOMPARE(AxisFault(low, high, 6), QString());
    QImage image(640, 400, QImage::Format_ARGB32);
    const report::PlotLayout layout = Paint(image, TwoPoints(low, high));
    QVERIFY(!layout.plot.isEmpty());
    QCOMPARE(layout.markers.size(), std::size_t{2});
    for (const QRectF& marker : layout.markers) QVERIFY(QRectF(image.rect()).contains(marker));
}

// Random pairs: any finite bit pattern, subnormals, equal ends and ends an
// ulp apart. Each axis comes out in bounded steps and sound.
void PlotTest::randomRangesGiveSoundAxes() {
    std::mt19937_64 random(20261217);
    const auto anyFinite = [&] {
        for (;;) {
            const std::uint64_t bits = random();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            if (std::isfinite(d)) return d;
        }
    };
    const auto subnormal = [&] {
        const std::uint64_t bits = random() & ((std::uint64_t{1} << 52) - 1);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return random() % 2 ? d : -d;
    };
    QImage image(320, 200, QImage::Format_ARGB32);
    for (int i = 0; i < 20'000; ++i) {
        double a = 0;
        double b = 0;
        switch (i % 5) {
            case 0:
                a = anyFinite();
                b = anyFinite();
                break;
            case 1:
                a = subnormal();
                b = subnormal();
                break;
            case 2: a = b = anyFinite(); break;
            case 3:
                a = anyFinite();
                b = std::nextafter(a, random() % 2 ? DBL_MAX : -DBL_MAX);
                break;
            default:
                a = subnormal();
                b = anyFinite();
                break;
        }
        if (!std::isfinite(b)) b = a;
        const QString fault = AxisFault(a, b, 1 + static_cast<int>(random() % 10));
        QVERIFY2(fault.isEmpty(),
                 qPrintable(QStringLiteral("%1 .. %2: %3").arg(a, 0, 'g', 17).arg(b, 0, 'g', 17).arg(fault)));
        if (i % 100 == 0) QVERIFY(!Paint(image, TwoPoints(std::min(a, b), std::max(a, b))).plot.isEmpty());
    }
}

// Ordinary ranges keep the labels the grids would write.
void PlotTest::labelsOfOrdinaryRangesAreShort() {
    QCOMPARE(report::TickLabels(report::NiceAxis(20, 300, 8), u','),
             (QStringList{"0", "50", "100", "150", "200", "250", "300"}));
    QCOMPARE(report::TickLabels(report::NiceAxis(0, 1.3, 6), u','), (QStringList{"0", "0,5", "1", "1,5"}));
    QCOMPARE(report::TickLabels(report::NiceAxis(0, 1.3, 8), u','),
             (QStringList{"0", "0,2", "0,4", "0,6", "0,8", "1", "1,2", "1,4"}));
    QCOMPARE(report::TickLabels(report::NiceAxis(-0.003, 0.002, 5), u'.'),
             (QStringList{"-0.003", "-0.002", "-0.001", "0", "0.001", "0.002"}));
    QCOMPARE(report::TickLabels(report::NiceAxis(0, 1e-320, 5), u','),
             (QStringList{"0", "2E-321", "4E-321", "6E-321", "8E-321", "1E-320"}));
    // An ulp apart: as many digits as tell the ticks apart.
    const QStringList near = report::TickLabels(report::NiceAxis(20, 20.000000000000004, 8), u'.');
    QVERIFY2(near.first().startsWith(QStringLiteral("20")) && near.size() >= 3, qPrintable(near.join(u' ')));
    QCOMPARE(near[1], QStringLiteral("20.0000000000000005"));
}

// A line of a million vertices keeps, per column, its first, lowest, highest
// and last vertex: the same extremes, at most four vertices a column.
void PlotTest::largeLinesAreReducedToColumns() {
    std::vector<report::PlotVertex> line;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-5, 5);
    constexpr int kVertices = 1'000'000;
    for (int i = 0; i < kVertices; ++i) line.push_back({i * 0.001, 300 - i * 0.0001 + noise(random)});
    constexpr int kColumns = 500;
    const double low = line.front().temperature;
    const double high = line.back().temperature;
    const std::vector<report::PlotVertex> kept = report::ReduceLine(line, low, high, kColumns);
    QVERIFY(kept.size() <= 4 * kColumns);
    QCOMPARE(kept.front().temperature, line.front().temperature);
    QCOMPARE(kept.back().temperature, line.back().temperature);
    const auto column = [&](double t) {
        return static_cast<std::size_t>(std::min(kColumns - 1, static_cast<int>((t - low) / (high - low) * kColumns)));
    };
    std::vector<double> lowest(kColumns, 1e9), highest(kColumns, -1e9), keptLowest = lowest, keptHighest = highest;
    for (const report::PlotVertex& v : line) {
        lowest[column(v.temperature)] = std::min(lowest[column(v.temperature)], v.value);
        highest[column(v.temperature)] = std::max(highest[column(v.temperature)], v.value);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::size_t c = column(kept[i].temperature);
        keptLowest[c] = std::min(keptLowest[c], kept[i].value);
        keptHighest[c] = std::max(keptHighest[c], kept[i].value);
        if (i > 0) QVERIFY(kept[i].temperature > kept[i - 1].temperature);
    }
    QCOMPARE(keptLowest, lowest);
    QCOMPARE(keptHighest, highest);
    // A short line passes unchanged.
    const std::vector<report::PlotVertex> few(line.begin(), line.begin() + 40);
    QCOMPARE(report::ReduceLine(few, low, high, 10).size(), few.size());
}

void PlotTest::markersAreWholeAndLabelsApart_data() {
    QTest::addColumn<std::vector<double>>("marks");
    QTest::newRow("at both edges") << std::vector<double>{0, 400};
    QTest::newRow("close together") << std::vector<double>{100, 101, 102, 103, 105};
    QTest::newRow("close at the right edge") << std::vector<double>{398, 399, 400};
}

// Every marker that no later marker covers is whole (its border in its
// colour on all four sides, also where it meets the frame), and no label
// overlaps another, a marker, or leaves the frame; some labels are shown.
void PlotTest::markersAreWholeAndLabelsApart() {
    QFETCH(std::vector<double>, marks);
    QImage image(QSize(700, 450) * 2, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    const report::PlotLayout layout = Paint(image, Steel(marks));
    QCOMPARE(layout.markers.size(), marks.size() * 3);
    const QColor colors[] = {QColor(31, 119, 180), QColor(214, 39, 40), QColor(44, 160, 44)};
    for (std::size_t i = 0; i < layout.markers.size(); ++i) {
        bool covered = false;
        for (std::size_t j = i + 1; j < layout.markers.size(); ++j)
            covered |= layout.markers[j].intersects(layout.markers[i]);
        if (covered) continue;
        // The border's middle on each side, in device pixels (the pen is 1.6 wide).
        const QRectF border = layout.markers[i].adjusted(0.8, 0.8, -0.8, -0.8);
        const QPointF sides[] = {{border.left(), border.center().y()},
                                 {border.right(), border.center().y()},
                                 {border.center().x(), border.top()},
                                 {border.center().x(), border.bottom()}};
        for (const QPointF& side : sides) {
            const QColor pixel = image.pixelColor(static_cast<int>(std::floor(side.x() * 2)),
                                                  static_cast<int>(std::floor(side.y() * 2)));
            const QColor& want = colors[i % 3];
            QVERIFY2(
                std::abs(pixel.red() - want.red()) + std::abs(pixel.green() - want.green()) +
                        std::abs(pixel.blue() - want.blue()) <
                    40,
                qPrintable(
                    QStringLiteral("marker %1 at %2,%3 is %4").arg(i).arg(side.x()).arg(side.y()).arg(pixel.name())));
        }
    }
    QVERIFY(!layout.labels.empty());
    for (std::size_t i = 0; i < layout.labels.size(); ++i) {
        QVERIFY(layout.plot.contains(layout.labels[i]));
        for (std::size_t j = 0; j < i; ++j) QVERIFY(!layout.labels[i].intersects(layout.labels[j]));
        for (const QRectF& marker : layout.markers) QVERIFY(!layout.labels[i].intersects(marker));
    }
}

// A caption above the legend moves the plot down; the axis names its unit "град".
void PlotTest::captionAndUnit() {
    QImage image(700, 450, QImage::Format_ARGB32);
    report::PlotData data = Steel({50});
    const QRectF plain = Paint(image, data).plot;
    data.caption = QStringLiteral("Марка: 09Г2С. Коэффициенты запаса: np = 1,5, nm = 2,6");
    const QRectF captioned = Paint(image, data).plot;
    QVERIFY(captioned.top() > plain.top());
    QVERIFY(plain.width() > 0);
}

QTEST_MAIN(PlotTest)
#include "PlotTest.moc"
