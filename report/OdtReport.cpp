/*
 * Builds an OpenDocument text file from a laid-out report. LayReport feeds an OdfSink through its
 * Text, Heading, Table and Plot overrides. These add paragraph and table XML to body_, per-table
 * automatic styles to styles_, and the plot's PNG to picture_. Package then reads that state to
 * write content.xml, styles.xml, meta.xml, the manifest and the picture into one zip, so every
 * sink call has to come before Package. ReportOdt runs these steps in that order under a progress
 * counter, and the WriteReportOdt overloads write the finished bytes to a file in one go.
 */
#include "report/OdtReport.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "bridge/QtText.h"
#include "report/WholeFile.h"
#include "report/ZipPackage.h"

namespace report {

namespace {

// The plot's picture: 16 × 10 cm at 150 dpi.
constexpr int kPlotWidth = 945;
// 16 cm at 150 dpi is 16 / 2.54 × 150 ≈ 944.9 px, giving 945; 10 cm gives ≈ 590.6, truncated here
// to 590.
constexpr int kPlotHeight = 590;
// Scale passed to PaintPlot so that sizes given in 96-dpi units come out the same physical size on
// the 150-dpi picture.
constexpr qreal kPlotUnit = 150.0 / 96.0;

// The page as the PDF has it: A4, margins 15, 12, 18 and 12 mm (top, bottom,
// left, right); the footer sits in the bottom margin's place.
constexpr qreal kTextWidthMm = 210.0 - 18.0 - 12.0;
// Padding on each side of every cell. CellStyles writes it into the cell styles, and Table adds it
// twice (plus 0.6 mm) to each column's allowance, so these two must change together.
constexpr qreal kCellPaddingMm = 1.0;

// Escapes only &, < and >. That is enough for element content, which is the only place its output
// goes (paragraphs, cells and dc:title); quotes are left as they are.
QString Escaped(const QString& text) {
    // Reserves one eighth extra because a few characters grow into entities.
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&': out += QStringLiteral("&amp;"); break;
            case u'<': out += QStringLiteral("&lt;"); break;
            case u'>': out += QStringLiteral("&gt;"); break;
            default: out += c;
        }
    }
    return out;
}

// A text as paragraph content: line breaks, tabs and runs of spaces as
// OpenDocument writes them (a word processor would fold them otherwise).
QString Content(const QString& text) {
    // Example: "a   b" becomes "a <text:s text:c="2"/>b". The first space of a run is kept
    // literally and the rest are counted in one text:s element.
    QString out;
    int spaces = 0;
    // Writes a pending run of spaces. It is called before any non-space character, so spaces and
    // text keep their order.
    const auto flushSpaces = [&] {
        if (spaces == 0) return;
        out += u' ';
        if (spaces > 1) out += QStringLiteral("<text:s text:c=\"%1\"/>").arg(spaces - 1);
        spaces = 0;
    };
    QString run;
    // Writes the pending plain characters, escaped. It is called before every space or special
    // character.
    const auto flushRun = [&] {
        out += Escaped(run);
        run.clear();
    };
    for (const QChar c : text) {
        // A space ends the text run first, so run and spaces are never pending together.
        if (c == u' ') {
            flushRun();
            ++spaces;
            continue;
        }
        flushSpaces();
        // Both a newline and the Unicode line separator become an explicit line break.
        if (c == u'\n' || c == QChar::LineSeparator) {
            flushRun();
            out += QStringLiteral("<text:line-break/>");
        } else if (c == u'\t') {
            flushRun();
            out += QStringLiteral("<text:tab/>");
        } else if (c.unicode() < 0x20) {
            flushRun();  // no control character is XML
        } else {
            run += c;
        }
    }
    // Only one of the two can still be pending here, so the order of these final flushes does not
    // change the output.
    flushRun();
    flushSpaces();
    return out;
}

// Two decimals and a unit, e.g. 180 becomes "180.00mm"; every length in the XML goes through this.
QString Mm(qreal mm) { return QString::number(mm, 'f', 2) + QStringLiteral("mm"); }

