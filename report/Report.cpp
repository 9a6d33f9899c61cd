#include "report/Report.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "bridge/QtText.h"
#include "core/AllowableStress.h"
#include "core/CalculationSteps.h"
#include "core/DataChecks.h"
#include "core/DesignCodes.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/Version.h"
#include "report/WholeFile.h"

namespace report {

namespace {

// A file's modification time by its name as the files layer takes it (by
// its bytes where names are bytes); invalid when there is no such file.
QDateTime ModifiedTime(const std::string& fileName) {
#ifdef Q_OS_WIN
    const QFileInfo info(FromNativePath(fileName));
    return info.exists() ? info.lastModified() : QDateTime();
#else
    std::error_code error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(fileName, error);
    if (error) return QDateTime();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(time));
    return QDateTime::fromSecsSinceEpoch(seconds.time_since_epoch().count());
#endif
}

namespace pt = core::property_table;

// A text typed where a number belongs: a number with the regional mark,
// anything else as it is.
QString NumberText(std::u16string_view text, char16_t separator) {
    return ToQString(core::WithDecimalMark(text, separator));
}

// A quotient as the report shows it: to hundredths, with the separator.
std::u16string QuotientText(core::Extended q, char16_t separator) {
    try {
        return core::FloatToStr(core::StoreDouble(core::RoundTo(q, -2)), separator);
    } catch (const core::EOverflow&) {
        // A quotient that does not govern may lie beyond the double range (a tiny factor).
        const double most = std::numeric_limits<double>::max();
        return q < core::Extended(0.0) ? u"< " + core::FloatToStr(-most, separator)
                                       : u"> " + core::FloatToStr(most, separator);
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

// A text laid out in a width: lines break at word boundaries, and a word
// wider than the width (a long grade, a number of 120 digits) breaks where it
// must, so that no text runs past its cell or the margin. A line break in the
// text starts a new line.
//
// A long text is laid out one line at a time, each from a window of the text
// that reaches past the line's end (Qt's own layout of a long run without a
// blank measures the rest of the run for every line, which costs time in the
// square of the length). Only where each line starts is kept; drawing lays
// out each line again, so memory stays that of the text.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, qreal width, QPaintDevice* device, bool centred)
        : text_(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator)),
          font_(font),
          device_(device),
          width_(std::max<qreal>(width, 1)),
          centred_(centred) {
        option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const qreal leading = QFontMetricsF(font, device).leading();
        if (text_.size() <= kWholeLayoutUpTo) {
            whole_.emplace(text_, font_, device_);
            whole_->setTextOption(option_);
            whole_->beginLayout();
            for (QTextLine line = whole_->createLine(); line.isValid(); line = whole_->createLine()) {
                line.setLineWidth(width_);
                line.setPosition(QPointF(Offset(line), height_));
                lines_.push_back({line.textStart(), line.textLength(), line.x(), height_, line.height()});
                height_ += line.height() + leading;
            }
            whole_->endLayout();
        } else {
            qsizetype window = 256;
            for (qsizetype start = 0; start < text_.size();) {
                const qsizetype rest = text_.size() - start;
                for (;;) {
                    const qsizetype take = std::min(window, rest);
                    QTextLayout layout(text_.mid(start, take), font_, device_);
                    layout.setTextOption(option_);
                    layout.beginLayout();
                    QTextLine line = layout.createLine();
                    line.setLineWidth(width_);
                    const qsizetype used = std::max<qsizetype>(1, line.textLength());
                    // A line that ends inside the window is the line the whole text gets.
                    if (used < take || take == rest) {
                        lines_.push_back({start, used, Offset(line), height_, line.height()});
                        height_ += line.height() + leading;
                        layout.endLayout();
                        start += used;
                        window = std::max<qsizetype>(64, 2 * used + 16);
                        break;
                    }
                    layout.endLayout();
                    window *= 2;
                }
            }
        }
        if (height_ > 0) height_ -= leading;
    }

    qreal Height() const { return height_; }
    std::size_t LineCount() const { return lines_.size(); }
    qreal LineTop(std::size_t i) const { return lines_[i].y; }
    qreal LineBottom(std::size_t i) const { return lines_[i].y + lines_[i].height; }

    void Draw(QPainter& painter, const QPointF& topLeft) const { DrawLines(painter, topLeft, 0, lines_.size()); }
    // Lines first .. last - 1, each at its place below topLeft.
    void DrawLines(QPainter& painter, const QPointF& topLeft, std::size_t first, std::size_t last) const {
        for (std::size_t i = first; i < last && i < lines_.size(); ++i) {
            const Line& l = lines_[i];
            if (whole_) {
                whole_->lineAt(static_cast<int>(i)).draw(&painter, topLeft);
                continue;
            }
            QTextLayout layout(text_.mid(l.start, l.length), font_, device_);
            layout.setTextOption(option_);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(width_);
            line.setPosition(QPointF(l.x, l.y));
            layout.endLayout();
            layout.draw(&painter, topLeft);
        }
    }

private:
    // Longer texts are laid out line by line.
    static constexpr qsizetype kWholeLayoutUpTo = 2000;

    struct Line {
        qsizetype start;
        qsizetype length;
        qreal x;
        qreal y;
        qreal height;
    };

    qreal Offset(QTextLine& line) const {
        line.setLineWidth(width_);
        const qreal x = centred_ ? (width_ - line.naturalTextWidth()) / 2 : 0;
        return std::max<qreal>(x, 0);
    }

    QString text_;
    QFont font_;
    QPaintDevice* device_;
    QTextOption option_;
    std::optional<QTextLayout> whole_;
    std::vector<Line> lines_;
    qreal width_;
    bool centred_;
    qreal height_ = 0;
};

// Pages, a cursor and the footer. Everything is measured on layout (the
// PDF's resolution); painter, scaled from layout's coordinates to the
// device's, draws, and is null in the first pass, which only counts the pages.
class PageWriter {
public:
    PageWriter(QPagedPaintDevice& layout, QPagedPaintDevice& device, QPainter* painter, int totalPages,
               ProgressCounter& progress)
        : device_(layout), target_(device), painter_(painter), totalPages_(totalPages), progress_(progress) {
        mm_ = layout.logicalDpiY() / 25.4;
        width_ = layout.width();
        bottom_ = layout.height() - 10 * mm_;  // room for the footer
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
    ProgressCounter& Progress() { return progress_; }

    // Room for height on this page, or a new page.
    void Need(qreal height) {
        if (y_ + height > bottom_ && y_ > 0) NewPage();
    }

    // A paragraph taller than a page goes on over the next pages, each line
    // on the page where it fits whole.
    void Paragraph(const QString& text, const QFont& font, qreal after = 1.5, qreal indent = 0) {
        const WrappedText wrapped(text, font, width_ - indent, &device_, false);
        Need(wrapped.Height());
        if (painter_) painter_->setPen(Qt::black);
        qreal top = y_;  // where the text's first line starts on this page
        for (std::size_t i = 0; i < wrapped.LineCount(); ++i) {
            if (top + wrapped.LineBottom(i) > bottom_ && top + wrapped.LineTop(i) > 0) {
                NewPage();
                if (painter_) painter_->setPen(Qt::black);
                top = -wrapped.LineTop(i);
            }
            if (painter_) wrapped.DrawLines(*painter_, QPointF(indent, top), i, i + 1);
        }
        y_ = top + wrapped.Height() + after * mm_;
    }

    // A heading never stays alone at the foot of a page: keep is the height
    // of what must follow it on the same page.
    void Heading(const QString& text, qreal keep = 0) {
        Need(LineHeight(bold_) * 2 + std::max(keep, LineHeight(bold_) * 2));
        y_ += 2 * mm_;
        Paragraph(text, Font(11, true), 1.5);
    }

    void Table(const ReportTable& table) {
        // A word is measured as the cell lays it out; a hair more keeps the
        // rounding of the layout from breaking it.
        const qreal padding = 2 * Pad() + 0.3 * mm_;
        // The cells in the body's size, or in the small one where only that
        // keeps every figure readable (a row of figures like 6,66666666666667E29).
        QFont cellFont = body_;
        const auto measure = [this, &cellFont](const QString& word, bool heading) {
            return QFontMetricsF(heading ? bold_ : cellFont, &device_).horizontalAdvance(word);
        };
        bool readable = true;
        std::vector<qreal> widths = ColumnWidths(table, width_, padding, measure, &readable);
        if (!readable) {
            cellFont = small_;
            std::vector<qreal> smaller = ColumnWidths(table, width_, padding, measure, &readable);
            if (readable)
                widths = std::move(smaller);
            else
                cellFont = body_;
        }
        const qreal headerHeight = RowHeight(table.headings, widths, bold_);
        const auto header = [&] { DrawRow(table.headings, widths, headerHeight, bold_, QColor(230, 230, 230)); };
        const auto shown = [&](const QStringList& texts) {
            QStringList row = texts;
            for (qsizetype c = 0; c < row.size() && c < static_cast<qsizetype>(widths.size()); ++c)
                row[c] = WithReadableBreaks(row[c], widths[static_cast<std::size_t>(c)], padding, measure);
            return row;
        };
        Need(headerHeight + (table.rows.empty() ? 0 : RowHeight(shown(table.rows.front()), widths, cellFont)));
        header();
        for (const QStringList& texts : table.rows) {
            progress_.Tick();
            const QStringList row = shown(texts);
            const qreal rowHeight = RowHeight(row, widths, cellFont);
            if (y_ + rowHeight > bottom_) {
                NewPage();
                header();
            }
            if (y_ + rowHeight > bottom_) {
                DrawTallRow(row, widths, rowHeight, cellFont, header);
            } else {
                DrawRow(row, widths, rowHeight, cellFont, Qt::white);
            }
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
        if (painter_) target_.newPage();
        ++page_;
        y_ = 0;
    }

    void Footer() {
        if (!painter_) return;
        painter_->setPen(Qt::black);
        // Laid out on the layout's device, as every text: the painter's font would be the device's size.
        const WrappedText text(QStringLiteral("Страница %1 из %2").arg(page_).arg(totalPages_), small_, width_,
                               &device_, true);
        text.Draw(*painter_, QPointF(0, device_.height() - text.Height()));
    }

    qreal Pad() const { return 1.2 * mm_; }

    static QString CellText(const QStringList& texts, std::size_t c) {
        return c < static_cast<std::size_t>(texts.size()) ? texts[static_cast<qsizetype>(c)] : QString();
    }

    // The height of a row whose every text wraps inside its cell.
    qreal RowHeight(const QStringList& texts, const std::vector<qreal>& widths, const QFont& font) const {
        qreal height = LineHeight(font);
        for (std::size_t c = 0; c < widths.size(); ++c) {
            height =
                std::max(height, WrappedText(CellText(texts, c), font, widths[c] - 2 * Pad(), &device_, true).Height());
        }
        return height + 2 * Pad();
    }

    void DrawRow(const QStringList& texts, const std::vector<qreal>& widths, qreal height, const QFont& font,
                 const QColor& fill) {
        if (painter_) {
            qreal x = 0;
            for (std::size_t c = 0; c < widths.size(); ++c) {
                const QRectF cell(x, y_, widths[c], height);
                painter_->fillRect(cell, fill);
                painter_->setPen(QPen(QColor(120, 120, 120), 0.2 * mm_));
                painter_->drawRect(cell);
                painter_->setPen(Qt::black);
                const WrappedText text(CellText(texts, c), font, widths[c] - 2 * Pad(), &device_, true);
                text.Draw(*painter_, QPointF(x + Pad(), y_ + (height - text.Height()) / 2));
                x += widths[c];
            }
        }
        y_ += height;
    }

    // A row taller than a page, in slices page by page: each slice ends
    // before the first line (of any cell) that would cross the page's foot,
    // and the table's header starts every page after the first.
    template <class Header>
    void DrawTallRow(const QStringList& texts, const std::vector<qreal>& widths, qreal height, const QFont& font,
                     const Header& header) {
        std::vector<std::unique_ptr<WrappedText>> cells;
        std::vector<qreal> tops;  // where each cell's text starts within the row
        std::vector<std::size_t> next;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            cells.push_back(
                std::make_unique<WrappedText>(CellText(texts, c), font, widths[c] - 2 * Pad(), &device_, true));
            tops.push_back((height - cells.back()->Height()) / 2);
            next.push_back(0);
        }
        for (qreal done = 0; done < height;) {
            const qreal room = std::max(bottom_ - y_, mm_);
            qreal end = height;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const WrappedText& text = *cells[c];
                for (std::size_t i = next[c]; i < text.LineCount(); ++i) {
                    if (tops[c] + text.LineBottom(i) - done <= room) continue;
                    end = std::min(end, tops[c] + text.LineTop(i));
                    break;
                }
            }
            if (end <= done) end = std::min(height, done + room);  // a line taller than a page
            if (painter_) {
                qreal x = 0;
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    const QRectF cell(x, y_, widths[c], end - done);
                    painter_->fillRect(cell, Qt::white);
                    painter_->setPen(QPen(QColor(120, 120, 120), 0.2 * mm_));
                    painter_->drawRect(cell);
                    painter_->setPen(Qt::black);
                    std::size_t last = next[c];
                    while (last < cells[c]->LineCount() && tops[c] + cells[c]->LineTop(last) < end) ++last;
                    cells[c]->DrawLines(*painter_, QPointF(x + Pad(), y_ + tops[c] - done), next[c], last);
                    x += widths[c];
                }
            }
            for (std::size_t c = 0; c < cells.size(); ++c)
                while (next[c] < cells[c]->LineCount() && tops[c] + cells[c]->LineTop(next[c]) < end) ++next[c];
            y_ += end - done;
            done = end;
            if (done < height) {
                NewPage();
                header();
            }
        }
    }

