// The report a reviewer can trace: the head names the program, the file and
// where the data came from; the checks' hints have their section; every
// design temperature (ascending, each once) has its steps with the numbers
// substituted; the kgf/mm² view adds bracketed figures and nothing else; and
// whatever the texts, they wrap inside their cells: nothing runs past the
// page's margins (the PDF rendered to PNG) and nothing is cut (pdftotext).

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/CellStore.h"
#include "core/DataSource.h"
#include "core/Interpolation.h"
#include "core/PropertyTable.h"
#include "files/TableTarget.h"
#include "report/OdtReport.h"
#include "report/Report.h"
#include "tests/ExternalTool.h"

namespace {

struct Row {
    const char16_t* grade;
    const char16_t* temperature;
    const char16_t* yield;
    const char16_t* tensile;
};

core::CellStore TableOf(const std::vector<Row>& rows) {
    core::CellStore table(core::property_table::kColumns, static_cast<int>(rows.size()) + 1);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        table.SetCell(1, r, rows[i].grade);
        table.SetCell(2, r, rows[i].temperature);
        table.SetCell(3, r, rows[i].yield);
        table.SetCell(4, r, rows[i].tensile);
    }
    return table;
}

const std::vector<Row> kSteel{{u"09Г2С", u"20", u"345", u"490"},
                              {u"09Г2С", u"100", u"315", u"470"},
                              {u"09Г2С", u"200", u"285", u"450"},
                              {u"09Г2С", u"300", u"255", u"430"}};

using externaltool::ToolPath;

QString Run(const QString& program, const QStringList& args) {
    return QString::fromUtf8(externaltool::RunTool(program, args).out);
}

QString PdfText(const QString& pdf) { return externaltool::PdfText(pdf, false); }

// Every text with its blanks and line breaks taken out: a wrapped word reads whole.
QString Joined(const QString& text) { return QString(text).remove(QRegularExpression(QStringLiteral("\\s"))); }

const QString kProgram = QStringLiteral(INTERP_PROGRAM);
const QString kFixture = QStringLiteral(INTERP_FIXTURE);

// The fixture's report as the command line writes it, in the form its name asks for.
QString CommandLineReport(const QString& path) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(kProgram, {QStringLiteral("--report"), path, kFixture});
    // 3: done, some figures missing (the fixture has a temperature above its table).
    if (!process.waitForFinished(60000) || (process.exitCode() != 0 && process.exitCode() != 3))
        return QString::fromUtf8(process.readAllStandardError());
    return {};
}

// Every text of the report's tables and steps, as the program computed them.
QStringList EveryFigure(const report::ReportData& data) {
    QStringList texts;
    for (const report::ReportTable* table : {&data.properties, &data.temperatures, &data.stresses})
        for (const QStringList& row : table->rows)
            for (const QString& cell : row)
                if (!cell.isEmpty()) texts << cell;
    for (const report::ReportSteps& steps : data.steps) texts << steps.title << steps.lines;
    texts << data.stressAt20;
    return texts;
}

report::ReportData FixtureData() {
    files::TableTarget target;
    files::LoadPropertyFile(QFile::encodeName(kFixture).toStdString(), target);
    return report::MakeReportData(target.table, target.texts.yieldFactor, target.texts.tensileFactor,
                                  target.temperatures, kFixture, u'.', QDateTime(),
                                  report::ReportOptions{target.source});
}

QString Written(const report::ReportData& data, QTemporaryDir& dir) {
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    if (!report::WriteReportPdf(pdf, data)) return {};
    return pdf;
}

}  // namespace

class TraceReportTest : public QObject {
    Q_OBJECT

private slots:
    void headNamesProgramFileAndSource();
    void everyStepIsPrinted();
    void propertyTableNamesEachColumnOnce();
    void temperaturesAscendEachOnce();
    void hintsHaveTheirSection();
    void staleInterpolatedRowIsNamedWithItsSources();
    void kgfViewAddsBracketsOnly();
    void noTextLeavesThePage();
    void odtHoldsEveryFigure();
    void wordProcessorReadsTheOdt();
};

