// The report and the command line: the PDF's text (pdftotext) holds every
// figure of a fixture, its first page (pdftoppm) is not blank, a long table
// goes on over pages with its header repeated and numbered pages; --at prints
// the figures, tab-separated; failures give a message and a non-zero code.
// The program runs without a display and without QT_QPA_PLATFORM.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/resource.h>

#include <csignal>
#endif
#include <filesystem>
#include <fstream>
#include <string>

#include "core/CellStore.h"
#include "core/PropertyTable.h"
#include "files/TableTarget.h"
#include "report/OdtReport.h"
#include "report/Report.h"
#include "report/WholeFile.h"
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

// The program with no platform named: it must choose one. display is what
// DISPLAY says (by default nothing; ":99" names a server that is not there).
Run RunProgram(const QStringList& args, const QString& locale = QStringLiteral("C.UTF-8"),
               const QString& workingDirectory = QString(), const QString& display = QString()) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
    process.start(kProgram, args);
    if (!process.waitForFinished(30000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            programoutput::Printed(process.readAllStandardOutput()),
            programoutput::Printed(process.readAllStandardError())};
}

// The fixture's bytes with other factor texts, without its list of design
// temperatures when asked, or cut off after its first bytes.
QByteArray Fixture(const QByteArray& np = "1.5", const QByteArray& nm = "2.6", bool withList = true,
                   qsizetype cutAt = -1) {
    QFile file(kFixture);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    if (!withList) bytes.truncate(bytes.indexOf("@TEMPERATURES"));
    QList<QByteArray> lines = bytes.split('\n');
    lines[1] = np + '\r';
    lines[2] = nm + '\r';
    bytes = lines.join('\n');
    return cutAt < 0 ? bytes : bytes.left(cutAt);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

using externaltool::PdfText;

}  // namespace

class ReportTest : public QObject {
    Q_OBJECT

private slots:
    void reportHoldsEveryFigureOfTheFixture();
    void firstPageIsNotBlank();
    void longTableRepeatsItsHeader();
    void rowWithoutNumbersHasNoStress();
    void longCellWithoutBlanksIsPrintedWhole_data();
    void longCellWithoutBlanksIsPrintedWhole();
    void atPrintsTheFigures();
    void atUsesTheRegionalMark_data();
    void atUsesTheRegionalMark();
    void failuresSayWhy_data();
    void failuresSayWhy();
    void exitCodesTellWhatIsMissing_data();
    void exitCodesTellWhatIsMissing();
    void reportNeverReplacesItsInput_data();
    void reportNeverReplacesItsInput();
    void failedReportKeepsTheEarlierOne();
    void namesAreTakenAsGiven();
    void windowNamesAreTakenAsGiven_data();
    void windowNamesAreTakenAsGiven();
    void sectionsAreNumberedWithoutGaps();
};