    QPagedPaintDevice& device_;  // the layout's
    QPagedPaintDevice& target_;
    QPainter* painter_;
    int totalPages_;
    ProgressCounter& progress_;
    qreal mm_ = 1;
    qreal width_ = 0;
    qreal bottom_ = 0;
    qreal y_ = 0;
    int page_ = 1;
    QFont body_;
    QFont bold_;
    QFont small_;
};

// The PDF and print form of the report's parts: fonts and spacing on pages.
class PageSink final : public ReportSink {
public:
    explicit PageSink(PageWriter& out) : out_(out) {}

    void Text(TextKind kind, const QString& text) override {
        out_.Progress().Tick();
        switch (kind) {
            case TextKind::Title: out_.Paragraph(text, out_.Font(15, true), 3); break;
            case TextKind::Head: out_.Paragraph(text, out_.Font(9.5), 0.8); break;
            case TextKind::HeadLast: out_.Paragraph(text, out_.Font(9.5), 2); break;
            case TextKind::Body: out_.Paragraph(text, out_.Font(9.5)); break;
            case TextKind::Note: out_.Paragraph(text, out_.Font(8.5)); break;
            case TextKind::Item: out_.Paragraph(QStringLiteral("• ") + text, out_.Font(8.5), 0.8, 3 * out_.Mm()); break;
            case TextKind::StepTitle:
                out_.Need(out_.LineHeight(out_.Font(8.5)) * 4);
                out_.Paragraph(text, out_.Font(9.5, true), 0.6);
                break;
            case TextKind::StepLine: out_.Paragraph(text, out_.Font(8.5), 0.6, 3 * out_.Mm()); break;
        }
    }
    void Heading(const QString& text) override { out_.Heading(text); }
    void Table(const ReportTable& table) override { out_.Table(table); }
    void Plot(const QString& heading, const PlotData& plot) override {
        const qreal plotHeight = std::min(out_.Width() * 0.62, 120 * out_.Mm());
        out_.Heading(heading, plotHeight + 2 * out_.Mm());
        out_.Picture(plotHeight, plot);
    }
    // Room to sign on each line, all of them on one page.
    void Signatures(const QStringList& lines) override {
        const QFont font = out_.Font(9.5);
        const qreal after = 7;
        out_.Need(static_cast<qreal>(lines.size()) * (out_.LineHeight(font) + after * out_.Mm()) + 8 * out_.Mm());
        out_.Paragraph(QString(), font, 8);
        for (const QString& line : lines) out_.Paragraph(line, font, after);
    }

private:
    PageWriter& out_;
};

}  // namespace