void TraceReportTest::headNamesProgramFileAndSource() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("steel.ani"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1.0\r\n");
        f.flush();
        QVERIFY(f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QFileDevice::FileModificationTime));
    }
    report::ReportOptions options;
    options.source.document = u"ГОСТ 34233.1-2017";
    options.source.clause = u"табл. Б.2";
    options.source.product = u"лист, 4–20 мм";
    const report::ReportData data =
        report::MakeReportData(TableOf(kSteel), u"1.5", u"2.6", {}, file, u'.', QDateTime::currentDateTime(), options);
    const QString text = PdfText(Written(data, dir));
    for (const QString& part : {QStringLiteral("версия 1.0"), QStringLiteral("изменен 05.03.2024 14:07:09"),
                                QStringLiteral("Источник данных: ГОСТ 34233.1-2017; табл. Б.2; лист, 4–20 мм")})
        QVERIFY2(text.contains(part), qPrintable(part));

    // Without a source the head says so.
    const QString none = PdfText(
        Written(report::MakeReportData(TableOf(kSteel), u"1.5", u"2.6", {}, QString(), u'.', QDateTime()), dir));
    QVERIFY(none.contains(QStringLiteral("Источник данных: не указан")));
}

void TraceReportTest::everyStepIsPrinted() {
    QTemporaryDir dir;
    report::ReportOptions options;
    core::CellStore table = TableOf({{u"09Г2С", u"20", u"345", u"490"},
                                     {u"09Г2С", u"60", u"330", u"480"},
                                     {u"09Г2С", u"100", u"315", u"470"},
                                     {u"09Г2С", u"300", u"255", u"430"}});
    options.source.interpolated.push_back({u"60", u"330", u"480"});
    const report::ReportData data = report::MakeReportData(table, u"1.5", u"2.6", {u"37.5", u"80", u"100", u"500"},
                                                           QString(), u',', QDateTime::currentDateTime(), options);
    const QString text = Joined(PdfText(Written(data, dir)));
    // The figures of 37,5 between rows 1 and 2 (20 and 60), worked out by hand:
    // Rp = 330 + (345 − 330)·(60 − 37,5)/(60 − 20) = 338,4375 → 338,44.
    const QStringList parts{
        QStringLiteral("t=37,5град"),
        QStringLiteral("строка1:t1=20град,Rp1=345МПа,Rm1=490МПа;строка2:t2=60град,Rp2=330МПа,Rm2=480МПа"),
        QStringLiteral("Rp=Rp2+(Rp1−Rp2)·(t2−t)/(t2−t1)=330+(345−330)·(60−37,5)/(60−20)=338,438→338,44МПа"),
        QStringLiteral("Rp/np=338,44/1,5=225,627МПа;Rm/nm=485,62/2,6=186,777МПа"),
        QStringLiteral("[σ]=min(Rp/np;Rm/nm)=Rm/nm=186,777→186,8МПа"),
        QStringLiteral("[σ]20=188,5МПа"),
        QStringLiteral("[σ]20/[σ]t=188,5/186,8=1,009"),
        // 80 uses the interpolated row 2, and says so; the table marks it.
        QStringLiteral("Строка2полученакомандой«Интерполировать»"),
        QStringLiteral("интерполирована"),
        QStringLiteral("Температурастроки3:Rp=315МПа,Rm=470МПа(безинтерполирования)"),
        QStringLiteral("таблицаот20до300град:невычисляется"),
        QStringLiteral("[σ]20/[σ]t"),
    };
    for (const QString& part : parts) QVERIFY2(text.contains(part), qPrintable(part));
}