// The width of a word in mm, as the word processor sets it: DejaVu Sans.
class WordMeasure {
public:
    // A 1×1 image serves only as the paint device that gives the font metrics their resolution;
    // nothing is drawn on it.
    WordMeasure() : image_(1, 1, QImage::Format_RGB32) {
        // 720 dpi: fine enough that rounding to pixels does not show.
        image_.setDotsPerMeterX(28346);
        image_.setDotsPerMeterY(28346);
    }
    // Returns the advance width in mm at the given point size and weight, the same values the
    // paragraph styles in StylesXml use.
    qreal Width(const QString& word, qreal points, bool bold) const {
        QFont font(QStringLiteral("DejaVu Sans"));
        // If DejaVu Sans is not installed, the style hint lets Qt fall back to some sans-serif
        // font, so the widths are then only approximate.
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(points);
        font.setBold(bold);
        // The advance is in 720-dpi pixels; dividing by 720 gives inches and × 25.4 gives mm, so
        // 72 px is 2.54 mm.
        return QFontMetricsF(font, &image_).horizontalAdvance(word) / 720.0 * 25.4;
    }

private:
    QImage image_;
};

class OdfSink final : public ReportSink {
public:
    // Keeps a reference to the counter, so the counter must outlive the sink.
    explicit OdfSink(ProgressCounter& progress) : progress_(progress) {}

    // Each call ticks once. A title becomes a level-1 heading; every other kind becomes a
    // paragraph whose style name matches one defined in StylesXml, with "_20_" standing for a
    // space.
    void Text(TextKind kind, const QString& text) override {
        progress_.Tick();
        QString style;
        switch (kind) {
            case TextKind::Title: Heading(1, QStringLiteral("Heading_20_1"), text); return;
            case TextKind::Head: style = QStringLiteral("Head"); break;
            case TextKind::HeadLast: style = QStringLiteral("Head_20_last"); break;
            case TextKind::Body: style = QStringLiteral("Text_20_body"); break;
            case TextKind::Note: style = QStringLiteral("Note"); break;
            case TextKind::Item: style = QStringLiteral("Item"); break;
            case TextKind::StepTitle: style = QStringLiteral("Step_20_title"); break;
            case TextKind::StepLine: style = QStringLiteral("Step_20_line"); break;
        }
        body_ += QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>\n")
                     .arg(style, Content(kind == TextKind::Item ? QStringLiteral("• ") + text : text));
    }

    // Section headings from the layout are always level 2.
    void Heading(const QString& text) override { Heading(2, QStringLiteral("Heading_20_2"), text); }