void ReportTest::reportHoldsEveryFigureOfTheFixture() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const Run run = RunProgram({QStringLiteral("--report"), pdf, kFixture});
    QCOMPARE(run.code, 3);  // 400 lies above the table: a figure is missing
    const QString text = PdfText(pdf);
    // The fixture's figures, worked out by hand: 35 and 37,5 between 20 and
    // 100, 150 between 100 and 200, 400 above the table; row 5 has a typo.
    const QStringList expected{
        QStringLiteral("Расчетные характеристики материала"), QStringLiteral("09Г2С"),
        QStringLiteral("ПНАЭ Г-7-002-86 (АЭС)"), QStringLiteral("np = 1.5"), QStringLiteral("nm = 2.6"),
        QStringLiteral("steel.ani"),
        // property table
        QStringLiteral("345"), QStringLiteral("490"), QStringLiteral("315"), QStringLiteral("470"),
        QStringLiteral("285"), QStringLiteral("450"), QStringLiteral("255"), QStringLiteral("430"),
        QStringLiteral("26a5"), QStringLiteral("440"),
        // temperatures ("37,5" in the file: written with the run's point, as every number)
        QStringLiteral("339.38"), QStringLiteral("486.25"), QStringLiteral("187"), QStringLiteral("37.5"),
        QStringLiteral("338.44"), QStringLiteral("485.62"), QStringLiteral("186.8"), QStringLiteral("300"),
        QStringLiteral("460"), QStringLiteral("176.9"), QStringLiteral("вне диапазона"),
        QStringLiteral("таблица от 20 до 300 град"), QStringLiteral("строки 1 и 2"),
        QStringLiteral("Пропущена строка 5"),
        // allowable stresses: both quotients and the governing one
        QStringLiteral("230"), QStringLiteral("188.46"), QStringLiteral("188.5"), QStringLiteral("210"),
        QStringLiteral("180.77"), QStringLiteral("180.8"), QStringLiteral("190"), QStringLiteral("173.08"),
        QStringLiteral("173.1"), QStringLiteral("170"), QStringLiteral("165.38"), QStringLiteral("165.4"),
        QStringLiteral("Rm / nm"), QStringLiteral("Страница 1 из"),
        // the plot's legend and axes
        QStringLiteral("Предел текучести"), QStringLiteral("Допускаемое напряжение"),
        QStringLiteral("Температура, град"), QStringLiteral("Напряжение, МПа")};
    for (const QString& figure : expected) QVERIFY2(text.contains(figure), qPrintable(figure));

    // And every text of the report's tables, as the program computed them.
    files::TableTarget target;
    QVERIFY(files::LoadPropertyFile(QFile::encodeName(kFixture).toStdString(), target).loaded);
    const report::ReportData data =
        report::MakeReportData(target.table, target.texts.yieldFactor, target.texts.tensileFactor, target.temperatures,
                               kFixture, u'.', QDateTime());
    for (const report::ReportTable* table : {&data.properties, &data.temperatures, &data.stresses})
        for (const QStringList& row : table->rows)
            for (const QString& cell : row) QVERIFY2(text.contains(cell), qPrintable(cell));
}

void ReportTest::firstPageIsNotBlank() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QCOMPARE(RunProgram({QStringLiteral("--report"), pdf, kFixture}).code, 3);
    const externaltool::ToolRun render = externaltool::RunTool(
        QStringLiteral(INTERP_PDFTOPPM),
        {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-png"), externaltool::ToolPath(pdf),
         externaltool::ToolPath(dir.filePath(QStringLiteral("page")))});
    QVERIFY(render.finished);
    QCOMPARE(render.exitCode, 0);
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    QCOMPARE(pages.size(), 1);
    const QImage image(dir.filePath(pages.front()));
    QVERIFY(!image.isNull());
    // A4 at 40 dpi, about 331 x 468 pixels, and ink on a good part of it.
    QVERIFY(qAbs(image.width() - 331) <= 2);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 160;
    QVERIFY2(dark > 2000, qPrintable(QString::number(dark)));
}

void ReportTest::longTableRepeatsItsHeader() {
    core::CellStore table(core::property_table::kColumns, 301);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    for (int r = 1; r <= 300; ++r) {
        table.SetCell(1, r, u"12Х18Н10Т");
        table.SetCell(2, r, std::u16string(u"1") + std::u16string(1, static_cast<char16_t>(u'0' + r % 10)));
        table.SetCell(3, r, u"250");
        table.SetCell(4, r, u"500");
    }
    const report::ReportData data =
        report::MakeReportData(table, u"1.5", u"2.6", {u"15"}, QString(), u'.', QDateTime::currentDateTime());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    QVERIFY(report::WriteReportPdf(pdf, data));
    const QString text = PdfText(pdf);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 8, qPrintable(QString::number(pages.size())));
    const int count = static_cast<int>(pages.size());
    for (int p = 0; p < count; ++p) {
        QVERIFY2(pages[p].contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(count)),
                 qPrintable(QString::number(p)));
        // Every page that goes on with a table starts with that table's header.
        if (p > 0 && pages[p].contains(QStringLiteral("12Х18Н10Т")))
            QVERIFY(pages[p].contains(QStringLiteral("Марка стали")));
    }
    QVERIFY(text.contains(QStringLiteral("300")));
    QVERIFY(text.contains(QStringLiteral("не сохранен")));
}

