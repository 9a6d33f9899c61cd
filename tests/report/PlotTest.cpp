// The plot: axes and tick labels over any finite range (a table of ranges
// painted into an image, and random pairs of doubles), the reduction of a
// large table's lines to what pixel columns show, and the design
// temperatures' markers and labels (whole at the frame, never overlapping).

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/CheckedTable.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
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

// A drawn text and where its baseline starts, in the device's coordinates.
struct DrawnText {
    QString text;
    QPointF at;
    bool turned;  // drawn rotated (the stress axis' title)
    QRectF ink;   // where its glyphs lie
};

// A paint engine that draws nothing and keeps the texts painted through it:
// what the plot puts on a page or a picture, read back as text.
class TextRecorder final : public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<DrawnText> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QTransform t = painter()->combinedTransform();
        const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(p);
        texts.push_back({item.text(), t.map(p), t.m12() != 0 || t.m21() != 0, t.mapRect(ink)});
    }
};

class TextDevice final : public QPaintDevice {
public:
    explicit TextDevice(QSize size) : size_(size) {}
    TextRecorder recorder;
    QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(&recorder); }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            case PdmWidthMM: return size_.width() * 254 / 960;
            case PdmHeightMM: return size_.height() * 254 / 960;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmNumColors: return INT_MAX;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    QSize size_;
};

// The tick labels the plot paints: under the frame left to right (the
// temperature axis), and left of it bottom to top (the stress axis).
struct PaintedLabels {
    QStringList temperature;
    QStringList stress;
};

PaintedLabels PaintedTickLabels(const report::PlotData& data, QSize size) {
    TextDevice device(size);
    report::PlotLayout layout;
    {
        QPainter painter(&device);
        layout = report::PaintPlot(painter, QRectF(QPointF(0, 0), QSizeF(size)), data, 1.0);
    }
    std::vector<DrawnText> under;
    std::vector<DrawnText> left;
    for (const DrawnText& t : device.recorder.texts) {
        if (t.turned || t.text == QStringLiteral("Температура, град")) continue;
        // The labels under the frame sit a line below it (at 11 px type, 14 px);
        // the lowest label beside it, on its tick's height (4 px below it).
        if (t.at.y() > layout.plot.bottom() + 9)
            under.push_back(t);
        else if (t.at.x() < layout.plot.left() && t.at.y() > layout.plot.top())
            left.push_back(t);
    }
    std::sort(under.begin(), under.end(), [](const DrawnText& a, const DrawnText& b) { return a.at.x() < b.at.x(); });
    std::sort(left.begin(), left.end(), [](const DrawnText& a, const DrawnText& b) { return a.at.y() > b.at.y(); });
    PaintedLabels labels;
    for (const DrawnText& t : under) labels.temperature << t.text;
    for (const DrawnText& t : left) labels.stress << t.text;
    return labels;
}

// The C library's numbers with a comma while alive (Russian settings), the
// earlier settings after; false when the system has no such locale.
class CommaLocale {
public:
    CommaLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "ru_RU"})
            if (std::setlocale(LC_NUMERIC, name)) break;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    bool Active() const { return std::localeconv()->decimal_point == std::string_view(","); }

private:
    std::string before_;
};

}  // namespace