    // Each call numbers its table from 1 onward, so table and column style names stay unique
    // within the document.
    void Table(const ReportTable& table) override {
        const int n = ++tables_;
        const QString name = QStringLiteral("Таблица%1").arg(n);
        // The headings set the column count; Row pads shorter rows with empty cells and ignores
        // extra cells.
        const qsizetype cols = table.headings.size();
        // Horizontal room taken by each cell beyond its text: 2 × 1 mm padding + 0.6 mm = 2.6 mm.
        const qreal padding = 2 * kCellPaddingMm + 0.6;
        // The cells in 9 points, or in 7.5 where only that keeps every figure
        // readable (a row of figures like 6,66666666666667E29).
        qreal cellPoints = 9;
        // The lambda captures cellPoints by reference, so changing cellPoints alters every later
        // measurement, including the WithReadableBreaks calls below. Headings are always measured
        // at 9 pt bold.
        const auto measure = [this, &cellPoints](const QString& word, bool heading) {
            return measure_.Width(word, heading ? 9 : cellPoints, heading);
        };
        bool readable = true;
        std::vector<qreal> widths = ColumnWidths(table, kTextWidthMm, padding, measure, &readable);
        // The 7.5-point widths are kept only if they make every figure readable; otherwise the
        // cells go back to 9 points and the first widths.
        if (!readable) {
            cellPoints = 7.5;
            std::vector<qreal> smaller = ColumnWidths(table, kTextWidthMm, padding, measure, &readable);
            if (readable)
                widths = std::move(smaller);
            else
                cellPoints = 9;
        }
        // Each table spans the full 180 mm text width (210 − 18 − 12).
        styles_ += QStringLiteral(
                       "<style:style style:name=\"%1\" style:family=\"table\"><style:table-properties "
                       "style:width=\"%2\" table:align=\"margins\" table:border-model=\"collapsing\" "
                       "fo:margin-bottom=\"2mm\"/></style:style>\n")
                       .arg(name, Mm(kTextWidthMm));
        for (qsizetype c = 0; c < cols; ++c) {
            // Columns without a computed width get 10 mm.
            const qreal w = c < static_cast<qsizetype>(widths.size()) ? widths[static_cast<std::size_t>(c)] : 10;
            // The relative width is the mm width × 100 rounded, e.g. 42.37 mm gives 4237*, so
            // columns keep their proportions even if the table is resized.
            styles_ += QStringLiteral(
                           "<style:style style:name=\"%1.C%2\" style:family=\"table-column\">"
                           "<style:table-column-properties style:column-width=\"%3\" "
                           "style:rel-column-width=\"%4*\"/></style:style>\n")
                           .arg(name)
                           .arg(c)
                           .arg(Mm(w))
                           .arg(qRound(w * 100));
        }
        // The same name serves as the table's name and as its style's name.
        body_ += QStringLiteral("<table:table table:name=\"%1\" table:style-name=\"%1\">\n").arg(name);
        for (qsizetype c = 0; c < cols; ++c)
            body_ += QStringLiteral("<table:table-column table:style-name=\"%1.C%2\"/>\n").arg(name).arg(c);
        // Headings sit in header rows, which OpenDocument repeats at the top of each page the
        // table spans.
        body_ += QStringLiteral("<table:table-header-rows>");
        Row(table.headings, cols, QStringLiteral("Heading_20_cell"), QStringLiteral("Table_20_heading"));
        body_ += QStringLiteral("</table:table-header-rows>\n");
        // Each body row ticks once, and only columns that have a width get readable breaks
        // inserted.
        for (const QStringList& texts : table.rows) {
            progress_.Tick();
            QStringList row = texts;
            for (qsizetype c = 0; c < row.size() && c < static_cast<qsizetype>(widths.size()); ++c)
                row[c] = WithReadableBreaks(row[c], widths[static_cast<std::size_t>(c)], padding, measure);
            // The paragraph style has to match cellPoints: Table_20_small is 7.5 pt and
            // Table_20_contents is 9 pt, the sizes the widths were measured at.
            Row(row, cols, QStringLiteral("Table_20_cell"),
                cellPoints < 9 ? QStringLiteral("Table_20_small") : QStringLiteral("Table_20_contents"));
        }
        body_ += QStringLiteral("</table:table>\n");
    }

    void Plot(const QString& heading, const PlotData& plot) override {
        Heading(heading);
        // The picture is painted on white first, since Format_RGB32 starts with undefined pixels.
        QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        // 5906 dots per metre is 150 dpi, which gives the picture its 16 × 10 cm physical size.
        image.setDotsPerMeterX(5906);  // 150 dpi
        image.setDotsPerMeterY(5906);
        {
            // The painter lives in its own block, so painting is finished before the image is
            // saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            PaintPlot(painter, QRectF(0, 0, kPlotWidth, kPlotHeight), plot, kPlotUnit);
        }
        // Opening the buffer write-only replaces any earlier contents of picture_; the package
        // holds a single Pictures/plot.png.
        QBuffer png(&picture_);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        // The frame is 160 mm wide, and its height keeps the pixel ratio: 160 × 590 / 945 ≈ 99.89
        // mm.
        const qreal widthMm = 160;
        body_ += QStringLiteral(
                     "<text:p text:style-name=\"Picture\"><draw:frame draw:name=\"График\" "
                     "text:anchor-type=\"as-char\" svg:width=\"%1\" svg:height=\"%2\" draw:z-index=\"0\">"
                     "<draw:image xlink:href=\"Pictures/plot.png\" xlink:type=\"simple\" xlink:show=\"embed\" "
                     "xlink:actuate=\"onLoad\"/></draw:frame></text:p>\n")
                     .arg(Mm(widthMm), Mm(widthMm * kPlotHeight / kPlotWidth));
    }