// Row 5 of the fixture has the typo "26a5" for its yield strength: its stress
// is left empty (a 0 would read as a result) and the note says why; the rows
// with numbers keep their figures.
void ReportTest::rowWithoutNumbersHasNoStress() {
    files::TableTarget target;
    QVERIFY(files::LoadPropertyFile(QFile::encodeName(kFixture).toStdString(), target).loaded);
    const report::ReportData data =
        report::MakeReportData(target.table, target.texts.yieldFactor, target.texts.tensileFactor, target.temperatures,
                               kFixture, u'.', QDateTime());
    QCOMPARE(data.stresses.rows.size(), std::size_t{5});
    QCOMPARE(data.stresses.rows[4].last(), QString());
    QCOMPARE(data.stresses.rows[3].last(), QStringLiteral("165.4"));
    QCOMPARE(data.stressNote, QStringLiteral("Допускаемое напряжение не определено: строка 5 (Предел текучести, "
                                             "МПа: «26a5» не является числом)"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QVERIFY(report::WriteReportPdf(pdf, data));
    QVERIFY(PdfText(pdf).contains(QStringLiteral("Допускаемое напряжение не определено")));
}

// A grade without a blank, longer than a line of its column and (the longer
// case) than a page: every character reaches the PDF, in order, the row going
// on over the pages it needs (a text laid out as one block ran off the page's
// foot; its layout once took minutes for 300,000 characters).
void ReportTest::longCellWithoutBlanksIsPrintedWhole_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("shorter than a page") << 300;
    QTest::newRow("laid out line by line, over many pages") << 20'000;
}

void ReportTest::longCellWithoutBlanksIsPrintedWhole() {
    QFETCH(int, length);
    // Letters that no other text of the report holds, in an order that shows a lost or doubled line.
    std::u16string grade;
    for (int i = 0; i < length; ++i) grade += u"qxz"[(i * i + i / 7) % 3];
    core::CellStore table(5, 3);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    table.SetCell(1, 1, grade);
    table.SetCell(2, 1, u"20");
    table.SetCell(3, 1, u"250");
    table.SetCell(4, 1, u"500");
    table.SetCell(1, 2, u"12Х18Н10Т");
    table.SetCell(2, 2, u"100");
    table.SetCell(3, 2, u"240");
    table.SetCell(4, 2, u"490");
    const report::ReportData data =
        report::MakeReportData(table, u"1.5", u"2.6", {u"50"}, QString(), u'.', QDateTime::currentDateTime());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    QVERIFY(report::WriteReportPdf(pdf, data));
    const QString text = PdfText(pdf, false);
    QString letters;
    for (const QChar c : text)
        if (c == u'q' || c == u'x' || c == u'z') letters += c;
    // The grade is in the head ("Марка стали: …"), the property table and the stresses' table.
    const QString expected = QString::fromStdU16String(grade).repeated(3);
    QVERIFY2(letters == expected,
             qPrintable(QStringLiteral("%1 letters of %2").arg(letters.size()).arg(expected.size())));
    QVERIFY(text.contains(QStringLiteral("12Х18Н10Т")));
}

void ReportTest::atPrintsTheFigures() {
    const Run run = RunProgram({QStringLiteral("--at"), QStringLiteral("20"), QStringLiteral("--at"),
                                QStringLiteral("150"), QStringLiteral("--at=37,5"), QStringLiteral("--at"),
                                QStringLiteral("1000"), QStringLiteral("--at"), QStringLiteral("abc"), kFixture});
    QCOMPARE(run.out, QStringLiteral("Температура, град\tПредел текучести, МПа\tПредел прочности, МПа\t"
                                     "Доп. напряжение, МПа\tОткуда\n"
                                     "20\t345\t490\t188.5\tстрока 1\n"
                                     "150\t300.00\t460.00\t176.9\tстроки 2 и 3\n"
                                     "37.5\t338.44\t485.62\t186.8\tстроки 1 и 2\n"
                                     "1000\tвне диапазона\tвне диапазона\tвне диапазона\tтаблица от 20 до 300 град\n"
                                     "abc\t\t\t\t«abc» не является числом\n"));
    QVERIFY(run.err.contains(QStringLiteral("Пропущена строка 5")));
    QCOMPARE(run.code, 3);  // 1000 and abc have no figures
    // The figures as the report shows them (an interpolated 300 was "300"
    // beside the report's "300,00"): one rule for both.
    files::TableTarget target;
    QVERIFY(files::LoadPropertyFile(QFile::encodeName(kFixture).toStdString(), target).loaded);
    const report::ReportData data =
        report::MakeReportData(target.table, target.texts.yieldFactor, target.texts.tensileFactor,
                               {u"20", u"150", u"37.5"}, QString(), u'.', QDateTime());
    // The report lists them ascending: 20, 37.5, 150.
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    QCOMPARE(data.temperatures.rows.size(), std::size_t{3});
    for (const auto& [line, row] : {std::pair{1, 0}, std::pair{2, 2}, std::pair{3, 1}})
        QCOMPARE(lines.value(line).split(QLatin1Char('\t')).mid(0, 4),
                 data.temperatures.rows[static_cast<std::size_t>(row)].mid(0, 4));
}

// Settings whose mark is neither a point nor a comma get the point, which
// every reader of the numbers (this program's own included) takes.
void ReportTest::atUsesTheRegionalMark_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("line");
    QTest::newRow("comma") << QStringLiteral("ru_RU.UTF-8") << QStringLiteral("37.5")
                           << QStringLiteral("37,5\t338,44\t485,62\t186,8\tстроки 1 и 2");
    QTest::newRow("comma, an interpolated whole number shows its places")
        << QStringLiteral("ru_RU.UTF-8") << QStringLiteral("150")
        << QStringLiteral("150\t300,00\t460,00\t176,9\tстроки 2 и 3");
    QTest::newRow("arabic mark") << QStringLiteral("ar_EG.UTF-8") << QStringLiteral("37.5")
                                 << QStringLiteral("37.5\t338.44\t485.62\t186.8\tстроки 1 и 2");
}

