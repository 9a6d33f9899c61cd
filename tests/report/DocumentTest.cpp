// The report as a document to sign: the kinds of report (one list for the
// command line, the menu, --help and the manual page; an unknown ending
// refused), the ODT's headings and footer fields (as LibreOffice reads them),
// no word broken in a table heading, print and PDF paginated alike, computed
// figures with their rounding's places, and a table without numbers said
// once. Under the point and the comma alike where numbers show.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <vector>

#include "core/CellStore.h"
#include "core/DataSource.h"
#include "core/PropertyTable.h"
#include "report/OdtReport.h"
#include "bridge/QtText.h"
#include "report/Report.h"
#include "report/ReportTypes.h"
#include "report/ZipPackage.h"
#include "tests/ExternalTool.h"
#include "tests/ProgramOutput.h"

namespace {

const QString kProgram = QStringLiteral(INTERP_PROGRAM);
const QString kFixture = QStringLiteral(INTERP_FIXTURE);

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run RunProgram(const QStringList& args, const QString& workingDirectory) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingDirectory);
    process.start(kProgram, args);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            programoutput::Printed(process.readAllStandardOutput()),
            programoutput::Printed(process.readAllStandardError())};
}

// A table of rows {temperature, yield, tensile} of grade 09Г2С.
core::CellStore TableOf(const std::vector<std::array<const char16_t*, 3>>& rows) {
    core::CellStore table(core::property_table::kColumns, static_cast<int>(rows.size()) + 1);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        table.SetCell(1, r, u"09Г2С");
        for (int c = 0; c < 3; ++c) table.SetCell(2 + c, r, rows[i][static_cast<std::size_t>(c)]);
    }
    return table;
}

// A table like r300.ani: 300 rows, some interpolated, design temperatures.
report::ReportData LongReport(char16_t separator) {
    core::CellStore table(core::property_table::kColumns, 301);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    for (int r = 1; r <= 300; ++r) {
        table.SetCell(1, r, u"12Х18Н10Т");
        table.SetCell(2, r, report::ToU16(QString::number(20 + r * 2)));
        table.SetCell(3, r, report::ToU16(QString::number(245.0 - r * 0.25, 'f', 2)));
        table.SetCell(4, r, report::ToU16(QString::number(500.0 - r * 0.2, 'f', 2)));
    }
    report::ReportOptions options;
    for (int r = 2; r < 300; r += 7) options.source.interpolated.push_back(core::RowMark(table, r));
    return report::MakeReportData(table, u"1.5", u"2.6", {u"100", u"250,5", u"400"}, QString(), separator,
                                  QDateTime::currentDateTime(), options);
}

QString Unzipped(const QString& package, const QString& member) {
    return QString::fromUtf8(externaltool::RunTool(QStringLiteral(INTERP_UNZIP),
                                                   {QStringLiteral("-p"), externaltool::ToolPath(package), member})
                                 .out);
}

// The ODT converted by LibreOffice to PDF; empty without LibreOffice.
QString OfficePdf(const QString& odt, QTemporaryDir& dir) {
    if (QStringLiteral(INTERP_SOFFICE).isEmpty()) return {};
    const externaltool::ToolRun convert = externaltool::RunTool(
        QStringLiteral(INTERP_SOFFICE),
        {QStringLiteral("-env:UserInstallation=file://") +
             externaltool::ToolPath(dir.filePath(QStringLiteral("profile"))),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
         QStringLiteral("--outdir"), externaltool::ToolPath(dir.filePath(QStringLiteral("office"))),
         externaltool::ToolPath(odt)},
        180000);
    const QString pdf =
        dir.filePath(QStringLiteral("office/") + QFileInfo(odt).completeBaseName() + QStringLiteral(".pdf"));
    return convert.finished && QFile::exists(pdf) ? pdf : QString();
}

// The words of every table heading of the report.
QStringList HeadingWords(const report::ReportData& data) {
    QStringList words;
    for (const report::ReportTable* table : {&data.properties, &data.temperatures, &data.stresses})
        for (const QString& heading : table->headings) words << heading.simplified().split(u' ');
    words.removeDuplicates();
    return words;
}

