#include "report/Report.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <limits>
#include <optional>

#include "core/AllowableStress.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "report/QtText.h"
#include "report/WholeFile.h"

namespace report {

namespace {

namespace pt = core::property_table;

const char16_t kDesignCodes[][32] = {u"ПНАЭ Г-7-002-86 (АЭС)", u"ГОСТ 14249-89 (сосуды)"};

// A text typed where a number belongs: a number with the regional mark,
// anything else as it is.
QString NumberText(std::u16string_view text, char16_t separator) {
    return ToQString(core::WithDecimalMark(text, separator));
}

// A quotient as the report shows it: to hundredths, with the separator.
QString QuotientText(core::Extended q, char16_t separator) {
    try {
        return ToQString(core::FloatToStr(core::StoreDouble(core::RoundTo(q, -2)), separator));
    } catch (const core::EOverflow&) {
        // A quotient that does not govern may lie beyond the double range (a tiny factor).
        const double most = std::numeric_limits<double>::max();
        return q < core::Extended(0.0) ? QStringLiteral("< ") + ToQString(core::FloatToStr(-most, separator))
                                       : QStringLiteral("> ") + ToQString(core::FloatToStr(most, separator));
    }
}

QString GovernsText(core::Governs governs) {
    switch (governs) {
        case core::Governs::Yield: return QStringLiteral("Rp / np");
        case core::Governs::Tensile: return QStringLiteral("Rm / nm");
        case core::Governs::None: break;
    }
    return QStringLiteral("—");
}

// Pages, a cursor and the footer; painter is null in the first pass, which
// only counts the pages.
class PageWriter {
public:
    PageWriter(QPagedPaintDevice& device, QPainter* painter, int totalPages)
        : device_(device), painter_(painter), totalPages_(totalPages) {
        mm_ = device.logicalDpiY() / 25.4;
        width_ = device.width();
        bottom_ = device.height() - 10 * mm_;  // room for the footer
        body_ = Font(9);
        bold_ = Font(9, true);
        small_ = Font(7.5);
        Begin();
    }

    qreal Mm() const { return mm_; }
    qreal Width() const { return width_; }
    int Pages() const { return page_; }

    QFont Font(qreal points, bool bold = false) const {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(points);
        font.setBold(bold);
        return font;
    }
    qreal LineHeight(const QFont& font) const { return QFontMetricsF(font, &device_).height(); }

    // Room for height on this page, or a new page.
    void Need(qreal height) {
        if (y_ + height > bottom_ && y_ > 0) NewPage();
    }

    void Paragraph(const QString& text, const QFont& font, qreal after = 1.5) {
        const QFontMetricsF metrics(font, &device_);
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width_, 1e6), Qt::TextWordWrap, text);
        Need(bounds.height());
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(Qt::black);
            painter_->drawText(QRectF(0, y_, width_, bounds.height()), Qt::TextWordWrap, text);
        }
        y_ += bounds.height() + after * mm_;
    }

    // A heading never stays alone at the foot of a page: keep is the height
    // of what must follow it on the same page.
    void Heading(const QString& text, qreal keep = 0) {
        Need(LineHeight(bold_) * 2 + std::max(keep, LineHeight(bold_) * 2));
        y_ += 2 * mm_;
        Paragraph(text, Font(11, true), 1.5);
    }

    void Table(const ReportTable& table) {
        const QFontMetricsF metrics(body_, &device_);
        const qreal pad = 1.2 * mm_;
        const qreal rowHeight = metrics.height() + 2 * pad;
        qreal total = 0;
        for (const qreal w : table.widths) total += w;
        std::vector<qreal> widths;
        for (const qreal w : table.widths) widths.push_back(w / total * width_);
        // The header may take two lines.
        const QFontMetricsF boldMetrics(bold_, &device_);
        qreal headerHeight = rowHeight;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QRectF r =
                boldMetrics.boundingRect(QRectF(0, 0, widths[c] - 2 * pad, 1e6), Qt::TextWordWrap | Qt::AlignCenter,
                                         table.headings[static_cast<qsizetype>(c)]);
            headerHeight = std::max(headerHeight, r.height() + 2 * pad);
        }
        const auto header = [&] { DrawRow(table.headings, widths, headerHeight, bold_, QColor(230, 230, 230), true); };
        Need(headerHeight + rowHeight);
        header();
        for (const QStringList& row : table.rows) {
            if (y_ + rowHeight > bottom_) {
                NewPage();
                header();
            }
            DrawRow(row, widths, rowHeight, body_, Qt::white, false);
        }
        y_ += 2 * mm_;
    }

    void Picture(qreal height, const PlotData& plot) {
        Need(height);
        if (painter_) {
            // One screen pixel is 1/96 inch on paper.
            const qreal unit = device_.logicalDpiX() / 96.0;
            PaintPlot(*painter_, QRectF(0, y_, width_, height), plot, unit);
        }
        y_ += height + 2 * mm_;
    }

    void Finish() { Footer(); }