void ReportTest::atUsesTheRegionalMark() {
    QFETCH(QString, locale);
    QFETCH(QString, at);
    QFETCH(QString, line);
#ifdef Q_OS_WIN
    // The program started from here has the regional settings of this test,
    // whatever its environment says: report_tests_ru runs it under a comma.
    if (locale != QStringLiteral("ru_RU.UTF-8") || QLocale::system().decimalPoint() != QStringLiteral(","))
        QSKIP("the program gets this test's regional settings (report_tests_ru has the comma)");
#endif
    const Run run = RunProgram({QStringLiteral("--at"), at, kFixture}, locale);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.split(QLatin1Char('\n')).value(1), line);
}

void ReportTest::failuresSayWhy_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QStringList{QStringLiteral("--at"), QStringLiteral("20"),
                                                 QStringLiteral("/no/such.ani")}
                                  << 1 << QStringLiteral("/no/such.ani: Путь не найден");
    QTest::newRow("unwritable report") << QStringList{QStringLiteral("--report"),
                                                      QStringLiteral("/no/such/folder/r.pdf"), kFixture}
                                       << 1 << QStringLiteral("/no/such/folder/r.pdf: не удалось записать отчет");
    QTest::newRow("option without value")
        << QStringList{kFixture, QStringLiteral("--at")} << 2 << QStringLiteral("--at");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--at"), QStringLiteral("20"),
                                                   QStringLiteral("--bogus"), kFixture}
                                    << 2 << QStringLiteral("bogus");
    QTest::newRow("two reports") << QStringList{QStringLiteral("--report"), QStringLiteral("a.pdf"),
                                                QStringLiteral("--report"), QStringLiteral("b.pdf"), kFixture}
                                 << 2 << QStringLiteral("--report");
    QTest::newRow("two files") << QStringList{QStringLiteral("--at"), QStringLiteral("20"), kFixture, kFixture} << 2
                               << QStringLiteral("Нужен ровно один файл свойств (*.ani)");
    QTest::newRow("no file") << QStringList{QStringLiteral("--at"), QStringLiteral("20")} << 2
                             << QStringLiteral("Нужен ровно один файл свойств (*.ani)");
}