// The report's table has a column per column of the property table, headed
// as the list heads it, and one "Примечание" at most: the report's own note
// on interpolated rows goes into the table's column of that name when it has
// one (the page once got two of them).
void TraceReportTest::propertyTableNamesEachColumnOnce() {
    namespace pt = core::property_table;
    QTemporaryDir dir;
    report::ReportOptions options;
    options.source.interpolated.push_back({u"60", u"330", u"480"});
    const report::ReportData data = report::MakeReportData(
        TableOf(
            {{u"09Г2С", u"20", u"345", u"490"}, {u"09Г2С", u"60", u"330", u"480"}, {u"09Г2С", u"100", u"315", u"470"}}),
        u"1.5", u"2.6", {}, QString(), u',', QDateTime(), options);
    const QStringList& headings = data.properties.headings;
    QCOMPARE(headings.count(QStringLiteral("Примечание")), 1);
    QCOMPARE(data.properties.widths.size(), static_cast<std::size_t>(headings.size()));
    QVERIFY(headings.size() >= pt::kColumns);
    QCOMPARE(headings.front(), QStringLiteral("№"));
    for (int c = 1; c < pt::kColumns; ++c)
        QCOMPARE(headings[c], QString::fromStdU16String(std::u16string(pt::Heading(c))));
    const auto note = headings.indexOf(QStringLiteral("Примечание"));
    QCOMPARE(data.properties.rows.size(), std::size_t{3});
    for (std::size_t i = 0; i < data.properties.rows.size(); ++i) {
        const QStringList& row = data.properties.rows[i];
        QCOMPARE(row.size(), headings.size());
        QCOMPARE(row[note].contains(QStringLiteral("интерполирована")), i == 1);
    }
    const QString text = PdfText(Written(data, dir));
    QCOMPARE(text.count(QStringLiteral("Примечание")), 1);
}

void TraceReportTest::temperaturesAscendEachOnce() {
    const report::ReportData data =
        report::MakeReportData(TableOf(kSteel), u"1.5", u"2.6", {u"150", u"37,5", u"35", u"150", u"37.5", u"", u"x"},
                               QString(), u',', QDateTime());
    QStringList listed;
    for (const QStringList& row : data.temperatures.rows) listed << row.front();
    QCOMPARE(listed,
             (QStringList{QStringLiteral("35"), QStringLiteral("37,5"), QStringLiteral("150"), QStringLiteral("x")}));
    QCOMPARE(data.steps.size(), std::size_t{4});
    QCOMPARE(data.steps.front().title, QStringLiteral("t = 35 град"));
}

void TraceReportTest::hintsHaveTheirSection() {
    QTemporaryDir dir;
    const report::ReportData faulty =
        report::MakeReportData(TableOf({{u"09Г2С", u"20", u"500", u"490"}, {u"09Г2С", u"100", u"31.5", u"470"}}),
                               u"1.5", u"2.6", {}, QString(), u'.', QDateTime());
    const QString text = Joined(PdfText(Written(faulty, dir)));
    QVERIFY(text.contains(QStringLiteral("Замечаниякданным")));
    QVERIFY(text.contains(QStringLiteral("Строка1:пределтекучести500большепределапрочности490")));
    QVERIFY(text.contains(QStringLiteral("Строки1и2:пределтекучестименяетсяс500до31.5")));
    const QString sound = Joined(PdfText(
        Written(report::MakeReportData(TableOf(kSteel), u"1.5", u"2.6", {}, QString(), u'.', QDateTime()), dir)));
    QVERIFY(sound.contains(QStringLiteral("Замечанийнет.")));
}