// The lines of a PDF's text, each with its blanks trimmed.
QStringList Lines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\n\\f]")))) lines << line.trimmed();
    return lines;
}

// The words of the report's pages, line by line of the text without layout:
// as the PDF writer paints them, or as LibreOffice sets the ODT; none when
// it could not be written or converted.
QStringList PageWords(const QString& kind, const report::ReportData& data, QTemporaryDir& dir) {
    QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    if (kind == QStringLiteral("pdf")) {
        if (!report::WriteReportPdf(pdf, data)) return {};
    } else {
        const QString odt = dir.filePath(QStringLiteral("r.odt"));
        if (!report::WriteReportOdt(odt, data)) return {};
        pdf = OfficePdf(odt, dir);
        if (pdf.isEmpty()) return {};
    }
    QStringList words;
    for (const QString& line : Lines(externaltool::PdfText(pdf, false))) words << line.split(u' ', Qt::SkipEmptyParts);
    return words;
}

// Whether a figure in "E" notation shows whole among the words of a page's
// text, or broken once, before its exponent (the two lines of a cell may
// stand apart in the text, among its neighbours' lines).
bool Readable(const QStringList& words, const QString& figure) {
    const qsizetype e = figure.lastIndexOf(u'E');
    return words.contains(figure) || (words.contains(figure.left(e)) && words.contains(figure.mid(e)));
}

}  // namespace

class DocumentTest : public QObject {
    Q_OBJECT

private slots:
    void unknownEndingIsAUsageError_data();
    void unknownEndingIsAUsageError();
    void helpAndManualNameEveryKind();
    void zipEntriesAreSound();
    void odtHasHeadingsAndPageFields();
    void noWordBreaksInAHeading_data();
    void noWordBreaksInAHeading();
    void columnsHoldTheirLongestWord();
    void figuresStayReadableInATable_data();
    void figuresStayReadableInATable();
    void printAndPdfPaginateAlike();
    void computedFiguresShowTheirPlaces_data();
    void computedFiguresShowTheirPlaces();
    void tableWithoutNumbersSaysSoOnce();
};

void DocumentTest::unknownEndingIsAUsageError_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("kind");  // what the file starts with; empty: no file
    QTest::newRow("x.docx (a PDF under a Word name)") << QStringLiteral("x.docx") << 2 << QString();
    QTest::newRow("no ending") << QStringLiteral("report") << 2 << QString();
    QTest::newRow("empty name") << QString() << 2 << QString();
    QTest::newRow("ending alone in the folder's name") << QStringLiteral("a.pdf/x") << 2 << QString();
    QTest::newRow("upper-case PDF") << QStringLiteral("X.PDF") << 3 << QStringLiteral("%PDF");
    QTest::newRow("ODT") << QStringLiteral("x.odt") << 3 << QStringLiteral("PK");
}