void ReportTest::failuresSayWhy() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Run run = RunProgram(args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void ReportTest::exitCodesTellWhatIsMissing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("args");  // the file's name is added last
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("stderrHas");  // empty: nothing on stderr
    QTest::addColumn<QString>("stdoutHas");

    const QByteArray plain = Fixture("1.5", "2.6", false);
    const QString refused = QString::fromUtf16(u"Проверьте значения коэффициентов запаса!");
    const QString report = QStringLiteral("--report=r.pdf");
    QTest::newRow("every figure") << plain << QStringList{QStringLiteral("--at"), QStringLiteral("50")} << 0
                                  << QString() << QStringLiteral("50\t333.75\t");
    QTest::newRow("every figure, report") << plain << QStringList{report} << 0 << QString() << QString();
    QTest::newRow("out of range") << plain << QStringList{QStringLiteral("--at"), QStringLiteral("1000")} << 3
                                  << QString() << QStringLiteral("вне диапазона");
    QTest::newRow("not a number") << plain << QStringList{QStringLiteral("--at"), QStringLiteral("x")} << 3 << QString()
                                  << QStringLiteral("не является числом");
    QTest::newRow("report with a temperature above the table")
        << Fixture() << QStringList{report} << 3 << QString() << QString();
    QTest::newRow("both factors tiny, --at")
        << Fixture("1E-308", "1E-308", false) << QStringList{QStringLiteral("--at"), QStringLiteral("50")} << 3
        << refused << QStringLiteral("50\t333.75\t482.50\tнет коэффициентов\tстроки 1 и 2");
    QTest::newRow("both factors tiny, report")
        << Fixture("1E-308", "1E-308", false) << QStringList{report} << 3 << refused << QString();
    QTest::newRow("tiny np, --at") << Fixture("1E-308", "2.6", false)
                                   << QStringList{QStringLiteral("--at"), QStringLiteral("50")} << 0 << QString()
                                   << QStringLiteral("50\t333.75\t482.50\t185.6\t");
    QTest::newRow("a whole stress shows its tenths")
        << Fixture("3", "2.6", false) << QStringList{QStringLiteral("--at"), QStringLiteral("20")} << 0 << QString()
        << QStringLiteral("20\t345\t490\t115.0\tстрока 1");
    QTest::newRow("tiny np, report") << Fixture("1E-308", "2.6", false) << QStringList{report} << 0 << QString()
                                     << QString();
    QTest::newRow("cut off") << Fixture("1.5", "2.6", false, 60)
                             << QStringList{QStringLiteral("--at"), QStringLiteral("20")} << 3
                             << QStringLiteral("Файл закончился раньше времени") << QString();
    QTest::newRow("cut off, report") << Fixture("1.5", "2.6", false, 60) << QStringList{report} << 3
                                     << QStringLiteral("Файл закончился раньше времени") << QString();
    // "440\r\n" cut to "44": the window's message names the cell.
    const QString cutInside = QString::fromUtf16(
        u"Файл, возможно, обрезан: его последняя строка (33) не закончена. "
        u"Строка 5, «Предел прочности, МПа»: загружено «44».");
    QTest::newRow("cut inside the last value")
        << plain.left(plain.size() - 3) << QStringList{QStringLiteral("--at"), QStringLiteral("20")} << 3 << cutInside
        << QStringLiteral("20\t345\t490\t188.5\t");
    QTest::newRow("cut inside the last value, report")
        << plain.left(plain.size() - 3) << QStringList{report} << 3 << cutInside << QString();
}

// 0 all figures given, 3 some missing or the file damaged; never an abort.
// DISPLAY names a server that is not there: no run needs one.
void ReportTest::exitCodesTellWhatIsMissing() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, stderrHas);
    QFETCH(QString, stdoutHas);
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("steel.ani")), file));
    const Run run =
        RunProgram(args << QStringLiteral("steel.ani"), QStringLiteral("C.UTF-8"), dir.path(), QStringLiteral(":99"));
    QCOMPARE(run.code, code);
    if (stderrHas.isEmpty())
        QVERIFY2(!run.err.contains(QStringLiteral("steel.ani")) && !run.err.contains(QStringLiteral("Floating")),
                 qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(stderrHas), qPrintable(run.err));
    QVERIFY2(run.out.contains(stdoutHas), qPrintable(run.out));
    if (args.contains(QStringLiteral("--report=r.pdf")))
        QVERIFY(ReadFile(dir.filePath(QStringLiteral("r.pdf"))).startsWith("%PDF"));
}