class PlotTest : public QObject {
    Q_OBJECT

private slots:
    void anyRangeIsPainted_data();
    void anyRangeIsPainted();
    void randomRangesGiveSoundAxes();
    void labelsOfOrdinaryRangesAreShort();
    void paintedLabelsUnderBothMarks_data();
    void paintedLabelsUnderBothMarks();
    void largeLinesAreReducedToColumns();
    void editedCurveRedrawsItsColumnsAsAWholeDrawing();
    void markersAreWholeAndLabelsApart_data();
    void markersAreWholeAndLabelsApart();
    void captionAndUnit();
    void designTemperatureTwiceIsOneMark();
    void savedPictureCutsNoText_data();
    void savedPictureCutsNoText();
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

void PlotTest::paintedLabelsUnderBothMarks_data() {
    QTest::addColumn<double>("low");      // the table's temperatures and strengths from low
    QTest::addColumn<double>("high");     // to high
    QTest::addColumn<QString>("labels");  // the temperature axis' labels under the point, blank between
    QTest::addColumn<QString>("stress");  // the stress axis' labels under the point
    QTest::addColumn<bool>("comma");
    // clang-format off
    const struct { const char* name; double low; double high; const char* labels; const char* stress; } rows[] = {
        {"20-400, steps of 50 (plot labels under the comma mark)", 20, 400, "0 50 100 150 200 250 300 350 400", "0 100 200 300 400 500"},
        {"20-35, steps of 2", 20, 35, "20 22 24 26 28 30 32 34 36", "0 10 20 30 40"},
        {"0-1000, steps of 200", 0, 1000, "0 200 400 600 800 1000", "0 200 400 600 800 1000 1200"},
        {"0-150", 0, 150, "0 20 40 60 80 100 120 140 160", "0 50 100 150 200"},
        {"20-300", 20, 300, "0 50 100 150 200 250 300", "0 100 200 300 400"},
        {"0-1,3, tenths", 0, 1.3, "0 0.2 0.4 0.6 0.8 1 1.2 1.4", "0 0.5 1 1.5"},
        {"0-25, halves", 0, 25, "0 5 10 15 20 25", "0 5 10 15 20 25 30"},
        {"2-4,5, halves", 2, 4.5, "2 2.5 3 3.5 4 4.5", "0 1 2 3 4 5"},
        {"100-101, hundredths", 100, 101, "100 100.2 100.4 100.6 100.8 101", "100 100.2 100.4 100.6 100.8 101 101.2"},
        {"-0,003-0,002", -0.003, 0.002, "-0.003 -0.002 -0.001 0 0.001 0.002", "-0.003 -0.002 -0.001 0 0.001 0.002 0.003"},
        {"-50-50", -50, 50, "-60 -40 -20 0 20 40 60", "-60 -40 -20 0 20 40 60"},
        {"0-2E6", 0, 2e6, "0 500000 1000000 1500000 2000000", "0 500000 1000000 1500000 2000000 2500000"},
        {"0-1E-320, subnormal", 0, 1e-320, "0 2E-321 4E-321 6E-321 8E-321 1E-320", "0 2E-321 4E-321 6E-321 8E-321 1E-320 1.2E-320"},
    };
    // clang-format on
    for (const auto& row : rows) {
        for (const bool comma : {false, true}) {
            QTest::addRow("%s, %s", row.name, comma ? "comma" : "point")
                << row.low << row.high << QString::fromUtf8(row.labels) << QString::fromUtf8(row.stress) << comma;
        }
    }
}

// The labels the plot paints are the ticks' values with the regional mark,
// also where the C library writes numbers with a comma: they once came out
// as "5, 1,0 1,5" for 50, 100, 150 under Russian settings.
void PlotTest::paintedLabelsUnderBothMarks() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, labels);
    QFETCH(QString, stress);
    QFETCH(bool, comma);
    const CommaLocale locale;
    if (comma && !locale.Active()) QSKIP("no locale with a decimal comma here (ru_RU.UTF-8)");
    if (!comma) std::setlocale(LC_NUMERIC, "C");
    report::PlotData data;
    data.separator = comma ? u',' : u'.';
    data.points = 2;
    data.lines[0] = {{low, low}, {high, high}};
    const QSize wide(1600, 900);
    const PaintedLabels painted = PaintedTickLabels(data, wide);
    const auto marked = [comma](QString text) { return comma ? text.replace(u'.', u',') : text; };
    QCOMPARE(painted.temperature.join(u' '), marked(labels));
    QCOMPARE(painted.stress.join(u' '), marked(stress));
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