namespace {

// Lines to write on by hand where the user gave nothing.
const QString kLongBlank = QStringLiteral("______________________________");
const QString kShortBlank = QStringLiteral("______________");

QString ByHand(const std::u16string& text, const QString& blank) { return text.empty() ? blank : ToQString(text); }

// The file the data are from, and when it was changed; or that there is none.
QString FileLine(const ReportData& data) {
    if (data.fileName.isEmpty()) return QStringLiteral("нет — данные не сохранены ни в одном файле");
    return data.fileName +
           (data.fileModified.isEmpty() ? QString() : QStringLiteral(" (изменен ") + data.fileModified + u')');
}

}  // namespace

void LayReport(ReportSink& out, const ReportData& data) {
    using enum ReportSink::TextKind;
    out.Text(Title, QStringLiteral("Расчетные характеристики материала"));
    out.Text(Head, QStringLiteral("Объект (проект): ") + ByHand(data.signature.object, kLongBlank));
    out.Text(Head, QStringLiteral("Номер документа: ") + ByHand(data.signature.documentNumber, kShortBlank));
    out.Text(Head, QStringLiteral("Дата: ") + data.created.toString(QStringLiteral("dd.MM.yyyy HH:mm")) +
                       QStringLiteral("; программа «Интерполирование», версия ") + data.programVersion);
    out.Text(Head, QStringLiteral("Файл: ") + FileLine(data));
    if (!data.fileName.isEmpty() && data.unsavedChanges)
        out.Text(Head, QStringLiteral("Внимание: отчет показывает несохраненные изменения — данные отличаются "
                                      "от сохраненных в этом файле."));
    out.Text(Head,
             QStringLiteral("Источник данных: ") + (data.source.isEmpty() ? QStringLiteral("не указан") : data.source));
    out.Text(Head,
             QStringLiteral("Марка стали: ") + (data.grades.isEmpty() ? QStringLiteral("не указана") : data.grades));
    out.Text(Head, QStringLiteral("Нормы расчета: ") + data.designCode);
    out.Text(HeadLast, QStringLiteral("Коэффициенты запаса: по пределу текучести np = ") + data.yieldFactor +
                           QStringLiteral(", по пределу прочности nm = ") + data.tensileFactor);

    // Parts are numbered as they are laid out: one left out leaves no gap.
    int part = 0;
    const auto numbered = [&part](const QString& title) {
        return QString::number(++part) + QStringLiteral(". ") + title;
    };
    out.Heading(numbered(QStringLiteral("Таблица свойств")));
    out.Table(data.properties);
    for (const QString& line : data.interpolation) out.Text(Note, line);

    out.Heading(numbered(QStringLiteral("Замечания к данным")));
    if (data.warnings.isEmpty()) {
        out.Text(Body, QStringLiteral("Замечаний нет."));
    } else {
        out.Text(Note, QStringLiteral("Проверки не меняют данных и не запрещают расчет; проверьте отмеченное."));
        for (const QString& warning : data.warnings) out.Text(Item, warning);
    }

    out.Heading(numbered(QStringLiteral("Свойства при расчетных температурах")));
    if (data.temperatures.rows.empty()) {
        out.Text(Body, data.temperaturesMissing.isEmpty() ? QStringLiteral("Расчетные температуры не заданы.")
                                                          : data.temperaturesMissing);
    } else {
        out.Text(Note, data.stressAt20);
        out.Table(data.temperatures);
    }
    if (!data.temperatureNote.isEmpty()) out.Text(Note, data.temperatureNote);

    if (!data.steps.empty()) {
        out.Heading(numbered(QStringLiteral("Расчет по шагам")));
        out.Text(Note, QStringLiteral("Линейное интерполирование по двум строкам таблицы, ближайшим по температуре; "
                                      "значения до округления — 6 значащих цифр."));
        for (const ReportSteps& steps : data.steps) {
            out.Text(StepTitle, steps.title);
            for (const QString& line : steps.lines) out.Text(StepLine, line);
        }
    }

    out.Heading(numbered(QStringLiteral("Допускаемые напряжения")));
    out.Text(Note, QStringLiteral("[σ] = min(Rp / np; Rm / nm), округление до 0,1 МПа; Rp — предел текучести, "
                                  "Rm — предел прочности."));
    out.Table(data.stresses);
    if (!data.stressNote.isEmpty()) out.Text(Note, data.stressNote);

    out.Plot(numbered(QStringLiteral("График")), data.plot);

    const auto signLine = [](const QString& role, const std::u16string& name, const std::u16string& date) {
        return role + ByHand(name, kLongBlank) + QStringLiteral("    ") + kShortBlank +
               QStringLiteral(" (подпись)    Дата: ") + ByHand(date, kShortBlank);
    };
    out.Signatures({signLine(QStringLiteral("Выполнил: "), data.signature.performedBy, data.signature.performedDate),
                    signLine(QStringLiteral("Проверил: "), data.signature.checkedBy, data.signature.checkedDate)});
}