void ReportTest::reportNeverReplacesItsInput_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("report");
    const QString ascii = QStringLiteral("copy.ani");
    // A name ending in ".ani" is no kind of report: refused for that before the check of the input.
    QTest::newRow("the same name") << ascii << QStringLiteral("copy.ani");
    QTest::newRow("through ./") << ascii << QStringLiteral("./copy.ani");
    QTest::newRow("through the folder") << ascii << QStringLiteral("../d/copy.ani");
    // A property file under a report's ending.
    QTest::newRow("the same name, .pdf") << QStringLiteral("copy.pdf") << QStringLiteral("copy.pdf");
    QTest::newRow("through ./, .odt") << QStringLiteral("copy.odt") << QStringLiteral("./copy.odt");
    QTest::newRow("through the folder, .pdf") << QStringLiteral("copy.pdf") << QStringLiteral("../d/copy.pdf");
    QTest::newRow("a symbolic link to it") << ascii << QStringLiteral("link.pdf");
    QTest::newRow("a hard link to it") << ascii << QStringLiteral("hard.pdf");
    // Letters of no ANSI code page of Windows' western settings.
    const QString cyrillic = QString::fromUtf16(u"сталь 1.ani");
    QTest::newRow("a Cyrillic name") << cyrillic << cyrillic;
    QTest::newRow("a Cyrillic name through the folder") << cyrillic << QString::fromUtf16(u"../d/сталь 1.ani");
    QTest::newRow("a hard link to a Cyrillic name") << cyrillic << QString::fromUtf16(u"отчет.pdf");
}

void ReportTest::reportNeverReplacesItsInput() {
    QFETCH(QString, input);
    QFETCH(QString, report);
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("d")));
    const QString dir = top.filePath(QStringLiteral("d"));
    const QString path = dir + QLatin1Char('/') + input;
    QVERIFY(WriteFile(path, Fixture()));
    // The standard library's name of a file: wide on Windows, where a narrow
    // one is read in the ANSI code page.
    const auto fsPath = [](const QString& name) {
#ifdef Q_OS_WIN
        return std::filesystem::path(name.toStdWString());
#else
        return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
    };
#ifdef Q_OS_WIN
    // A symbolic link, not the shortcut QFile::link makes there.
    std::error_code failed;
    std::filesystem::create_symlink(fsPath(input), fsPath(dir + QStringLiteral("/link.pdf")), failed);
    if (failed && report == QStringLiteral("link.pdf")) QSKIP("no symbolic links here");
#else
    QVERIFY(QFile::link(input, dir + QStringLiteral("/link.pdf")));
#endif
    std::filesystem::create_hard_link(fsPath(path), fsPath(dir + QStringLiteral("/hard.pdf")));
    std::filesystem::create_hard_link(fsPath(path), fsPath(dir + QString::fromUtf16(u"/отчет.pdf")));
    const Run run = RunProgram({QStringLiteral("--report"), report, input}, QStringLiteral("C.UTF-8"), dir);
    QCOMPARE(run.code, 2);
    const bool reportName = report.endsWith(QStringLiteral(".pdf")) || report.endsWith(QStringLiteral(".odt"));
    QVERIFY2(
        run.err.contains(reportName ? QStringLiteral("это файл свойств") : QStringLiteral("Неизвестный вид отчета")),
        qPrintable(run.err));
    QCOMPARE(ReadFile(path), Fixture());
}

// A report that cannot be written whole (here: a file size limit, as a full
// disk) leaves the earlier report as it was and no partial file.
void ReportTest::failedReportKeepsTheEarlierOne() {
#ifdef Q_OS_WIN
    QSKIP("the full disk is a file size limit, which Windows has not");
#else
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("r.pdf"));
    QVERIFY(WriteFile(old, "an earlier report"));
    QProcess process;
    process.setChildProcessModifier([] {
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(kProgram, {QStringLiteral("--report"), old, kFixture});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("не удалось записать отчет")));
    QCOMPARE(ReadFile(old), QByteArray("an earlier report"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r.pdf")});
#endif
}

// A file name that is no UTF-8 opens, and the report is written under the
// very name given; "--" ends the options.
void ReportTest::namesAreTakenAsGiven() {
    QTemporaryDir dir;
#ifdef Q_OS_WIN
    // Names on Windows are UTF-16: letters outside every ANSI code page.
    const QString input = QStringLiteral("stσ語.ani");
    const QString report = QStringLiteral("rσ語.pdf");
    QVERIFY(WriteFile(dir.filePath(input), Fixture("1.5", "2.6", false)));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("--y.ani")), Fixture("1.5", "2.6", false)));
    const Run named =
        RunProgram({QStringLiteral("--at"), QStringLiteral("20"), QStringLiteral("--report"), report, input},
                   QStringLiteral("C.UTF-8"), dir.path());
    QVERIFY2(named.code == 0, qPrintable(named.err));
    const Run dashed =
        RunProgram({QStringLiteral("--at"), QStringLiteral("20"), QStringLiteral("--"), QStringLiteral("--y.ani")},
                   QStringLiteral("C.UTF-8"), dir.path());
    QVERIFY2(dashed.code == 0, qPrintable(dashed.err));
    QCOMPARE((named.out + dashed.out).count(QStringLiteral("20\t345\t490\t188.5\tстрока 1\n")), 2);
    QVERIFY(QFileInfo(dir.filePath(report)).size() > 1000);