private:
    void Begin() {
        page_ = 1;
        y_ = 0;
    }

    void NewPage() {
        Footer();
        if (painter_) device_.newPage();
        ++page_;
        y_ = 0;
    }

    void Footer() {
        if (!painter_) return;
        painter_->setFont(small_);
        painter_->setPen(Qt::black);
        const QString text = QStringLiteral("Страница %1 из %2").arg(page_).arg(totalPages_);
        painter_->drawText(QRectF(0, device_.height() - 6 * mm_, width_, 6 * mm_), Qt::AlignHCenter | Qt::AlignBottom,
                           text);
    }

    void DrawRow(const QStringList& texts, const std::vector<qreal>& widths, qreal height, const QFont& font,
                 const QColor& fill, bool wrap) {
        if (painter_) {
            const QFontMetricsF metrics(font, &device_);
            const qreal pad = 1.2 * mm_;
            painter_->setFont(font);
            qreal x = 0;
            for (std::size_t c = 0; c < widths.size(); ++c) {
                const QRectF cell(x, y_, widths[c], height);
                painter_->fillRect(cell, fill);
                painter_->setPen(QPen(QColor(120, 120, 120), 0.2 * mm_));
                painter_->drawRect(cell);
                painter_->setPen(Qt::black);
                const QString text =
                    c < static_cast<std::size_t>(texts.size()) ? texts[static_cast<qsizetype>(c)] : QString();
                const QRectF inner = cell.adjusted(pad, pad, -pad, -pad);
                if (wrap) {
                    painter_->drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text);
                } else {
                    painter_->drawText(inner, Qt::AlignVCenter | Qt::AlignHCenter,
                                       metrics.elidedText(text, Qt::ElideRight, inner.width()));
                }
                x += widths[c];
            }
        }
        y_ += height;
    }

    QPagedPaintDevice& device_;
    QPainter* painter_;
    int totalPages_;
    qreal mm_ = 1;
    qreal width_ = 0;
    qreal bottom_ = 0;
    qreal y_ = 0;
    int page_ = 1;
    QFont body_;
    QFont bold_;
    QFont small_;
};