namespace {

void Lay(PageWriter& out, const ReportData& data) {
    PageSink sink(out);
    LayReport(sink, data);
    out.Finish();
    out.Progress().Tell();
}

}  // namespace

namespace {

// Where a word that is a figure in "E" notation, also in the brackets of its
// kgf/mm² value, may break and stay readable: before its exponent
// ("6,66666666666667" and "E29"); -1 for any other word.
qsizetype ExponentBreak(const QString& word) {
    const qsizetype e = word.lastIndexOf(u'E', -1, Qt::CaseInsensitive);
    if (e <= 0) return -1;
    QStringView bare(word);
    if (bare.startsWith(u'(') && bare.endsWith(u')')) bare = bare.mid(1, bare.size() - 2);
    return core::ParseFloatExt(bare.toString().toStdU16String()) ? e : -1;
}

bool IsFigure(const QString& word) {
    QStringView bare(word);
    if (bare.startsWith(u'(') && bare.endsWith(u')')) bare = bare.mid(1, bare.size() - 2);
    return !bare.isEmpty() && core::ParseFloatExt(bare.toString().toStdU16String()).has_value();
}

}  // namespace

std::vector<qreal> ColumnWidths(const ReportTable& table, qreal total, qreal padding,
                                const std::function<qreal(const QString& word, bool heading)>& wordWidth,
                                bool* figuresReadable) {
    const std::size_t n = table.widths.size();
    std::vector<qreal> headingLeast(n, 0);
    std::vector<qreal> least(n, 0);
    std::vector<qreal> figureLeast(n, 0);  // the headings' words and the cells' figures whole
    std::vector<qreal> partLeast(n, 0);    // ... and the figures broken before their exponents
    std::vector<qsizetype> longest(n, 0);  // letters of the longest word measured in a column
    std::vector<qsizetype> longestFigure(n, 0);
    const auto words = [](const QString& text) { return text.simplified().split(u' ', Qt::SkipEmptyParts); };
    for (std::size_t c = 0; c < n && c < static_cast<std::size_t>(table.headings.size()); ++c)
        for (const QString& word : words(table.headings[static_cast<qsizetype>(c)]))
            headingLeast[c] = std::max(headingLeast[c], wordWidth(word, true) + padding);
    least = figureLeast = partLeast = headingLeast;
    for (const QStringList& row : table.rows) {
        for (std::size_t c = 0; c < n && c < static_cast<std::size_t>(row.size()); ++c) {
            // Only words about as long as the longest yet: a table of many rows costs few measures.
            for (const QString& word : words(row[static_cast<qsizetype>(c)])) {
                const bool forAll = word.size() + 2 >= longest[c];
                const bool forFigures = word.size() + 2 >= longestFigure[c] && IsFigure(word);
                if (!forAll && !forFigures) continue;
                const qreal width = wordWidth(word, false) + padding;
                longest[c] = std::max(longest[c], word.size());
                least[c] = std::max(least[c], width);
                if (!forFigures) continue;
                longestFigure[c] = std::max(longestFigure[c], word.size());
                figureLeast[c] = std::max(figureLeast[c], width);
                const qsizetype at = ExponentBreak(word);
                partLeast[c] = std::max(
                    partLeast[c],
                    at < 0 ? width
                           : std::max(wordWidth(word.left(at), false), wordWidth(word.mid(at), false)) + padding);
            }
        }
    }
    const auto sum = [](const std::vector<qreal>& v) {
        qreal s = 0;
        for (const qreal x : v) s += x;
        return s;
    };
    // Cells whose words do not all fit may break them (a grade of 40 letters),
    // a figure only before its exponent while that fits; headings too only
    // when even theirs do not.
    if (sum(least) > total) least = figureLeast;
    if (sum(least) > total) least = partLeast;
    if (figuresReadable) *figuresReadable = sum(least) <= total;
    if (sum(least) > total) least = headingLeast;
    if (sum(least) > total) {
        const qreal scale = total / sum(least);
        for (qreal& w : least) w *= scale;
    }
    // Columns below their least width get it; the others share what is left
    // by their shares, until none is below.
    std::vector<bool> fixed(n, false);
    std::vector<qreal> widths(n, 0);
    for (bool changed = true; changed;) {
        changed = false;
        qreal left = total;
        qreal shares = 0;
        for (std::size_t c = 0; c < n; ++c) {
            if (fixed[c])
                left -= least[c];
            else
                shares += table.widths[c];
        }
        for (std::size_t c = 0; c < n; ++c) {
            widths[c] = fixed[c] ? least[c] : (shares > 0 ? table.widths[c] / shares * left : 0);
            if (!fixed[c] && widths[c] < least[c]) {
                fixed[c] = true;
                changed = true;
            }
        }
    }
    return widths;
}

