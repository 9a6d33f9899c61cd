#include "report/OdtReport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QUrl>

#include "bridge/QtText.h"
#include "report/WholeFile.h"

namespace report {

namespace {

// The plot's picture: 16 × 10 cm at 150 dpi.
constexpr int kPlotWidth = 945;
constexpr int kPlotHeight = 590;
constexpr qreal kPlotUnit = 150.0 / 96.0;

class DocumentSink final : public ReportSink {
public:
    explicit DocumentSink(QTextDocument& document) : document_(document), cursor_(&document) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        document_.setDefaultFont(font);
    }

    void Text(TextKind kind, const QString& text) override {
        QTextCharFormat chars;
        QTextBlockFormat block;
        block.setBottomMargin(3);
        switch (kind) {
            case TextKind::Title:
                chars.setFontPointSize(16);
                chars.setFontWeight(QFont::Bold);
                block.setHeadingLevel(1);
                block.setBottomMargin(8);
                break;
            case TextKind::Head:
            case TextKind::HeadLast:
            case TextKind::Body: chars.setFontPointSize(10); break;
            case TextKind::Note:
            case TextKind::StepLine: chars.setFontPointSize(9); break;
            case TextKind::Item:
                chars.setFontPointSize(9);
                block.setIndent(1);
                break;
            case TextKind::StepTitle:
                chars.setFontPointSize(10);
                chars.setFontWeight(QFont::Bold);
                block.setTopMargin(4);
                break;
        }
        if (kind == TextKind::StepLine) block.setLeftMargin(12);
        Block(block, chars, kind == TextKind::Item ? QStringLiteral("• ") + text : text);
    }

    void Heading(const QString& text) override {
        QTextBlockFormat block;
        block.setHeadingLevel(2);
        block.setTopMargin(10);
        block.setBottomMargin(4);
        QTextCharFormat chars;
        chars.setFontPointSize(12);
        chars.setFontWeight(QFont::Bold);
        Block(block, chars, text);
    }

    void Table(const ReportTable& table) override {
        const int cols = static_cast<int>(table.headings.size());
        const int rows = static_cast<int>(table.rows.size()) + 1;
        QTextTableFormat format;
        format.setHeaderRowCount(1);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        format.setBorder(0.5);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        qreal total = 0;
        for (const qreal w : table.widths) total += w;
        QList<QTextLength> widths;
        for (const qreal w : table.widths) widths << QTextLength(QTextLength::PercentageLength, 100 * w / total);
        format.setColumnWidthConstraints(widths);
        cursor_.movePosition(QTextCursor::End);
        QTextTable* grid = cursor_.insertTable(rows, cols, format);
        QTextCharFormat heading;
        heading.setFontWeight(QFont::Bold);
        heading.setFontPointSize(9);
        QTextCharFormat body;
        body.setFontPointSize(9);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        const auto put = [&](int r, int c, const QString& text, const QTextCharFormat& chars) {
            QTextCursor cell = grid->cellAt(r, c).firstCursorPosition();
            cell.setBlockFormat(centred);
            cell.insertText(text, chars);
        };
        for (int c = 0; c < cols; ++c) put(0, c, table.headings[c], heading);
        for (int r = 1; r < rows; ++r) {
            const QStringList& row = table.rows[static_cast<std::size_t>(r - 1)];
            for (int c = 0; c < cols && c < row.size(); ++c) put(r, c, row[c], body);
        }
        cursor_.movePosition(QTextCursor::End);
        first_ = false;
    }

    void Plot(const QString& heading, const PlotData& plot) override {
        Heading(heading);
        QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            PaintPlot(painter, QRectF(0, 0, kPlotWidth, kPlotHeight), plot, kPlotUnit);
        }
        const QUrl name(QStringLiteral("plot.png"));
        document_.addResource(QTextDocument::ImageResource, name, image);
        QTextImageFormat picture;
        picture.setName(name.toString());
        // 16 cm wide on the page.
        picture.setWidth(16.0 / 2.54 * 72);
        picture.setHeight(16.0 / 2.54 * 72 * kPlotHeight / kPlotWidth);
        cursor_.movePosition(QTextCursor::End);
        cursor_.insertBlock();
        cursor_.insertImage(picture);
    }

private:
    void Block(const QTextBlockFormat& block, const QTextCharFormat& chars, const QString& text) {
        cursor_.movePosition(QTextCursor::End);
        if (first_) {
            cursor_.setBlockFormat(block);
            first_ = false;
        } else {
            cursor_.insertBlock(block);
        }
        cursor_.insertText(text, chars);
    }

    QTextDocument& document_;
    QTextCursor cursor_;
    bool first_ = true;
};

}  // namespace

std::unique_ptr<QTextDocument> MakeReportDocument(const ReportData& data) {
    auto document = std::make_unique<QTextDocument>();
    document->setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Расчетные характеристики материала"));
    DocumentSink sink(*document);
    LayReport(sink, data);
    return document;
}

bool WriteReportOdt(const std::string& nativePath, const ReportData& data, QString* reason) {
    const std::unique_ptr<QTextDocument> document = MakeReportDocument(data);
    // The package is made in memory, then written whole.
    QBuffer package;
    package.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&package, "ODF");
    if (!writer.write(document.get())) return false;
    return TryWriteWholeFile(nativePath, package.data(), reason);
}

bool WriteReportOdt(const QString& path, const ReportData& data, QString* reason) {
    return WriteReportOdt(ToNativePath(path), data, reason);
}

}  // namespace report