    // Must be called after all sink calls, because it reads the accumulated styles_, body_ and
    // picture_.
    QByteArray Package(const QString& title) const {
        ZipPackage zip;
        // OpenDocument readers expect the mimetype entry first and uncompressed; it is passed
        // false, like the PNG.
        zip.Add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", false);
        zip.Add(QStringLiteral("content.xml"), ContentXml().toUtf8());
        zip.Add(QStringLiteral("styles.xml"), StylesXml().toUtf8());
        zip.Add(QStringLiteral("meta.xml"), MetaXml(title).toUtf8());
        // The picture entry is added only when a plot was painted, the same test ManifestXml uses,
        // so the package and the manifest always agree.
        if (!picture_.isEmpty()) zip.Add(QStringLiteral("Pictures/plot.png"), picture_, false);
        zip.Add(QStringLiteral("META-INF/manifest.xml"), ManifestXml().toUtf8());
        return zip.Finish();
    }

private:
    // The outline level is the same one the chosen style declares as its default.
    void Heading(int level, const QString& style, const QString& text) {
        body_ += QStringLiteral("<text:h text:style-name=\"%1\" text:outline-level=\"%2\">%3</text:h>\n")
                     .arg(style)
                     .arg(level)
                     .arg(Content(text));
    }

    // Writes exactly cols cells and fills missing texts with empty paragraphs, so every row has as
    // many cells as the table has columns.
    void Row(const QStringList& texts, qsizetype cols, const QString& cellStyle, const QString& paragraphStyle) {
        body_ += QStringLiteral("<table:table-row>");
        for (qsizetype c = 0; c < cols; ++c) {
            body_ += QStringLiteral(
                         "<table:table-cell table:style-name=\"%1\" office:value-type=\"string\">"
                         "<text:p text:style-name=\"%2\">%3</text:p></table:table-cell>")
                         .arg(cellStyle, paragraphStyle, Content(c < texts.size() ? texts[c] : QString()));
        }
        body_ += QStringLiteral("</table:table-row>\n");
    }

    // One namespace set shared by the content, styles and meta roots.
    static QString Namespaces() {
        return QStringLiteral(
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
            "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
            "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\"");
    }

    // Declared in both content.xml and styles.xml, so that style:font-name="DejaVu Sans" resolves
    // in each.
    static QString FontDeclarations() {
        return QStringLiteral(
            "<office:font-face-decls><style:font-face style:name=\"DejaVu Sans\" svg:font-family=\"'DejaVu Sans'\" "
            "style:font-family-generic=\"swiss\" style:font-pitch=\"variable\"/></office:font-face-decls>\n");
    }

    // The cells' borders and fill: automatic styles, which word processors
    // apply to table cells (a common cell style they leave unused).
    static QString CellStyles() {
        // One border and padding string shared by the heading cells and the body cells.
        const QString border =
            QStringLiteral("fo:border=\"0.2mm solid #787878\" fo:padding=\"%1\"").arg(Mm(kCellPaddingMm));
        return QStringLiteral(
                   "<style:style style:name=\"Heading_20_cell\" style:family=\"table-cell\">"
                   "<style:table-cell-properties fo:background-color=\"#e6e6e6\" style:vertical-align=\"middle\" "
                   "%1/></style:style>\n"
                   "<style:style style:name=\"Table_20_cell\" style:family=\"table-cell\">"
                   "<style:table-cell-properties style:vertical-align=\"middle\" %1/></style:style>\n")
            .arg(border);
    }

    // The automatic styles (cell styles, then each table's styles) come before the body that
    // refers to them by name.
    QString ContentXml() const {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content ") + Namespaces() +
               QStringLiteral(">\n") + FontDeclarations() + QStringLiteral("<office:automatic-styles>\n") +
               CellStyles() + styles_ + QStringLiteral("</office:automatic-styles>\n<office:body><office:text>\n") +
               body_ + QStringLiteral("</office:text></office:body></office:document-content>\n");
    }

