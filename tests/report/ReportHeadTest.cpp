// The report's head and end as the reader sees them in the PDF (pdftotext)
// and the ODT (its content.xml): which file the data are from and whether
// they are that file's, the object, the document's number and the signature
// lines; and a long report's progress, whose cancel writes nothing.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include "core/CellStore.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "report/OdtReport.h"
#include "report/Report.h"
#include "tests/ExternalTool.h"

// Checks the head and end of PDF and ODT reports. Each report is built by MakeReportData from a
// generated property table, and the checks cover the file line, the unsaved-changes warning, the
// object, document-number and signature lines, progress reporting, and cancellation. PdfOf and
// OdtOf write into a QTemporaryDir and return the report's text. Joined strips whitespace from
// both the report text and the expected text, so layout differences between the two formats don't
// matter. Q_DECLARE_METATYPE lets ReportSignature be a QTest data column.
Q_DECLARE_METATYPE(core::ReportSignature)

namespace {

// Both paths come from build-time macros: the program under test and its property-file fixture.
const QString kProgram = QStringLiteral(INTERP_PROGRAM);
const QString kFixture = QStringLiteral(INTERP_FIXTURE);

core::CellStore Table(int rows) {
    core::CellStore table(core::property_table::kColumns, rows + 1);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    for (int r = 1; r <= rows; ++r) {
        table.SetCell(1, r, u"20");
        table.SetCell(2, r, core::FloatToStr(20 + r, u'.'));
        table.SetCell(3, r, core::FloatToStr(245.5 - 0.01 * r, u'.'));
        table.SetCell(4, r, u"410");
    }
    return table;
}

// Texts in reading order with every blank taken out: pdftotext and the
// ODF writer each break and space lines their own way.
QString Joined(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

QString PdfOf(const report::ReportData& data, const QTemporaryDir& dir) {
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // A failed write yields "(not written)", which holds none of the expected texts, so every
    // check on it fails and prints it.
    if (!report::WriteReportPdf(pdf, data)) return QStringLiteral("(not written)");
    return Joined(externaltool::PdfText(pdf, false));
}

// The ODT's text: content.xml without its tags, entities resolved.
QString OdtOf(const report::ReportData& data, const QTemporaryDir& dir) {
    const QString odt = dir.filePath(QStringLiteral("r.odt"));
    if (!report::WriteReportOdt(odt, data)) return QStringLiteral("(not written)");
    // unzip -p writes the named member to stdout, so content.xml is read without being extracted
    // to disk.
    const externaltool::ToolRun unzip =
        externaltool::RunTool(QStringLiteral(INTERP_UNZIP),
                              {QStringLiteral("-p"), externaltool::ToolPath(odt), QStringLiteral("content.xml")});
    QString text = QString::fromUtf8(unzip.out);
    // Tags are removed before entities are resolved, so an escaped "&lt;b&gt;" in the text
    // survives as "<b>" and is not taken for a tag.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // "&amp;" is resolved last, so "&amp;amp;" (an escaped "&amp;") becomes "&amp;" and is not
    // resolved a second time to "&". The markup row of the signature test depends on this.
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return Joined(text);
}

std::size_t FilesIn(const QString& folder) {
    // Hidden files are counted too, so a hidden temporary left behind by a cancelled write would
    // change the count.
    return static_cast<std::size_t>(QDir(folder).entryList(QDir::Files | QDir::Hidden).size());
}

}  // namespace

class ReportHeadTest : public QObject {
    Q_OBJECT

private slots:
    void headSaysWhetherTheDataAreTheFiles_data();
    void headSaysWhetherTheDataAreTheFiles();
    void commandLineGivesTheAbsoluteName();
    void particularsAndSignatureLines_data();
    void particularsAndSignatureLines();
    void progressIsToldUpToTheWhole_data();
    void progressIsToldUpToTheWhole();
    void cancelLeavesTheEarlierFileAndNoNewOne_data();
    void cancelLeavesTheEarlierFileAndNoNewOne();
};

// Each row names a text the head must hold and one it must not. With a file name and unsaved
// edits, the warning must appear and the no-file line must not. With no name, the no-file line
// must appear whether or not the data were edited. The separator is varied to show it doesn't
// change the head.
void ReportHeadTest::headSaysWhetherTheDataAreTheFiles_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<char16_t>("separator");
    QTest::addColumn<QString>("has");
    QTest::addColumn<QString>("hasNot");
    const QString warning = QStringLiteral("Внимание: отчет показывает несохраненные изменения");
    const QString noFile = QStringLiteral("Файл: нет — данные не сохранены ни в одном файле");
    const QString file = QStringLiteral("/data/проект/r300.ani");
    // The fault this came from: a PDF of retyped figures read "Файл: …/r300.ani (изменен …)" alone.
    QTest::newRow("report of unsaved edits") << file << true << u'.' << warning << noFile;
    QTest::newRow("report of unsaved edits, comma") << file << true << u',' << warning << noFile;
    QTest::newRow("report of the saved file") << file << false << u'.' << QStringLiteral("Файл: ") + file << warning;
    QTest::newRow("never saved") << QString() << true << u'.' << noFile << warning;
    QTest::newRow("never saved, untouched") << QString() << false << u',' << noFile << warning;
}