QString WithReadableBreaks(const QString& text, qreal width, qreal padding,
                           const std::function<qreal(const QString& word, bool heading)>& wordWidth) {
    if (!text.contains(u'E', Qt::CaseInsensitive)) return text;
    QStringList words = text.split(u' ');
    bool broken = false;
    for (QString& word : words) {
        const qsizetype at = ExponentBreak(word);
        if (at < 0 || wordWidth(word, false) + padding <= width) continue;
        word.insert(at, u'\n');
        broken = true;
    }
    return broken ? words.join(u' ') : text;
}

QString DesignCodeOf(std::u16string_view yieldFactor, std::u16string_view tensileFactor, std::optional<int> chosen) {
    return ToQString(core::DesignCodeName(yieldFactor, tensileFactor, chosen));
}

ReportData MakeReportData(const core::CellStore& table, std::u16string_view yieldFactor,
                          std::u16string_view tensileFactor, const std::vector<std::u16string>& temperatures,
                          const QString& fileName, char16_t separator, const QDateTime& created) {
    return MakeReportData(table, yieldFactor, tensileFactor, temperatures, fileName, separator, created, {});
}

ReportData MakeReportData(const core::CellStore& table, std::u16string_view yieldFactor,
                          std::u16string_view tensileFactor, const std::vector<std::u16string>& temperatures,
                          const QString& fileName, char16_t separator, const QDateTime& created,
                          const ReportOptions& options) {
    ReportData data;
    data.fileName = fileName;
    data.unsavedChanges = options.unsavedChanges;
    data.signature = options.signature;
    data.created = created;
    data.programVersion = ToQString(core::kProgramVersion);
    if (!fileName.isEmpty()) {
        const QDateTime modified =
            ModifiedTime(options.nativeFileName.empty() ? ToNativePath(fileName) : options.nativeFileName);
        if (modified.isValid()) data.fileModified = modified.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    data.source = ToQString(core::DataSourceLine(options.source));
    data.yieldFactor = ToQString(core::WithDecimalMark(yieldFactor, separator));
    data.tensileFactor = ToQString(core::WithDecimalMark(tensileFactor, separator));
    data.designCode = DesignCodeOf(yieldFactor, tensileFactor, options.designCode);
    // A strength or stress as the report prints it: in MPa, and in kgf/mm² too when asked.
    const auto strength = [&options, separator](const std::u16string& mpa) {
        return ToQString(options.kgf ? core::WithKgfPerMm2(mpa, separator) : mpa);
    };
    const QString unitNote = options.kgf ? QStringLiteral(" (кгс/мм²)") : QString();

    const std::vector<core::MarkedRow> marked = core::MarkedRows(table, options.source.interpolated);
    std::vector<int> interpolated;
    for (const core::MarkedRow& m : marked) interpolated.push_back(m.row);
    QStringList grades;
    // The report's own note on interpolated rows goes into the table's column
    // of that heading when it has one, else into a column of its own.
    const int noteColumn = pt::ColumnHeaded(pt::kNoteHeading);
    const bool ownNoteColumn = !interpolated.empty() && noteColumn < 0;
    for (int c = 0; c < pt::kColumns; ++c) {
        const pt::Column& column = pt::kColumnList[c];
        data.properties.headings << (column.report == pt::ReportForm::RowNumber  ? QStringLiteral("№")
                                     : column.report == pt::ReportForm::Strength ? ToQString(column.heading) + unitNote
                                                                                 : ToQString(column.heading));
        data.properties.widths.push_back(column.reportShare);
    }
    if (ownNoteColumn) {
        data.properties.headings << ToQString(pt::kNoteHeading);
        data.properties.widths.push_back(1.6);
    }
    for (int r = 1; r < table.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < pt::kColumns; ++c) {
            const std::u16string& text = table.InTable(c, r);
            switch (pt::kColumnList[c].report) {
                case pt::ReportForm::Strength: row << strength(core::WithDecimalMark(text, separator)); break;
                case pt::ReportForm::Number: row << NumberText(text, separator); break;
                case pt::ReportForm::RowNumber:
                case pt::ReportForm::Text: row << ToQString(text); break;
            }
        }
        const QString note = std::binary_search(interpolated.begin(), interpolated.end(), r)
                                 ? QStringLiteral("интерполирована")
                                 : QString();
        if (ownNoteColumn) {
            row << note;
        } else if (noteColumn >= 0 && !note.isEmpty()) {
            QString& cell = row[noteColumn];
            cell = cell.isEmpty() ? note : cell + QStringLiteral("; ") + note;
        }
        const QString& grade = row[pt::kGradeColumn];
        if (!grade.isEmpty() && !grades.contains(grade)) grades << grade;
        data.properties.rows.push_back(row);
    }
    data.grades = grades.join(QStringLiteral(", "));

    // One parse of the table for the curve, the checks and the factors.
    const core::TableNumbers numbers = core::ReadTableNumbers(table);
    const core::PropertyCurve curve(table, numbers);
    for (const std::u16string& line : core::WarningLines(core::CheckData(numbers, curve, separator, marked), 200))
        data.warnings << ToQString(line);
    for (const core::MarkedRow& m : marked)
        data.interpolation << ToQString(core::InterpolationOrigin(numbers.rows, m, separator)) + QLatin1Char('.');

    const core::SafetyFactors factors = core::AcceptedFactors(numbers, yieldFactor, tensileFactor);
    const core::StressAt20 at20 = core::StressAt20Of(curve, factors);
    // Computed figures show their rounding's places (stresses to tenths,
    // strengths to hundredths); typed values stay as typed.
    const auto computed = [separator](const std::u16string& text, int decimals) {
        return core::WithDecimals(text, decimals, separator);
    };
    data.stressAt20 = at20.has
                          ? QStringLiteral("[σ]20 = ") +
                                strength(computed(core::FloatToStr(at20.value, separator), 1)) + QStringLiteral(" МПа")
                          : QStringLiteral("[σ]20: — (20 град вне таблицы или нет коэффициентов)");
    std::vector<core::TemperatureLine> lines;
    for (const std::u16string& t : core::OrderedDesignTemperatures(temperatures))
        lines.push_back(core::FiguresAt(curve, factors, t, separator));
    data.temperatures.headings = {ToQString(pt::kTemperatureHeading),
                                  ToQString(pt::kYieldHeading) + unitNote,
                                  ToQString(pt::kTensileHeading) + unitNote,
                                  ToQString(pt::kStressHeading) + unitNote,
                                  QStringLiteral("[σ]20/[σ]t"),
                                  ToQString(pt::kSourceHeading)};
    data.temperatures.widths = {1.5, 1.4, 1.4, 1.4, 1.1, 2.2};
    // A table without a row of numbers gives no figure at any temperature: said once, not for each.
    if (curve.Nodes().empty() && !lines.empty()) {
        data.temperaturesMissing = QStringLiteral(
            "В таблице свойств нет строк с числами: величины при расчетных температурах не вычисляются.");
        lines.clear();
    }
    for (const core::TemperatureLine& line : lines) {
        // A number is written with the regional mark, like every figure.
        const QString temperature =
            line.isNumber ? ToQString(core::FloatToStr(line.temperatureValue, separator)) : ToQString(line.temperature);
        // The table and the plot's labels show the same texts.
        const core::ShownFigures texts = core::ShownFiguresOf(line, table, separator);
        data.temperatures.rows.push_back(
            {temperature, strength(texts.yield), strength(texts.tensile), strength(texts.stress),
             ToQString(core::StressRatioText(at20, line, separator)), ToQString(line.note)});
        const core::CalculationStepsAt steps =
            core::CalculationSteps(line, table, factors, at20, interpolated, separator);
        ReportSteps block{ToQString(steps.title), {}};
        for (const std::u16string& text : steps.lines) block.lines << ToQString(text);
        data.steps.push_back(std::move(block));
    }
    data.temperatureNote = ToQString(core::SkippedRowsNote(curve.Skipped(), curve.SkippedCount(), 50));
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
                              QStringLiteral("Rp / np, МПа") + unitNote,
                              QStringLiteral("Rm / nm, МПа") + unitNote,
                              QStringLiteral("Определяет"),
                              ToQString(pt::kStressHeading) + unitNote};
    data.stresses.widths = {0.6, 1.5, 1.6, 1.2, 1.2, 1.3, 1.5};
    QStringList withoutStress;
    for (int r = 1; r < table.RowCount(); ++r) {
        QStringList row{ToQString(table.InTable(0, r)), ToQString(table.InTable(1, r)),
                        NumberText(table.InTable(pt::kTemperatureColumn, r), separator)};
        const std::optional<core::Extended> yield = core::ParseFloatExt(table.InTable(pt::kYieldColumn, r));
        const std::optional<core::Extended> tensile = core::ParseFloatExt(table.InTable(pt::kTensileColumn, r));
        if (rebuilt && yield && tensile) {
            const core::StressQuotients q = core::AllowableStressQuotients(
                core::StoreDouble(*yield), core::StoreDouble(*tensile), factors.yield, factors.tensile);
            row << strength(computed(QuotientText(q.yield, separator), 2))
                << strength(computed(QuotientText(q.tensile, separator), 2)) << GovernsText(q.governs);
        } else {
            row << QStringLiteral("—") << QStringLiteral("—") << QStringLiteral("—");
        }
        row << (rebuilt ? strength(computed(sigma.Cell(3, r), 1)) : QString());
        data.stresses.rows.push_back(row);
        if (rebuilt && sigma.Cell(3, r).empty()) {
            const std::u16string& yieldText = table.InTable(pt::kYieldColumn, r);
            const std::u16string& tensileText = table.InTable(pt::kTensileColumn, r);
            const int column =
                core::AllowableStressOfRow(yieldText, tensileText, factors.yield, factors.tensile).missingColumn;
            const std::u16string& text = column == pt::kYieldColumn ? yieldText : tensileText;
            withoutStress << QStringLiteral("строка %1 (%2)").arg(r).arg(ToQString(core::NoNumberReason(text, column)));
        }
    }
    if (!withoutStress.isEmpty())
        data.stressNote = QStringLiteral("Допускаемое напряжение не определено: ") + withoutStress.join(u"; ");

    data.plot = MakePlotData(curve, factors, table, lines, separator);
    return data;
}