    // A paragraph style of the report: size in points, space below in mm.
    static QString ParagraphStyle(const QString& name, const QString& display, qreal points, qreal belowMm,
                                  const QString& more = {}, const QString& textMore = {}) {
        // The four-argument arg fills %1–%4, and the following calls fill %5 with the point size
        // and %6 with the extra text properties.
        return QStringLiteral(
                   "<style:style style:name=\"%1\" style:display-name=\"%2\" style:family=\"paragraph\" "
                   "style:parent-style-name=\"Standard\"><style:paragraph-properties fo:margin-top=\"0mm\" "
                   "fo:margin-bottom=\"%3\" %4/><style:text-properties fo:font-size=\"%5pt\" %6/></style:style>\n")
            .arg(name, display, Mm(belowMm), more)
            .arg(points)
            .arg(textMore);
    }

    // The paragraph sizes here must stay in step with the sizes Table measures at: 9 pt for cells
    // and bold headings, 7.5 pt for small cells.
    static QString StylesXml() {
        const QString bold = QStringLiteral("fo:font-weight=\"bold\"");
        const QString centred = QStringLiteral("fo:text-align=\"center\"");
        const QString keep = QStringLiteral("fo:keep-with-next=\"always\"");
        const QString indented = QStringLiteral("fo:margin-left=\"3mm\"");
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles ") + Namespaces() +
               QStringLiteral(">\n") + FontDeclarations() +
               QStringLiteral(
                   "<office:styles>\n"
                   "<style:default-style style:family=\"paragraph\"><style:paragraph-properties "
                   "fo:hyphenation-ladder-count=\"no-limit\"/><style:text-properties style:font-name=\"DejaVu Sans\" "
                   "fo:font-size=\"9.5pt\" fo:language=\"ru\" fo:country=\"RU\" fo:hyphenate=\"false\"/>"
                   "</style:default-style>\n"
                   "<style:style style:name=\"Standard\" style:family=\"paragraph\" style:class=\"text\"/>\n"
                   "<style:style style:name=\"Heading\" style:family=\"paragraph\" "
                   "style:parent-style-name=\"Standard\" "
                   "style:class=\"text\"><style:paragraph-properties fo:keep-with-next=\"always\"/>"
                   "<style:text-properties fo:font-weight=\"bold\"/></style:style>\n"
                   "<style:style style:name=\"Heading_20_1\" style:display-name=\"Heading 1\" "
                   "style:family=\"paragraph\" "
                   "style:parent-style-name=\"Heading\" style:default-outline-level=\"1\" style:class=\"text\">"
                   "<style:paragraph-properties fo:margin-top=\"0mm\" fo:margin-bottom=\"3mm\"/>"
                   "<style:text-properties fo:font-size=\"15pt\" fo:font-weight=\"bold\"/></style:style>\n"
                   "<style:style style:name=\"Heading_20_2\" style:display-name=\"Heading 2\" "
                   "style:family=\"paragraph\" "
                   "style:parent-style-name=\"Heading\" style:default-outline-level=\"2\" style:class=\"text\">"
                   "<style:paragraph-properties fo:margin-top=\"3.5mm\" fo:margin-bottom=\"1.5mm\"/>"
                   "<style:text-properties fo:font-size=\"11pt\" fo:font-weight=\"bold\"/></style:style>\n") +
               ParagraphStyle(QStringLiteral("Head"), QStringLiteral("Head"), 9.5, 0.8) +
               ParagraphStyle(QStringLiteral("Head_20_last"), QStringLiteral("Head last"), 9.5, 2) +
               ParagraphStyle(QStringLiteral("Text_20_body"), QStringLiteral("Text body"), 9.5, 1.5) +
               ParagraphStyle(QStringLiteral("Note"), QStringLiteral("Note"), 8.5, 1.5) +
               ParagraphStyle(QStringLiteral("Item"), QStringLiteral("Item"), 8.5, 0.8, indented) +
               ParagraphStyle(QStringLiteral("Step_20_title"), QStringLiteral("Step title"), 9.5, 0.6, keep, bold) +
               ParagraphStyle(QStringLiteral("Step_20_line"), QStringLiteral("Step line"), 8.5, 0.6, indented) +
               ParagraphStyle(QStringLiteral("Table_20_heading"), QStringLiteral("Table heading"), 9, 0, centred,
                              bold) +
               ParagraphStyle(QStringLiteral("Table_20_contents"), QStringLiteral("Table contents"), 9, 0, centred) +
               ParagraphStyle(QStringLiteral("Table_20_small"), QStringLiteral("Table small"), 7.5, 0, centred) +
               ParagraphStyle(QStringLiteral("Picture"), QStringLiteral("Picture"), 9.5, 2) +
               ParagraphStyle(QStringLiteral("Footer"), QStringLiteral("Footer"), 7.5, 0, centred) +
               QStringLiteral("</office:styles>\n") +
               QStringLiteral(
                   "<office:automatic-styles><style:page-layout style:name=\"A4\"><style:page-layout-properties "
                   "fo:page-width=\"210mm\" fo:page-height=\"297mm\" style:print-orientation=\"portrait\" "
                   "fo:margin-top=\"15mm\" fo:margin-bottom=\"6mm\" fo:margin-left=\"18mm\" fo:margin-right=\"12mm\"/>"
                   "<style:footer-style><style:header-footer-properties fo:min-height=\"0mm\" fo:margin-top=\"4mm\"/>"
                   "</style:footer-style></style:page-layout></office:automatic-styles>\n"
                   "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"A4\">"
                   "<style:footer><text:p text:style-name=\"Footer\">Страница <text:page-number "
                   "text:select-page=\"current\">1</text:page-number> из <text:page-count>1</text:page-count>"
                   "</text:p></style:footer></style:master-page></office:master-styles>\n"
                   "</office:document-styles>\n");
    }