void ReportHeadTest::headSaysWhetherTheDataAreTheFiles() {
    QFETCH(QString, fileName);
    QFETCH(bool, unsaved);
    QFETCH(char16_t, separator);
    QFETCH(QString, has);
    QFETCH(QString, hasNot);
    report::ReportOptions options;
    options.unsavedChanges = unsaved;
    // The arguments are the table, the two factor texts, the design temperatures, the file name,
    // the decimal separator, the report's time and the options.
    const report::ReportData data = report::MakeReportData(Table(3), u"1.5", u"2.6", {u"25"}, fileName, separator,
                                                           QDateTime::currentDateTime(), options);
    QTemporaryDir dir;
    const QString pdf = PdfOf(data, dir);
    const QString odt = OdtOf(data, dir);
    // Both formats get the same checks. The name check runs whenever a name is given, so an
    // unsaved report must show both the name and the warning.
    for (const QString& text : {pdf, odt}) {
        QVERIFY2(text.contains(Joined(has)), qPrintable(text.left(400)));
        QVERIFY2(!text.contains(Joined(hasNot)), qPrintable(text.left(400)));
        if (!fileName.isEmpty()) QVERIFY(text.contains(Joined(QStringLiteral("Файл: ") + fileName)));
    }
}

// A relative name on the command line is named absolute in the report.
void ReportHeadTest::commandLineGivesTheAbsoluteName() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(kFixture, dir.filePath(QStringLiteral("steel.ani"))));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    // Both names are relative to the working directory; the PDF is written there as r.pdf. The
    // exit code is not compared, only the PDF's text.
    process.start(kProgram, {QStringLiteral("--report"), QStringLiteral("r.pdf"), QStringLiteral("steel.ani")});
    QVERIFY(process.waitForFinished(60000));
    const QString text = Joined(externaltool::PdfText(dir.filePath(QStringLiteral("r.pdf")), false));
    // The expected name is the copy's absolute path, as QFileInfo resolves it.
    const QString absolute = QFileInfo(dir.filePath(QStringLiteral("steel.ani"))).absoluteFilePath();
    QVERIFY2(text.contains(Joined(QStringLiteral("Файл: ") + absolute)), qPrintable(text.left(400)));
    // The data come straight from the file, so the unsaved warning must be absent.
    QVERIFY(!text.contains(QStringLiteral("несохраненные")));
}

void ReportHeadTest::particularsAndSignatureLines_data() {
    QTest::addColumn<core::ReportSignature>("signature");
    QTest::addColumn<QStringList>("texts");
    // A field left empty is printed as a line to fill in by hand: the long blank for names and the
    // object, the short one for the signature, the date and the document number.
    const QString blank = QStringLiteral("______________________________");
    const QString shortBlank = QStringLiteral("______________");
    // After each name comes the short blank for the signature, then "(подпись) Дата:" and the
    // date.
    QTest::newRow("all given") << core::ReportSignature{u"Сосуд В-1",  u"РР-12/3",      u"Иванов И. И.",
                                                        u"17.12.2026", u"Петров П. П.", u"18.12.2026"}
                               << QStringList{QStringLiteral("Объект (проект): Сосуд В-1"),
                                              QStringLiteral("Номер документа: РР-12/3"),
                                              QStringLiteral("Выполнил: Иванов И. И.") + shortBlank +
                                                  QStringLiteral(" (подпись) Дата: 17.12.2026"),
                                              QStringLiteral("Проверил: Петров П. П.") + shortBlank +
                                                  QStringLiteral(" (подпись) Дата: 18.12.2026")};
    QTest::newRow("none given: lines to fill by hand")
        << core::ReportSignature{}
        << QStringList{
               QStringLiteral("Объект (проект): ") + blank, QStringLiteral("Номер документа: ") + shortBlank,
               QStringLiteral("Выполнил: ") + blank + shortBlank + QStringLiteral(" (подпись) Дата: ") + shortBlank,
               QStringLiteral("Проверил: ") + blank + shortBlank + QStringLiteral(" (подпись) Дата: ") + shortBlank};
    // Tags, quotes and entities must reach the reader as literal text: the PDF must not render
    // them and the ODT must escape them.
    QTest::newRow("markup and entities stay text")
        << core::ReportSignature{u"<b>&amp;</b> \"x\"", u"", u"O'Brien & <i>Co</i>", u"", u"", u""}
        << QStringList{QStringLiteral("Объект (проект): <b>&amp;</b> \"x\""),
                       QStringLiteral("Выполнил: O'Brien & <i>Co</i>")};
}