// The kind follows the ending; any other is refused before anything is
// read or written, naming the endings known (3: the fixture lacks a figure).
void DocumentTest::unknownEndingIsAUsageError() {
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a.pdf")));
    const Run run = RunProgram({QStringLiteral("--report"), name, kFixture}, dir.path());
    QCOMPARE(run.code, code);
    if (kind.isEmpty()) {
        QVERIFY2(run.err.contains(QStringLiteral("Неизвестный вид отчета")), qPrintable(run.err));
        for (const report::ReportType& type : report::ReportTypes())
            QVERIFY2(run.err.contains(type.ending.toString()), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("--help")));
        // Nothing written: the folder holds what it held.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("a.pdf")});
        QCOMPARE(QDir(dir.filePath(QStringLiteral("a.pdf"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    } else {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(4).startsWith(kind.toLatin1()));
    }
}

// --help and the manual page name every kind of the program's one list (the
// manual page where the build writes one: a cross-built program has none).
void DocumentTest::helpAndManualNameEveryKind() {
    QTemporaryDir dir;
    const Run help = RunProgram({QStringLiteral("--help")}, dir.path());
    QCOMPARE(help.code, 0);
    QVERIFY(!help.out.contains(QStringLiteral("PDF-файл")));
    for (const report::ReportType& type : report::ReportTypes()) {
        const QString line = type.ending.toString() + QStringLiteral(" (") + type.name.toString() + u')';
        QVERIFY2(help.out.simplified().contains(line), qPrintable(help.out));
    }
#ifdef INTERP_MANUAL
    QFile manual(QStringLiteral(INTERP_MANUAL));
    QVERIFY2(manual.open(QIODevice::ReadOnly), INTERP_MANUAL);
    const QString page = QString::fromUtf8(manual.readAll());
    QVERIFY(!page.contains(QStringLiteral("@REPORT_TYPES@")));
    for (const report::ReportType& type : report::ReportTypes())
        QVERIFY2(page.contains(QStringLiteral(".B ") + type.ending.toString() + u'\n' + type.manualName.toString()),
                 qPrintable(page));
#else
    QSKIP("--help checked; this build writes no manual page");
#endif
}

// The package's zip: stored and deflated entries that unzip tests whole.
void DocumentTest::zipEntriesAreSound() {
    QCOMPARE(report::ZipPackage::Crc32("123456789"), 0xCBF43926u);  // the check value of CRC-32
    report::ZipPackage zip;
    QByteArray big;
    for (int i = 0; i < 20000; ++i) big += QByteArray::number(i % 97) + ' ';
    zip.Add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", false);
    zip.Add(QStringLiteral("big.txt"), big);
    zip.Add(QStringLiteral("имя.txt"), "text");
    zip.Add(QStringLiteral("empty"), QByteArray());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zip"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = zip.Finish();
    file.write(bytes);
    file.close();
    // The mimetype first and stored, at offset 38 as OpenDocument asks.
    QCOMPARE(bytes.mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(bytes.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
    const externaltool::ToolRun test =
        externaltool::RunTool(QStringLiteral(INTERP_UNZIP), {QStringLiteral("-t"), externaltool::ToolPath(path)});
    QCOMPARE(test.exitCode, 0);
    QCOMPARE(externaltool::RunTool(QStringLiteral(INTERP_UNZIP),
                                   {QStringLiteral("-p"), externaltool::ToolPath(path), QStringLiteral("big.txt")})
                 .out,
             big);
    // A name beyond ASCII is flagged UTF-8 and listed as it is.
    const QString listing = QString::fromUtf8(
        externaltool::RunTool(QStringLiteral(INTERP_UNZIP), {QStringLiteral("-l"), externaltool::ToolPath(path)}).out);
    QVERIFY2(listing.contains(QStringLiteral("имя.txt")), qPrintable(listing));
    QVERIFY(bytes.size() < big.size() / 2);  // deflated
}

// Headings are text:h with outline levels (the navigator and a table of
// contents see them), the footer has the page fields, and LibreOffice's
// rendering numbers every page "Страница N из M".
void DocumentTest::odtHasHeadingsAndPageFields() {
    QTemporaryDir dir;
    const QString odt = dir.filePath(QStringLiteral("long.odt"));
    const report::ReportData data = LongReport(u',');
    QVERIFY(report::WriteReportOdt(odt, data));
    const QString content = Unzipped(odt, QStringLiteral("content.xml"));
    const QString styles = Unzipped(odt, QStringLiteral("styles.xml"));
    QVERIFY(content.contains(
        QStringLiteral("<text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">Расчетные характеристики")));
    for (const QString& part : {QStringLiteral("1. Таблица свойств"), QStringLiteral("2. Замечания к данным"),
                                QStringLiteral("Допускаемые напряжения"), QStringLiteral("График")})
        QVERIFY2(QRegularExpression(QStringLiteral("<text:h [^>]*text:outline-level=\"2\">[^<]*") +
                                    QRegularExpression::escape(part))
                     .match(content)
                     .hasMatch(),
                 qPrintable(part));
    QVERIFY(content.contains(QStringLiteral("<table:table-header-rows>")));
    QVERIFY(styles.contains(QStringLiteral("<text:page-number text:select-page=\"current\">")));
    QVERIFY(styles.contains(QStringLiteral("<text:page-count>")));

    const QString pdf = OfficePdf(odt, dir);
    if (QStringLiteral(INTERP_SOFFICE).isEmpty()) QSKIP("LibreOffice is not installed (scripts/deps.sh test)");
    QVERIFY(!pdf.isEmpty());
    const QStringList pages = externaltool::PdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 8, qPrintable(QString::number(pages.size())));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QVERIFY2(pages[p].contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(pages.size())),
                 qPrintable(QString::number(p + 1)));
        // A table going on over the page starts with its heading row again.
        if (p > 0 && pages[p].contains(QStringLiteral("12Х18Н10Т")))
            QVERIFY(pages[p].contains(QStringLiteral("Марка стали")));
    }
}

void DocumentTest::noWordBreaksInAHeading_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("kgf");
    QTest::newRow("PDF") << QStringLiteral("pdf") << false;
    QTest::newRow("PDF, kgf/mm²") << QStringLiteral("pdf") << true;
    QTest::newRow("ODT as LibreOffice sets it") << QStringLiteral("odt") << false;
    QTest::newRow("ODT, kgf/mm²") << QStringLiteral("odt") << true;
}

// Every word of a table heading comes out whole on one line: "Температур а",
// "интерполирова на" were what the narrow columns gave.
void DocumentTest::noWordBreaksInAHeading() {
    QFETCH(QString, kind);
    QFETCH(bool, kgf);
    const core::CellStore table =
        TableOf({{u"20", u"245", u"410"}, {u"200", u"211,5", u"430"}, {u"300", u"186", u"450"}});
    report::ReportOptions options;
    options.kgf = kgf;
    options.source.interpolated.push_back(core::RowMark(table, 2));
    const report::ReportData data =
        report::MakeReportData(table, u"1,5", u"2,6", {u"250"}, QString(), u',', QDateTime::currentDateTime(), options);
    if (kind == QStringLiteral("odt") && QStringLiteral(INTERP_SOFFICE).isEmpty())
        QSKIP("LibreOffice is not installed (scripts/deps.sh test)");
    // Word by word: the text without layout has a table's cell lines in order.
    QTemporaryDir dir;
    const QStringList words = PageWords(kind, data, dir);
    QVERIFY(!words.isEmpty());
    for (const QString& word : HeadingWords(data))
        QVERIFY2(words.contains(word), qPrintable(word + QStringLiteral(" broken in: ") + words.join(u'|')));
    QVERIFY(words.contains(QStringLiteral("интерполирована")));
}

void DocumentTest::figuresStayReadableInATable_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("kgf");
    QTest::addColumn<QChar>("separator");
    // clang-format off
    QTest::newRow("PDF, comma")          << QStringLiteral("pdf") << false << QChar(u',');
    QTest::newRow("PDF, point")          << QStringLiteral("pdf") << false << QChar(u'.');
    QTest::newRow("PDF, kgf/mm², comma") << QStringLiteral("pdf") << true  << QChar(u',');
    QTest::newRow("ODT, comma")          << QStringLiteral("odt") << false << QChar(u',');
    QTest::newRow("ODT, kgf/mm², comma") << QStringLiteral("odt") << true  << QChar(u',');
    // clang-format on
}

// Every figure of the tables comes out whole on one line or, where the
// columns cannot hold them whole, broken once, before its exponent:
// "6,66666666666667E29" was broken over three lines ("6," "6666666666"
// "6667E29") in the stresses table.
void DocumentTest::figuresStayReadableInATable() {
    QFETCH(QString, kind);
    QFETCH(bool, kgf);
    QFETCH(QChar, separator);
    const core::CellStore table =
        TableOf({{u"20", u"1E30", u"1E30"}, {u"100", u"1E30", u"2E30"}, {u"200", u"285", u"450"}});
    report::ReportOptions options;
    options.kgf = kgf;
    const report::ReportData data = report::MakeReportData(table, u"1.5", u"2.6", {u"50"}, QString(),
                                                           separator.unicode(), QDateTime::currentDateTime(), options);
    if (kind == QStringLiteral("odt") && QStringLiteral(INTERP_SOFFICE).isEmpty())
        QSKIP("LibreOffice is not installed (scripts/deps.sh test)");
    QTemporaryDir dir;
    const QStringList words = PageWords(kind, data, dir);
    QVERIFY(!words.isEmpty());
    const QString quotient = QStringLiteral("6") + separator + QStringLiteral("66666666666667E29");
    QCOMPARE(data.stresses.rows[1][3].split(u' ').front(), quotient);
    for (const report::ReportTable* shown : {&data.properties, &data.temperatures, &data.stresses})
        for (const QStringList& row : shown->rows)
            for (const QString& cell : row)
                for (const QString& word : cell.split(u' ', Qt::SkipEmptyParts))
                    if (word.contains(u'E'))
                        QVERIFY2(Readable(words, word),
                                 qPrintable(word + QStringLiteral(" broken in: ") + words.join(u'|')));
}

// Each column is at least its heading's longest word plus the padding; the
// widths fill the table; a grade too long for any layout leaves the headings theirs.
void DocumentTest::columnsHoldTheirLongestWord() {
    const auto measure = [](const QString& word, bool heading) {
        return static_cast<qreal>(word.size()) * (heading ? 2.0 : 1.0);
    };
    report::ReportTable table;
    table.headings = {QStringLiteral("№"), QStringLiteral("Марка стали"), QStringLiteral("Температура, град")};
    table.widths = {1, 1, 1};
    table.rows = {{QStringLiteral("1"), QStringLiteral("09Г2С"), QStringLiteral("20")}};
    std::vector<qreal> widths = report::ColumnWidths(table, 60, 2, measure);
    QCOMPARE(widths.size(), std::size_t{3});
    QCOMPARE(widths[0] + widths[1] + widths[2], 60.0);
    QVERIFY(widths[2] >= 2 * 12 + 2);  // "Температура,"
    QVERIFY(widths[1] >= 2 * 5 + 2);
    table.rows.push_back({QStringLiteral("2"), QString(80, u'Ж'), QStringLiteral("20")});
    widths = report::ColumnWidths(table, 60, 2, measure);
    QVERIFY(widths[2] >= 2 * 12 + 2);
    QVERIFY(std::abs(widths[0] + widths[1] + widths[2] - 60.0) < 1e-9);
}

// A table like r300.ani breaks its pages at the same rows in the print
// preview (a printer of 1200 dpi, or of the screen's) and in the PDF: the
// footers say the same "Страница N из M".
void DocumentTest::printAndPdfPaginateAlike() {
    for (const char16_t separator : {u'.', u','}) {
        const report::ReportData data = LongReport(separator);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        const int pdfPages = report::PaintReport(pdf, data);
        QVERIFY(pdfPages >= 10);
        QTemporaryDir dir;
        for (const QPrinter::PrinterMode mode : {QPrinter::HighResolution, QPrinter::ScreenResolution}) {
            QPrinter printer(mode);
            printer.setOutputFormat(QPrinter::PdfFormat);
            const QString printed = dir.filePath(QStringLiteral("printed%1.pdf").arg(static_cast<int>(mode)));
            printer.setOutputFileName(printed);
            QCOMPARE(report::PaintReport(printer, data), pdfPages);
            // What was printed has the pages counted, and the first row of each page is the PDF's.
            const QStringList printedPages = externaltool::PdfText(printed).split(u'\f', Qt::SkipEmptyParts);
            QCOMPARE(printedPages.size(), qsizetype{pdfPages});
            QVERIFY(printedPages.back().contains(QStringLiteral("Страница %1 из %1").arg(pdfPages)));
        }
    }
}

void DocumentTest::computedFiguresShowTheirPlaces_data() {
    QTest::addColumn<char16_t>("separator");
    QTest::newRow("point") << u'.';
    QTest::newRow("comma") << u',';
}

// A stress of 118 MPa to tenths is "118,0" beside "150,7"; interpolated
// strengths to hundredths; typed values as typed; [σ]20/[σ]t to four
// significant digits; factors with the regional mark.
void DocumentTest::computedFiguresShowTheirPlaces() {
    QFETCH(char16_t, separator);
    const core::CellStore table =
        TableOf({{u"20", u"226", u"410,0"}, {u"100", u"177", u"306,8"}, {u"200", u"245.50", u"500"}});
    const report::ReportData data = report::MakeReportData(table, u"1.5", u"2,6", {u"20", u"150", u"200"}, QString(),
                                                           separator, QDateTime::currentDateTime());
    const auto marked = [separator](QString text) { return text.replace(u'.', QChar(separator)); };
    // 226 / 1,5 = 150,67 -> 150,7; 177 / 1,5 = 118 -> 118,0.
    QCOMPARE(data.stresses.rows[0].last(), marked(QStringLiteral("150.7")));
    QCOMPARE(data.stresses.rows[1].last(), marked(QStringLiteral("118.0")));
    QCOMPARE(data.stresses.rows[1][3], marked(QStringLiteral("118.00")));  // Rp / np to hundredths
    QCOMPARE(data.stressAt20, QStringLiteral("[σ]20 = ") + marked(QStringLiteral("150.7")) + QStringLiteral(" МПа"));
    // 20: a row, its values as typed; 150: between rows 2 and 3, to hundredths; 200: "245.50" as typed.
    QCOMPARE(data.temperatures.rows[0][1], QStringLiteral("226"));
    QCOMPARE(data.temperatures.rows[0][2], marked(QStringLiteral("410.0")));
    QCOMPARE(data.temperatures.rows[1][1], marked(QStringLiteral("211.25")));
    QCOMPARE(data.temperatures.rows[1][2], marked(QStringLiteral("403.40")));
    QCOMPARE(data.temperatures.rows[2][1], marked(QStringLiteral("245.50")));
    // [σ]20/[σ]t: 150,7 / 118,0 (at 100) is not listed; at 20 it is 1,000.
    QCOMPARE(data.temperatures.rows[0][4], marked(QStringLiteral("1.000")));
    QCOMPARE(data.yieldFactor, marked(QStringLiteral("1.5")));
    QCOMPARE(data.tensileFactor, marked(QStringLiteral("2.6")));
    // The plot labels its marks as the table shows them (it showed "403,4" and "410" beside "403,40" and "410,0").
    QCOMPARE(data.plot.marks.size(), std::size_t{3});
    for (std::size_t i = 0; i < data.plot.marks.size(); ++i) {
        const report::PlotMark& mark = data.plot.marks[i];
        const QStringList& row = data.temperatures.rows[i];
        QCOMPARE(mark.yieldText, row[1]);
        QCOMPARE(mark.tensileText, row[2]);
        QCOMPARE(mark.stressText, row[3]);
    }
}

// No row of numbers: one sentence says so, not "вне диапазона" for each temperature.
void DocumentTest::tableWithoutNumbersSaysSoOnce() {
    core::CellStore table(core::property_table::kColumns, 4);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    const report::ReportData data =
        report::MakeReportData(table, u"1.5", u"2.6", {u"20", u"100"}, QString(), u',', QDateTime::currentDateTime());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    QVERIFY(report::WriteReportPdf(pdf, data));
    const QString text = externaltool::PdfText(pdf, false).simplified();
    QVERIFY2(!text.contains(QStringLiteral("вне диапазона")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("В таблице свойств нет строк с числами")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Расчетные температуры не заданы")));
}

QTEST_MAIN(DocumentTest)
#include "DocumentTest.moc"