void Lay(PageWriter& out, const ReportData& data) {
    out.Paragraph(QStringLiteral("Расчетные характеристики материала"), out.Font(15, true), 3);
    const QFont body = out.Font(9.5);
    out.Paragraph(QStringLiteral("Дата: ") + data.created.toString(QStringLiteral("dd.MM.yyyy HH:mm")), body, 0.8);
    out.Paragraph(QStringLiteral("Файл: ") + (data.fileName.isEmpty() ? QStringLiteral("не сохранен") : data.fileName),
                  body, 0.8);
    out.Paragraph(
        QStringLiteral("Марка стали: ") + (data.grades.isEmpty() ? QStringLiteral("не указана") : data.grades), body,
        0.8);
    out.Paragraph(QStringLiteral("Нормы расчета: ") + data.designCode, body, 0.8);
    out.Paragraph(QStringLiteral("Коэффициенты запаса: по пределу текучести np = ") + data.yieldFactor +
                      QStringLiteral(", по пределу прочности nm = ") + data.tensileFactor,
                  body, 2);

    out.Heading(QStringLiteral("1. Таблица свойств"));
    out.Table(data.properties);

    out.Heading(QStringLiteral("2. Свойства при расчетных температурах"));
    if (data.temperatures.rows.empty()) {
        out.Paragraph(QStringLiteral("Расчетные температуры не заданы."), body);
    } else {
        out.Table(data.temperatures);
    }
    if (!data.temperatureNote.isEmpty()) out.Paragraph(data.temperatureNote, out.Font(8.5));

    out.Heading(QStringLiteral("3. Допускаемые напряжения"));
    out.Paragraph(QStringLiteral("[σ] = min(Rp / np; Rm / nm), округление до 0,1 МПа; Rp — предел текучести, "
                                 "Rm — предел прочности."),
                  out.Font(8.5));
    out.Table(data.stresses);

    const qreal plotHeight = std::min(out.Width() * 0.62, 120 * out.Mm());
    out.Heading(QStringLiteral("4. График"), plotHeight + 2 * out.Mm());
    out.Picture(plotHeight, data.plot);
    out.Finish();
}

}  // namespace

QString DesignCodeOf(std::u16string_view yieldFactor, std::u16string_view tensileFactor) {
    const core::SafetyFactors given = core::ParseSafetyFactors(yieldFactor, tensileFactor);
    for (int i = 0; i < 2; ++i) {
        const core::FactorPreset preset = *core::DesignCodeFactors(i);
        const core::SafetyFactors code = core::ParseSafetyFactors(preset.yield, preset.tensile);
        if (given.accepted && given.yield == code.yield && given.tensile == code.tensile)
            return ToQString(kDesignCodes[i]);
    }
    return QStringLiteral("коэффициенты запаса заданы пользователем");
}