namespace {

constexpr int kLayoutDpi = 300;  // the PDF's resolution, at which every report is laid out

void SetPage(QPagedPaintDevice& device) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(18, 15, 12, 12), QPageLayout::Millimeter);
}

}  // namespace

ProgressCounter::ProgressCounter(const ReportProgress& progress, long long total)
    : progress_(progress), total_(std::max(total, 1LL)), step_(std::max(total_ / 500, 1LL)) {}

void ProgressCounter::Tell() {
    if (!progress_) return;
    if (!progress_(std::min(done_, total_), total_)) throw ReportCancelled{};
    next_ = done_ + step_;
}

long long ReportWork(const ReportData& data) {
    long long work = 40;  // the head, the headings and the notes
    for (const ReportTable* table : {&data.properties, &data.temperatures, &data.stresses})
        work += static_cast<long long>(table->rows.size());
    for (const ReportSteps& steps : data.steps) work += 1 + steps.lines.size();
    return work + data.warnings.size();
}

int PaintReport(QPagedPaintDevice& device, const ReportData& data, const ReportProgress& progress) {
    SetPage(device);
    // Two passes: the first counts the pages for the footers.
    ProgressCounter counter(progress, 2 * ReportWork(data));
    // Texts measure differently at another resolution (a printer's 1200 dpi,
    // a preview's): measured on a PDF device of 300 dpi, the pages break
    // where the PDF's do, and the painter scales them to the device.
    QBuffer discard;
    discard.open(QIODevice::WriteOnly);
    QPdfWriter layout(&discard);
    layout.setResolution(kLayoutDpi);
    SetPage(layout);
    PageWriter counting(layout, device, nullptr, 0, counter);
    Lay(counting, data);
    const int pages = counting.Pages();

    QPainter painter;
    if (!painter.begin(&device)) return 0;
    painter.scale(static_cast<qreal>(device.logicalDpiX()) / layout.logicalDpiX(),
                  static_cast<qreal>(device.logicalDpiY()) / layout.logicalDpiY());
    PageWriter writer(layout, device, &painter, pages, counter);
    Lay(writer, data);
    painter.end();
    counter.Finish();
    return pages;
}

QByteArray ReportPdf(const ReportData& data, const ReportProgress& progress) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kLayoutDpi);
    pdf.setTitle(QStringLiteral("Расчетные характеристики материала"));
    pdf.setCreator(QStringLiteral("Интерполирование"));
    if (PaintReport(pdf, data, progress) == 0) return {};
    return bytes;
}

bool WriteReportPdf(const std::string& nativePath, const ReportData& data, QString* reason,
                    const ReportProgress& progress) {
    const QByteArray bytes = ReportPdf(data, progress);
    return !bytes.isEmpty() && TryWriteWholeFile(nativePath, bytes, reason);
}

bool WriteReportPdf(const QString& path, const ReportData& data, QString* reason, const ReportProgress& progress) {
    return WriteReportPdf(ToNativePath(path), data, reason, progress);
}

}  // namespace report