// Row 2 interpolated from rows 3 and 1, then row 1's yield changed: the
// report names where the row came from and, under "Замечания к данным", what
// changed, on the rendered page under the comma mark.
void TraceReportTest::staleInterpolatedRowIsNamedWithItsSources() {
    QTemporaryDir dir;
    core::CellStore table =
        TableOf({{u"09Г2С", u"20", u"345", u"490"}, {u"09Г2С", u"60", u"", u""}, {u"09Г2С", u"100", u"315", u"470"}});
    QCOMPARE(core::Interpolate(table, u"3", u"1", u"2", u',').outcome, core::InterpolationOutcome::Done);
    report::ReportOptions options;
    core::MarkInterpolated(options.source, table, 2, 3, 1);
    const auto textOf = [&] {
        return Joined(PdfText(Written(
            report::MakeReportData(table, u"1.5", u"2.6", {}, QString(), u',', QDateTime::currentDateTime(), options),
            dir)));
    };
    const QString fresh = textOf();
    QVERIFY2(fresh.contains(QStringLiteral("Строка2полученаинтерполированиеммеждустроками3(100град)и1(20град).")),
             qPrintable(fresh));
    QVERIFY(fresh.contains(QStringLiteral("Замечанийнет.")));
    table.SetCell(3, 1, u"345,5");
    const QString stale = textOf();
    QVERIFY2(stale.contains(QStringLiteral("Строка2полученаинтерполированиеммеждустроками3(100град)и1(20град),"
                                           "новстроке1пределтекучеститеперь345,5(был345):выполните"
                                           "«Интерполировать»заново")),
             qPrintable(stale));
}

void TraceReportTest::kgfViewAddsBracketsOnly() {
    report::ReportOptions kgf;
    kgf.kgf = true;
    const report::ReportData mpa =
        report::MakeReportData(TableOf(kSteel), u"1.5", u"2.6", {u"37.5"}, QString(), u',', QDateTime());
    const report::ReportData both =
        report::MakeReportData(TableOf(kSteel), u"1.5", u"2.6", {u"37.5"}, QString(), u',', QDateTime(), kgf);
    // 338,44 / 9,80665 = 34,5112…; 186,8 / 9,80665 = 19,0483…; 188,5 → 19,22.
    QCOMPARE(both.temperatures.rows.front().mid(1, 3),
             (QStringList{QStringLiteral("338,44 (34,51)"), QStringLiteral("485,62 (49,52)"),
                          QStringLiteral("186,8 (19,05)")}));
    QCOMPARE(both.stressAt20, QStringLiteral("[σ]20 = 188,5 (19,22) МПа"));
    QCOMPARE(both.properties.rows.front()[3], QStringLiteral("345 (35,18)"));
    // The same figures otherwise: the texts in MPa are the texts before the brackets.
    QCOMPARE(mpa.temperatures.rows.front()[1], QStringLiteral("338,44"));
    QCOMPARE(mpa.steps.front().lines, both.steps.front().lines);
}

void TraceReportTest::noTextLeavesThePage() {
    const QString word = QString(120, QLatin1Char('W'));
    const QString grade = QStringLiteral("Сталь коррозионностойкая жаропрочная 12Х18Н10Т по особому заказу, лист");
    core::CellStore table = TableOf({{u"", u"20", u"245", u"410"}, {u"", u"100", u"226", u"410"}});
    table.SetCell(1, 1, grade.toStdU16String());
    table.SetCell(1, 2, word.toStdU16String());
    // Factors refused: the stress column reads "нет коэффициентов".
    const report::ReportData data =
        report::MakeReportData(table, u"0", u"2.6", {u"50", word.toStdU16String()}, QString(), u'.', QDateTime());
    QTemporaryDir dir;
    const QString pdf = Written(data, dir);
    QVERIFY(!pdf.isEmpty());
    const QString text = PdfText(pdf);
    // Nothing cut: every word of the grade, the long word whole wherever it
    // shows (a multi-line cell may interleave with its neighbours in the text,
    // so its letters are counted), and no ellipsis.
    for (const QString& part : grade.split(QLatin1Char(' '))) QVERIFY2(text.contains(part), qPrintable(part));
    const qsizetype ws = text.count(QLatin1Char('W'));
    QVERIFY2(ws >= 3 * 120 && ws % 120 == 0, qPrintable(QString::number(ws)));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("нет\\s+коэффициентов"))));
    QVERIFY(!text.contains(QChar(0x2026)));

    // Rendered at 50 dpi: the strip right of the text width (A4 is 210 mm, the
    // right margin 12 mm) stays white on every page.
    Run(QStringLiteral(INTERP_PDFTOPPM), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                          ToolPath(pdf), ToolPath(dir.filePath(QStringLiteral("page")))});
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    QVERIFY(!pages.isEmpty());
    for (const QString& page : pages) {
        const QImage image(dir.filePath(page));
        QVERIFY(!image.isNull());
        const int edge = static_cast<int>(image.width() * (210.0 - 11.0) / 210.0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = edge; x < image.width(); ++x)
                QVERIFY2(qGray(image.pixel(x, y)) > 200,
                         qPrintable(QStringLiteral("%1: ink at %2,%3").arg(page).arg(x).arg(y)));
    }
}