void ReportHeadTest::particularsAndSignatureLines() {
    QFETCH(core::ReportSignature, signature);
    QFETCH(QStringList, texts);
    report::ReportOptions options;
    options.signature = signature;
    // No file name and a comma separator; only the signature options are varied.
    const report::ReportData data = report::MakeReportData(Table(3), u"1.5", u"2.6", {u"25"}, QString(), u',',
                                                           QDateTime::currentDateTime(), options);
    QTemporaryDir dir;
    const QString pdf = PdfOf(data, dir);
    const QString odt = OdtOf(data, dir);
    for (const QString& text : {pdf, odt}) {
        for (const QString& part : texts) QVERIFY2(text.contains(Joined(part)), qPrintable(part + "\n" + text));
        // The signatures close the report, after the plot.
        QVERIFY(text.indexOf(QStringLiteral("Выполнил:")) > text.indexOf(QStringLiteral("График")));
        // indexOf gives -1 for a missing text, so "Проверил:" must exist and follow "Выполнил:".
        QVERIFY(text.indexOf(QStringLiteral("Проверил:")) > text.indexOf(QStringLiteral("Выполнил:")));
    }
}

void ReportHeadTest::progressIsToldUpToTheWhole_data() {
    QTest::addColumn<bool>("odt");
    QTest::newRow("PDF") << false;
    QTest::newRow("ODT") << true;
}

void ReportHeadTest::progressIsToldUpToTheWhole() {
    QFETCH(bool, odt);
    // 2000 rows and two design temperatures make a report long enough for many progress calls.
    const report::ReportData data =
        report::MakeReportData(Table(2000), u"1.5", u"2.6", {u"25", u"500"}, QString(), u'.', QDateTime());
    long long last = -1;
    long long whole = 0;
    int calls = 0;
    bool rising = true;
    // rising stays true only while done never decreases and never exceeds total, and total keeps
    // the value of the first call (whole is 0 before it). Returning true lets the write go on.
    const report::ReportProgress progress = [&](long long done, long long total) {
        rising = rising && done >= last && done <= total && (whole == 0 || whole == total);
        last = done;
        whole = total;
        ++calls;
        return true;
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(odt ? QStringLiteral("r.odt") : QStringLiteral("r.pdf"));
    QVERIFY(odt ? report::WriteReportOdt(path, data, nullptr, progress)
                : report::WriteReportPdf(path, data, nullptr, progress));
    QVERIFY(rising);
    // The last call must report done equal to total.
    QCOMPARE(last, whole);
    // Often enough to move a bar, seldom enough to cost nothing.
    QVERIFY2(calls >= 100 && calls <= 1200, qPrintable(QString::number(calls)));
}

void ReportHeadTest::cancelLeavesTheEarlierFileAndNoNewOne_data() {
    QTest::addColumn<bool>("odt");
    QTest::addColumn<int>("cancelAt");  // the call of the progress that says cancel
    QTest::newRow("PDF, first call") << false << 1;
    QTest::newRow("PDF, while painting the pages") << false << 400;
    QTest::newRow("ODT, first call") << true << 1;
    QTest::newRow("ODT, after the package") << true << 0;  // 0: at the last call
}

void ReportHeadTest::cancelLeavesTheEarlierFileAndNoNewOne() {
    QFETCH(bool, odt);
    QFETCH(int, cancelAt);
    const report::ReportData data =
        report::MakeReportData(Table(2000), u"1.5", u"2.6", {u"25"}, QString(), u'.', QDateTime());
    const auto write = [&](const QString& path, const report::ReportProgress& progress) {
        return odt ? report::WriteReportOdt(path, data, nullptr, progress)
                   : report::WriteReportPdf(path, data, nullptr, progress);
    };
    int calls = 0;
    // This pass never cancels, since ++calls > 0 is always true. It only counts how many progress
    // calls a full write of this data makes.
    const report::ReportProgress counting = [&calls](long long, long long) { return ++calls > 0; };
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("count")), counting));
    // If a full write makes 57 calls, cancelAt 0 gives cancelCall 57. The check below keeps a row
    // such as 400 from asking for a call that never comes.
    const int cancelCall = cancelAt == 0 ? calls : cancelAt;
    QVERIFY(cancelCall <= calls);

    const QString earlier = dir.filePath(QStringLiteral("earlier"));
    // The "\r\n" means any rewrite through a text-mode translation would show in the byte
    // comparison.
    const QByteArray earlierBytes("an earlier report\r\n");
    {
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlierBytes);
    }
    // The count is taken with "count" and "earlier" already present, so it includes both.
    const std::size_t files = FilesIn(dir.path());
    // Cancellation is tried both over an existing file and under a new name.
    for (const QString& path : {earlier, dir.filePath(QStringLiteral("new"))}) {
        int call = 0;
        bool cancelled = false;
        try {
            // The callback returns true until call cancelCall, which returns false. With
            // cancelCall 1, the first call already cancels. The write must then throw
            // ReportCancelled and make no further calls; otherwise cancelled stays false or call
            // differs.
            write(path, [&call, cancelCall](long long, long long) { return ++call < cancelCall; });
        } catch (const report::ReportCancelled&) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        QCOMPARE(call, cancelCall);
    }
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The cancelled overwrite must leave the earlier bytes exactly as they were.
    QCOMPARE(file.readAll(), earlierBytes);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("new"))));
    QCOMPARE(FilesIn(dir.path()), files);  // no temporary left behind
}

QTEST_MAIN(ReportHeadTest)
#include "ReportHeadTest.moc"