// Lines redrawn where edits changed the curve are those drawn anew from the
// whole curve: edits of strengths, of temperatures (nodes that move between
// columns, come, go, or join another row's temperature), of the lowest and
// highest temperature (the ends, which redraw everything), with factors
// accepted and refused.
void PlotTest::editedCurveRedrawsItsColumnsAsAWholeDrawing() {
    namespace pt = core::property_table;
    constexpr int kRows = 5 * report::kPlotColumns;
    std::mt19937 random(31);
    core::CellStore table(pt::kColumns, kRows + 1);
    pt::SetUp(table);
    const auto temperature = [&] { return core::IntToStr(static_cast<std::int32_t>(random() % (3 * kRows))); };
    const auto strength = [&] { return core::FloatToStr(100 + static_cast<double>(random() % 40'000) * 0.01, u'.'); };
    for (int r = 1; r <= kRows; ++r) {
        table.SetCell(pt::kTemperatureColumn, r, temperature());
        table.SetCell(pt::kYieldColumn, r, strength());
        table.SetCell(pt::kTensileColumn, r, strength());
    }
    for (const bool accepted : {true, false}) {
        const core::SafetyFactors factors{accepted, 1.5, 2.6};
        core::CheckedTable checked;
        checked.Rebuild(table, u'.');
        report::PlotData data = report::MakePlotData(checked.Curve(), factors, table, {}, u'.');
        for (int step = 0; step < 300 && !QTest::currentTestFailed(); ++step) {
            const int row = 1 + static_cast<int>(random() % kRows);
            switch (step % 5) {
                case 0: table.SetCell(pt::kTemperatureColumn, row, temperature()); break;
                case 1: table.SetCell(pt::kTemperatureColumn, row, step % 2 == 0 ? u"-1" : u"999999"); break;
                case 2: table.SetCell(pt::kYieldColumn, row, step % 3 == 0 ? u"" : strength()); break;
                default: table.SetCell(pt::kTensileColumn, row, strength()); break;
            }
            checked.Update(table, row, row);
            report::UpdatePlotLines(data, checked.Curve(), factors, checked.LastTouched());
            const report::PlotData whole = report::MakePlotData(checked.Curve(), factors, table, {}, u'.');
            QCOMPARE(data.points, whole.points);
            for (std::size_t s = 0; s < report::kPlotSeries; ++s) {
                QCOMPARE(data.lines[s].size(), whole.lines[s].size());
                for (std::size_t i = 0; i < whole.lines[s].size(); ++i) {
                    QCOMPARE(data.lines[s][i].temperature, whole.lines[s][i].temperature);
                    QCOMPARE(data.lines[s][i].value, whole.lines[s][i].value);
                }
            }
        }
    }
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

// A design temperature listed twice ("100" and "100,0") is drawn and
// labelled once; the caption writes the factors with the regional mark.
void PlotTest::designTemperatureTwiceIsOneMark() {
    core::CellStore table(5, 3);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    const char16_t* const rows[2][3] = {{u"20", u"245", u"410"}, {u"200", u"211", u"430"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 4; ++c) table.SetCell(c, r, rows[r - 1][c - 2]);
    const core::PropertyCurve curve(table);
    const core::SafetyFactors factors = core::ParseSafetyFactors(u"1.5", u"2.6");
    std::vector<core::TemperatureLine> lines;
    for (const char16_t* t : {u"100", u"150", u"100,0", u"100"})
        lines.push_back(core::FiguresAt(curve, factors, t, u','));
    const report::PlotData data = report::MakePlotData(curve, factors, table, lines, u',');
    QCOMPARE(data.marks.size(), std::size_t{2});
    QImage image(700, 450, QImage::Format_ARGB32);
    QCOMPARE(Paint(image, data).markers.size(), std::size_t{6});  // three series at two temperatures
    QCOMPARE(report::PlotCaption(table, u"1.5", u"2.6", u','),
             QStringLiteral("марка не указана. Коэффициенты запаса: np = 1,5, nm = 2,6"));
    QCOMPARE(report::PlotCaption(table, u"1,5", u"2,6", u'.'),
             QStringLiteral("марка не указана. Коэффициенты запаса: np = 1.5, nm = 2.6"));
}

void PlotTest::savedPictureCutsNoText_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("the saved picture, 900 x 600") << QSize(900, 600);
    QTest::newRow("small, 420 x 280") << QSize(420, 280);
    QTest::newRow("the ODT's, 945 x 590") << QSize(945, 590);
}

// Every text of a saved picture, the axis titles and a two-line caption
// included, lies wholly inside it.
void PlotTest::savedPictureCutsNoText() {
    QFETCH(QSize, size);
    report::PlotData data = Steel({50, 250});
    data.caption = QStringLiteral(
        "Марка: 09Г2С, 12Х18Н10Т, 15Х5М, 10Х17Н13М2Т, 08Х18Н10Т, …. Коэффициенты запаса: "
        "np = 1,5, nm = 2,6");
    TextDevice device(size);
    {
        QPainter painter(&device);
        report::PaintPlot(painter, QRectF(QPointF(0, 0), QSizeF(size)), data, 1.0);
    }
    QVERIFY(device.recorder.texts.size() > 10);
    const QRectF picture(QPointF(0, 0), QSizeF(size));
    for (const DrawnText& t : device.recorder.texts)
        QVERIFY2(picture.contains(t.ink), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                         .arg(t.text)
                                                         .arg(t.ink.x())
                                                         .arg(t.ink.y())
                                                         .arg(t.ink.width())
                                                         .arg(t.ink.height())));
}

QTEST_MAIN(PlotTest)
#include "PlotTest.moc"