    // The title is escaped because it goes into dc:title as element content.
    static QString MetaXml(const QString& title) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta ") + Namespaces() +
               QStringLiteral("><office:meta><meta:generator>Интерполирование</meta:generator><dc:title>") +
               Escaped(title) + QStringLiteral("</dc:title></office:meta></office:document-meta>\n");
    }

    // Lists the picture only under the same condition that Package uses to add it.
    QString ManifestXml() const {
        QString out = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
            "manifest:version=\"1.2\">\n"
            "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
            "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
            "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
            "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
            "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>\n");
        if (!picture_.isEmpty())
            out += QStringLiteral(
                "<manifest:file-entry manifest:full-path=\"Pictures/plot.png\" manifest:media-type=\"image/png\"/>\n");
        return out + QStringLiteral("</manifest:manifest>\n");
    }

    // Ticked by Text and by each table row.
    ProgressCounter& progress_;
    // Kept as a member so that every table measures with the same 720-dpi device.
    WordMeasure measure_;
    // Per-table automatic styles, added by Table in call order.
    QString styles_;
    QString body_;
    // PNG bytes of the plot; it stays empty when no Plot call happened.
    QByteArray picture_;
    // Count of tables so far, used to number their names.
    int tables_ = 0;
};

}  // namespace

// The counter's total is twice the layout's work: the sink's ticks account for the first half, and
// the packaging step, which reports nothing itself, is covered by Tell before it and Finish after
// it.
QByteArray ReportOdt(const ReportData& data, const ReportProgress& progress) {
    // The document, then its package (about as long again, in one call).
    ProgressCounter counter(progress, 2 * ReportWork(data));
    OdfSink sink(counter);
    LayReport(sink, data);
    counter.Tell();
    // The document title goes into meta.xml as dc:title.
    QByteArray package = sink.Package(QStringLiteral("Расчетные характеристики материала"));
    counter.Finish();  // a cancel pressed while the package was made still holds
    return package;
}

// ReportOdt builds the whole package in memory, so a failed write leaves nothing half-built behind
// it and reason gets the cause.
bool WriteReportOdt(const std::string& nativePath, const ReportData& data, QString* reason,
                    const ReportProgress& progress) {
    // The package is made in memory, then written whole.
    return TryWriteWholeFile(nativePath, ReportOdt(data, progress), reason);
}

// Converts the Qt path to the native form, then uses the overload above.
bool WriteReportOdt(const QString& path, const ReportData& data, QString* reason, const ReportProgress& progress) {
    return WriteReportOdt(ToNativePath(path), data, reason, progress);
}

}  // namespace report