#else
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    {
        std::ofstream out(folder + "/st\xff.ani", std::ios::binary);
        const QByteArray bytes = Fixture("1.5", "2.6", false);
        out.write(bytes.constData(), bytes.size());
    }
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("--y.ani")), Fixture("1.5", "2.6", false)));
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(dir.path());
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                            QStringLiteral("\"$0\" --at 20 --report \"$(printf 'r\\377.pdf')\" "
                                                           "\"$(printf 'st\\377.ani')\" && \"$0\" --at 20 -- --y.ani"),
                                            kProgram});
    QVERIFY(shell.waitForFinished(30000));
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    QCOMPARE(out.count(QStringLiteral("20\t345\t490\t188.5\tстрока 1\n")), 2);
    QVERIFY(std::filesystem::file_size(folder + "/r\xff.pdf") > 1000);
#endif
}

// The report's headings, in order, as a sink collects them.
class HeadingSink final : public report::ReportSink {
public:
    void Text(TextKind, const QString&) override {}
    void Heading(const QString& text) override { headings << text; }
    void Table(const report::ReportTable&) override {}
    void Plot(const QString& heading, const report::PlotData&) override { headings << heading; }
    QStringList headings;
};

// A part left out (no design temperatures, so no steps) leaves no gap in the
// numbers of the parts after it.
void ReportTest::windowNamesAreTakenAsGiven_data() {
    QTest::addColumn<QString>("extension");
    QTest::newRow("PDF report") << QStringLiteral("pdf");
    QTest::newRow("OpenDocument report") << QStringLiteral("odt");
    QTest::newRow("plot picture") << QStringLiteral("png");
}

// The window names its files as texts (the dialog's answer, or the current
// file's name with another ending): the file is written under that very name,
// Cyrillic and letters outside every ANSI code page included.
void ReportTest::windowNamesAreTakenAsGiven() {
    QFETCH(QString, extension);
    files::TableTarget target;
    QVERIFY(files::LoadPropertyFile(QFile::encodeName(kFixture).toStdString(), target).loaded);
    const report::ReportData data =
        report::MakeReportData(target.table, target.texts.yieldFactor, target.texts.tensileFactor, target.temperatures,
                               kFixture, u'.', QDateTime());
    QTemporaryDir dir;
    const QString name = QStringLiteral("сталь σ語.") + extension;
    const QString path = dir.filePath(name);
    QString reason;
    const bool written = extension == QStringLiteral("pdf")   ? report::WriteReportPdf(path, data, &reason)
                         : extension == QStringLiteral("odt") ? report::WriteReportOdt(path, data, &reason)
                                                              : report::TryWriteWholeFile(path, "picture", &reason);
    QVERIFY2(written, qPrintable(reason));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    QVERIFY(QFileInfo(path).size() > 0);
}

void ReportTest::sectionsAreNumberedWithoutGaps() {
    core::CellStore table(core::property_table::kColumns, 3);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    const char16_t* const rows[2][3] = {{u"20", u"300", u"400"}, {u"200", u"250", u"380"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 4; ++c) table.SetCell(c, r, rows[r - 1][c - 2]);
    for (const std::vector<std::u16string>& temperatures :
         {std::vector<std::u16string>{}, std::vector<std::u16string>{u"100"}}) {
        HeadingSink sink;
        report::LayReport(sink, report::MakeReportData(table, u"1.5", u"2.6", temperatures, QString(), u'.',
                                                       QDateTime::currentDateTime()));
        QVERIFY(!sink.headings.isEmpty());
        for (qsizetype i = 0; i < sink.headings.size(); ++i)
            QVERIFY2(sink.headings[i].startsWith(QStringLiteral("%1. ").arg(i + 1)),
                     qPrintable(sink.headings.join(QStringLiteral(" | "))));
    }
}

QTEST_MAIN(ReportTest)
#include "ReportTest.moc"