ReportData MakeReportData(const core::CellStore& table, std::u16string_view yieldFactor,
                          std::u16string_view tensileFactor, const std::vector<std::u16string>& temperatures,
                          const QString& fileName, char16_t separator, const QDateTime& created) {
    ReportData data;
    data.fileName = fileName;
    data.created = created;
    data.yieldFactor = ToQString(core::WithDecimalMark(yieldFactor, separator));
    data.tensileFactor = ToQString(core::WithDecimalMark(tensileFactor, separator));
    data.designCode = DesignCodeOf(yieldFactor, tensileFactor);

    QStringList grades;
    data.properties.headings = {QStringLiteral("№"), ToQString(pt::kGradeHeading), ToQString(pt::kTemperatureHeading),
                                ToQString(pt::kYieldHeading), ToQString(pt::kTensileHeading)};
    data.properties.widths = {0.6, 2, 1.6, 1.6, 1.6};
    for (int r = 1; r < table.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < pt::kColumns; ++c)
            row << (c >= pt::kTemperatureColumn ? NumberText(table.Cell(c, r), separator)
                                                : ToQString(table.Cell(c, r)));
        if (!row[1].isEmpty() && !grades.contains(row[1])) grades << row[1];
        data.properties.rows.push_back(row);
    }
    data.grades = grades.join(QStringLiteral(", "));

    const core::PropertyCurve curve(table);
    const core::SafetyFactors factors = core::AcceptedFactors(table, yieldFactor, tensileFactor);
    std::vector<core::TemperatureLine> lines;
    for (const std::u16string& t : temperatures) lines.push_back(core::FiguresAt(curve, factors, t, separator));
    data.temperatures.headings = {QStringLiteral("Температура, град"), ToQString(pt::kYieldHeading),
                                  ToQString(pt::kTensileHeading), QStringLiteral("Доп. напряжение, МПа"),
                                  QStringLiteral("Откуда")};
    data.temperatures.widths = {1.3, 1.5, 1.5, 1.5, 2.2};
    for (const core::TemperatureLine& line : lines) {
        data.temperatures.rows.push_back({NumberText(line.temperature, separator), ToQString(line.yield),
                                          ToQString(line.tensile), ToQString(line.stress), ToQString(line.note)});
    }
    data.temperatureNote = ToQString(core::SkippedRowsNote(curve.Skipped(), 50));
    if (!factors.accepted) {
        if (!data.temperatureNote.isEmpty()) data.temperatureNote += QLatin1Char('\n');
        data.temperatureNote += ToQString(core::kCheckFactorsMessage);
    }

    // The stress column exactly as the allowable-stress tab writes it.
    core::CellStore sigma(core::kSigmaColumns, table.RowCount());
    const bool rebuilt = core::RebuildAllowableStresses(table, sigma, yieldFactor, tensileFactor, separator);
    data.stresses.headings = {QStringLiteral("№"),
                              ToQString(pt::kGradeHeading),
                              ToQString(pt::kTemperatureHeading),
                              QStringLiteral("Rp / np, МПа"),
                              QStringLiteral("Rm / nm, МПа"),
                              QStringLiteral("Определяет"),
                              QStringLiteral("Доп. напряжение, МПа")};
    data.stresses.widths = {0.6, 1.5, 1.3, 1.2, 1.2, 1.4, 1.5};
    for (int r = 1; r < table.RowCount(); ++r) {
        QStringList row{ToQString(table.Cell(0, r)), ToQString(table.Cell(1, r)),
                        NumberText(table.Cell(pt::kTemperatureColumn, r), separator)};
        const std::optional<core::Extended> yield = core::ParseFloatExt(table.Cell(pt::kYieldColumn, r));
        const std::optional<core::Extended> tensile = core::ParseFloatExt(table.Cell(pt::kTensileColumn, r));
        if (rebuilt && yield && tensile) {
            const core::StressQuotients q = core::AllowableStressQuotients(
                core::StoreDouble(*yield), core::StoreDouble(*tensile), factors.yield, factors.tensile);
            row << QuotientText(q.yield, separator) << QuotientText(q.tensile, separator) << GovernsText(q.governs);
        } else {
            row << QStringLiteral("—") << QStringLiteral("—") << QStringLiteral("—");
        }
        row << (rebuilt ? ToQString(sigma.Cell(3, r)) : QString());
        data.stresses.rows.push_back(row);
    }

    data.plot = MakePlotData(curve, factors, lines, separator);
    return data;
}

int PaintReport(QPagedPaintDevice& device, const ReportData& data) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(18, 15, 12, 12), QPageLayout::Millimeter);
    PageWriter counting(device, nullptr, 0);
    Lay(counting, data);
    const int pages = counting.Pages();

    QPainter painter;
    if (!painter.begin(&device)) return 0;
    PageWriter writer(device, &painter, pages);
    Lay(writer, data);
    painter.end();
    return pages;
}

QByteArray ReportPdf(const ReportData& data) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Расчетные характеристики материала"));
    pdf.setCreator(QStringLiteral("Интерполирование"));
    if (PaintReport(pdf, data) == 0) return {};
    return bytes;
}

bool WriteReportPdf(const std::string& nativePath, const ReportData& data, QString* reason) {
    const QByteArray bytes = ReportPdf(data);
    return !bytes.isEmpty() && TryWriteWholeFile(nativePath, bytes, reason);
}

bool WriteReportPdf(const QString& path, const ReportData& data, QString* reason) {
    return WriteReportPdf(QFile::encodeName(path).toStdString(), data, reason);
}

}  // namespace report