// The OpenDocument report of the command line: its content.xml holds every
// figure of the tables and every step (XML-escaped), and the plot is a picture
// inside the package.
void TraceReportTest::odtHoldsEveryFigure() {
    QTemporaryDir dir;
    const QString odt = dir.filePath(QStringLiteral("report.odt"));
    QCOMPARE(CommandLineReport(odt), QString());
    const QString content =
        Run(QStringLiteral(INTERP_UNZIP), {QStringLiteral("-p"), ToolPath(odt), QStringLiteral("content.xml")});
    QVERIFY(content.contains(QStringLiteral("<table:table ")));
    QVERIFY(content.contains(QStringLiteral("<draw:image ")));
    for (const QString& text : EveryFigure(FixtureData())) {
        const QString xml = QString(text).toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        QVERIFY2(content.contains(xml), qPrintable(text));
    }
    const QString listing = Run(QStringLiteral(INTERP_UNZIP), {QStringLiteral("-l"), ToolPath(odt)});
    QVERIFY2(listing.contains(QStringLiteral("Pictures/")), qPrintable(listing));
}

// The word processor itself opens the file: converted to PDF headlessly, its
// text holds the headings and the figures.
void TraceReportTest::wordProcessorReadsTheOdt() {
    if (QStringLiteral(INTERP_SOFFICE).isEmpty())
        QSKIP("LibreOffice is not installed (scripts/deps.sh test installs it)");
    QTemporaryDir dir;
    const QString odt = dir.filePath(QStringLiteral("report.odt"));
    QCOMPARE(CommandLineReport(odt), QString());
    const externaltool::ToolRun convert = externaltool::RunTool(
        QStringLiteral(INTERP_SOFFICE),
        {QStringLiteral("-env:UserInstallation=file://") + ToolPath(dir.filePath(QStringLiteral("profile"))),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
         QStringLiteral("--outdir"), ToolPath(dir.path()), ToolPath(odt)},
        180000);
    QVERIFY(convert.finished);
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QVERIFY2(QFile::exists(pdf), convert.err.constData());
    const QString text = Joined(PdfText(pdf));
    const QStringList parts{QStringLiteral("Расчетныехарактеристикиматериала"),
                            QStringLiteral("Замечаниякданным"),
                            QStringLiteral("Расчетпошагам"),
                            QStringLiteral("339.38"),
                            QStringLiteral("486.25"),
                            QStringLiteral("186.8"),
                            QStringLiteral("176.9"),
                            QStringLiteral("Rp=Rp2+(Rp1−Rp2)·(t2−t)/(t2−t1)=315+(345−315)·(100−37.5)/(100−20)"),
                            QStringLiteral("[σ]20/[σ]t=188.5/186.8=1.009"),
                            QStringLiteral("Пропущенастрока5")};
    for (const QString& part : parts) QVERIFY2(text.contains(part), qPrintable(part));
}

QTEST_MAIN(TraceReportTest)
#include "TraceReportTest.moc"
