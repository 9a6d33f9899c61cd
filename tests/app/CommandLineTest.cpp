// The command line: the parse itself from a table of argument lists, the
// program run with the answers that end it at once (output, exit code), and a
// file named on it loaded at start as Load would (through a probe built from
// the program's own main).

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "tests/ExternalTool.h"
#include "tests/ProgramOutput.h"
#include "tests/files/FileBytes.h"

using programoutput::Printed;

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void programAnswers_data();
    void programAnswers();
    void batchRunsPrintOnlyTheirOwnLines_data();
    void batchRunsPrintOnlyTheirOwnLines();
    void hintsAloneLeaveTheExitCodeZero_data();
    void hintsAloneLeaveTheExitCodeZero();
    void staleInterpolatedRowIsHinted_data();
    void staleInterpolatedRowIsHinted();
    void fileLoadedAtStart_data();
    void fileLoadedAtStart();
    void reportHeadNamesTheFile_data();
    void reportHeadNamesTheFile();
};

void CommandLineTest::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("outputHas");

    const QString p = QStringLiteral("interpolation");
    QTest::newRow("nothing") << QStringList{p} << true << 0 << QString() << QString();
    QTest::newRow("one file") << QStringList{p, QStringLiteral("steel.ani")} << true << 0 << QStringLiteral("steel.ani")
                              << QString();
    QTest::newRow("file after --") << QStringList{p, QStringLiteral("--"), QStringLiteral("--odd.ani")} << true << 0
                                   << QStringLiteral("--odd.ani") << QString();
    QTest::newRow("--help") << QStringList{p, QStringLiteral("--help")} << false << 0 << QString()
                            << QStringLiteral("--version");
    QTest::newRow("-h") << QStringList{p, QStringLiteral("-h")} << false << 0 << QString()
                        << QStringLiteral("файл.ani");
    QTest::newRow("--help-all") << QStringList{p, QStringLiteral("--help-all")} << false << 0 << QString()
                                << QStringLiteral("--help");
    QTest::newRow("--version") << QStringList{p, QStringLiteral("--version")} << false << 0 << QString()
                               << QStringLiteral(" 1.0\n");
    QTest::newRow("unknown long option") << QStringList{p, QStringLiteral("--bogus")} << false << 2 << QString()
                                         << QStringLiteral("bogus");
    QTest::newRow("unknown option with a file") << QStringList{p, QStringLiteral("a.ani"), QStringLiteral("-x")}
                                                << false << 2 << QString() << QStringLiteral("x");
    QTest::newRow("two files") << QStringList{p, QStringLiteral("a.ani"), QStringLiteral("b.ani")} << false << 2
                               << QString() << QStringLiteral("не более одного файла");
    QTest::newRow("the toolkit's own option")
        << QStringList{p, QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("a.ani")} << true
        << 0 << QStringLiteral("a.ani") << QString();
    QTest::newRow("--at, file after --") << QStringList{p, QStringLiteral("--at"), QStringLiteral("20"),
                                                        QStringLiteral("--"), QStringLiteral("--y.ani")}
                                         << true << 0 << QStringLiteral("--y.ani") << QString();
    QTest::newRow("--at a negative temperature")
        << QStringList{p, QStringLiteral("--at"), QStringLiteral("-20"), QStringLiteral("a.ani")} << true << 0
        << QStringLiteral("a.ani") << QString();
    QTest::newRow("--at and an unknown option") << QStringList{p, QStringLiteral("--at"), QStringLiteral("20"),
                                                               QStringLiteral("--bogus"), QStringLiteral("a.ani")}
                                                << false << 2 << QString() << QStringLiteral("bogus");
    QTest::newRow("--report twice") << QStringList{p, QStringLiteral("--report"), QStringLiteral("a.pdf"),
                                                   QStringLiteral("--report=b.pdf"), QStringLiteral("a.ani")}
                                    << false << 2 << QString() << QStringLiteral("--report");
    QTest::newRow("--at without a file") << QStringList{p, QStringLiteral("--at"), QStringLiteral("20")} << false << 2
                                         << QString() << QStringLiteral("Нужен ровно один файл");
}

void CommandLineTest::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, run);
    QFETCH(int, exitCode);
    QFETCH(QString, file);
    QFETCH(QString, outputHas);
    app::StartOptions options;
    options.file = QStringLiteral("before");
    const app::ParseOutcome outcome = app::ParseCommandLine(arguments, QStringLiteral("1.0"), options);
    QCOMPARE(outcome.run, run);
    QCOMPARE(outcome.exitCode, exitCode);
    if (run) {
        QCOMPARE(options.file, file);
        QCOMPARE(options.Batch(), arguments.contains(QStringLiteral("--at")));
        if (options.Batch()) QCOMPARE(options.at.front(), arguments.at(arguments.indexOf(QStringLiteral("--at")) + 1));
        QVERIFY(outcome.output.isEmpty());
    } else {
        QVERIFY2(outcome.output.contains(outputHas), qPrintable(outcome.output));
        QVERIFY(outcome.output.endsWith(u'\n'));
    }
    if (exitCode == 2) QVERIFY(outcome.output.contains(QStringLiteral("--help")));
}

void CommandLineTest::programAnswers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutIs");   // empty: nothing on stdout; "…" at its end: starts with
    QTest::addColumn<QString>("stderrHas");  // empty: nothing on stderr

    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("Интерполирование 1.0\n") << QString();
    // In Russian, as every text of the program, also under the tests' English locale.
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("Использование: …")
                            << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--no-such-option")} << 2 << QString()
                                    << QStringLiteral("Неизвестный параметр «no-such-option».");
    QTest::newRow("option without its value") << QStringList{QStringLiteral("--at")} << 2 << QString()
                                              << QStringLiteral("Отсутствует значение после «--at».");
}

// The program itself, as a shell starts it: with the offscreen platform the
// tests set, as in a terminal without any display, and with DISPLAY naming a
// server that is not there; the answers that end at once need none and
// print no toolkit warnings.
void CommandLineTest::programAnswers() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutIs);
    QFETCH(QString, stderrHas);
    for (const QString& display : {QStringLiteral("offscreen"), QString(), QStringLiteral(":99")}) {
        QProcess program;
        if (display != QStringLiteral("offscreen")) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                environment.remove(QString::fromLatin1(name));
            if (!display.isEmpty()) environment.insert(QStringLiteral("DISPLAY"), display);
            program.setProcessEnvironment(environment);
        }
        program.start(QStringLiteral(INTERP_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(20'000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QString output = Printed(program.readAllStandardOutput());
        if (stdoutIs.endsWith(u'…'))
            QVERIFY2(output.startsWith(stdoutIs.chopped(1)), qPrintable(output));
        else
            QCOMPARE(output, stdoutIs);
        const QString errors = Printed(program.readAllStandardError());
        if (stderrHas.isEmpty()) {
            QVERIFY2(errors.isEmpty(), qPrintable(errors));
        } else {
            QVERIFY2(errors.contains(stderrHas), qPrintable(errors));
        }
    }
}

void CommandLineTest::batchRunsPrintOnlyTheirOwnLines_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors");  // all of stderr
    const QString hint = QStringLiteral(
        "Замечание к данным: Строка 5: предел текучести не является числом (нужны только цифры, без букв и единиц)\n");
    QTest::newRow("--at") << QStringLiteral("--at") << 0
                          << hint + QStringLiteral(
                                        "Пропущена строка 5 (Предел текучести, МПа: «26a5» не является числом)\n");
    QTest::newRow("--report") << QStringLiteral("--report") << 3 << hint;
}

// The steel file has one row that is not a number: its hint and, for the
// figures, the skipped row are all that is on stderr, with XDG_RUNTIME_DIR set or not (the toolkit's notice about it is
// no line of the program's).
void CommandLineTest::batchRunsPrintOnlyTheirOwnLines() {
    QFETCH(QString, option);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString value =
        option == QStringLiteral("--at") ? QStringLiteral("20") : dir.filePath(QStringLiteral("r.pdf"));
    for (const bool runtimeFolder : {false, true}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (runtimeFolder) environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(INTERP_PROGRAM), {option, value, QStringLiteral(INTERP_STEEL_FILE)});
        QVERIFY(program.waitForFinished(60'000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QCOMPARE(Printed(program.readAllStandardError()), errors);
        // The work itself was done: the figures printed, or the report written.
        if (option == QStringLiteral("--at")) {
            QVERIFY(program.readAllStandardOutput().startsWith("Температура"));
        } else {
            QVERIFY(QFile(value).size() > 0);
            QVERIFY(QFile::remove(value));
        }
    }
}

void CommandLineTest::hintsAloneLeaveTheExitCodeZero_data() {
    QTest::addColumn<QStringList>("options");  // "%1": the temporary folder
    QTest::newRow("--at") << QStringList{QStringLiteral("--at"), QStringLiteral("150"), QStringLiteral("--at"),
                                         QStringLiteral("250")};
    QTest::newRow("--report PDF") << QStringList{QStringLiteral("--report"), QStringLiteral("%1/r.pdf")};
    QTest::newRow("--report ODT") << QStringList{QStringLiteral("--report"), QStringLiteral("%1/r.odt")};
    QTest::newRow("both") << QStringList{QStringLiteral("--at"), QStringLiteral("150"), QStringLiteral("--report"),
                                         QStringLiteral("%1/r.odt")};
}

// A table that gives every figure but looks faulty (yield above tensile, a
// lost digit): the hints go to stderr, one line each, and the run still ends
// with 0, its work done; a script must not fail on a table that is right.
void CommandLineTest::hintsAloneLeaveTheExitCodeZero() {
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::vector<std::string> temperatures = {"20", "100", "200", "300"};
    const std::vector<std::string> yields = {"345", "480", "28", "255"};
    const std::vector<std::string> tensiles = {"490", "470", "450", "430"};
    const files_test::FileContent content{.rowCount = 5,
                                          .cell =
                                              [&](int c, int r) {
                                                  const std::size_t i = static_cast<std::size_t>(r - 1);
                                                  switch (c) {
                                                      case 0: return std::to_string(r);
                                                      case 1: return std::string("St");
                                                      case 2: return temperatures[i];
                                                      case 3: return yields[i];
                                                      default: return tensiles[i];
                                                  }
                                              },
                                          .temperatures = {"150", "250"}};
    const QString ani = dir.filePath(QStringLiteral("faulty.ani"));
    QFile file(ani);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(content.Bytes()));
    file.close();

    QStringList arguments;
    const auto inFolder = [&dir](QString option) { return option.replace(QStringLiteral("%1"), dir.path()); };
    for (const QString& option : options) arguments << inFolder(option);
    QProcess program;
    program.start(QStringLiteral(INTERP_PROGRAM), arguments << ani);
    QVERIFY(program.waitForFinished(60'000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString errors = Printed(program.readAllStandardError());
    QCOMPARE(program.exitCode(), 0);
    const QString hint = QStringLiteral("Замечание к данным: ");
    QCOMPARE(errors, hint + QStringLiteral("Строка 2: предел текучести 480 больше предела прочности 470\n") + hint +
                         QStringLiteral("Строки 2 и 3: предел текучести меняется с 480 до 28 между 100 и 200 град, "
                                        "более чем в 2 раза: не потеряна ли или не лишняя ли цифра?\n") +
                         hint +
                         QStringLiteral("Строки 3 и 4: предел текучести меняется с 28 до 255 между 200 и 300 град, "
                                        "более чем в 2 раза: не потеряна ли или не лишняя ли цифра?\n"));
    const QByteArray output = program.readAllStandardOutput();
    QCOMPARE(output.startsWith("Температура"), options.contains(QStringLiteral("--at")));
    for (const QString& option : options)
        if (option.startsWith(QStringLiteral("%1/"))) QVERIFY(QFile(inFolder(option)).size() > 1000);
}

void CommandLineTest::staleInterpolatedRowIsHinted_data() {
    QTest::addColumn<QStringList>("sources");  // the @FROM part; empty: a mark of an older file
    QTest::addColumn<QString>("hint");
    QTest::newRow("source row changed since")
        << QStringList{"@FROM", "2", "2", "100", "315", "470", "20", "340", "490"}
        << QStringLiteral(
               "Строка 2 получена интерполированием между строками 3 (100 град) и 1 (20 град), но в строке "
               "1 предел текучести теперь 345 (был 340): выполните «Интерполировать» заново\n");
    QTest::newRow("older mark off its neighbours' line")
        << QStringList{}
        << QStringLiteral(
               "Строка 2: отмечена как полученная командой «Интерполировать», но не лежит на прямой между "
               "строками 1 (20 град) и 3 (100 град): предел текучести 328, по прямой 330\n");
}

// The command line hints a stale interpolated row as the window does (rows
// 1 and 3 at 20 and 100 °C, row 2 at 60 °C marked).
void CommandLineTest::staleInterpolatedRowIsHinted() {
    QFETCH(QStringList, sources);
    QFETCH(QString, hint);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::vector<std::string> rows[3] = {{"20", "345", "490"}, {"60", "328", "480"}, {"100", "315", "470"}};
    const files_test::FileContent content{.cell = [&](int c, int r) {
        return c == 0 ? std::to_string(r) : c == 1 ? std::string("St") : rows[r - 1][static_cast<std::size_t>(c - 2)];
    }};
    QByteArray bytes = QByteArray::fromStdString(content.Bytes());
    // No document, clause, product or note; one mark: row 2's texts.
    QStringList block{"@SOURCE", "", "", "", "0", "1", "60", "328", "480"};
    block << sources;
    for (const QString& line : block) bytes += line.toLatin1() + "\r\n";
    const QString ani = dir.filePath(QStringLiteral("stale.ani"));
    QFile file(ani);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QProcess program;
    program.start(QStringLiteral(INTERP_PROGRAM), {QStringLiteral("--at"), QStringLiteral("60"), ani});
    QVERIFY(program.waitForFinished(60'000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(Printed(program.readAllStandardError()), QStringLiteral("Замечание к данным: ") + hint);
}

void CommandLineTest::fileLoadedAtStart_data() {
    QTest::addColumn<QByteArray>("name");   // the file's name, as bytes
    QTest::addColumn<QByteArray>("bytes");  // empty: no such file
    QTest::addColumn<bool>("becomesCurrent");
    QTest::addColumn<QString>("np");
    QTest::addColumn<QString>("shown");  // the box shown, if any

    const QByteArray file =
        QByteArray::fromStdString(files_test::FileContent{.texts = {"1.7", "2.4", "1", "3", "2"}}.Bytes());
    const QByteArray steel("steel.ani");
    QTest::newRow("property file") << steel << file << true << QStringLiteral("1.7") << QString();
    QTest::newRow("other version") << steel << QByteArray("2.0" + file.mid(3)) << false << QStringLiteral("1.5")
                                   << QStringLiteral("message: Обновите версию программы на сайте ");
    QTest::newRow("missing file") << steel << QByteArray() << false << QStringLiteral("1.5")
                                  << QStringLiteral("failure: File not found.");
    // As "Open with" names a file: Cyrillic letters and a blank (no letter of
    // the ANSI code page of Windows' western settings).
    QTest::newRow("Cyrillic name with a blank")
        << QString::fromUtf16(u"сталь 09Г2С.ani").toUtf8() << file << true << QStringLiteral("1.7") << QString();
#ifndef Q_OS_WIN
    // "сталь.ani" in Windows-1251, as an old archive unpacks it: no UTF-8.
    QTest::newRow("name that is no UTF-8")
        << QByteArray("\xf1\xf2\xe0\xeb\xfc.ani") << file << true << QStringLiteral("1.7") << QString();
#endif
}

void CommandLineTest::fileLoadedAtStart() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, becomesCurrent);
    QFETCH(QString, np);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    // QTemporaryDir reaches its files by their names as texts: this one it could not remove.
    const auto removeFile = qScopeGuard([&] { std::remove(path.constData()); });
    if (!bytes.isEmpty()) {
#ifdef Q_OS_WIN
        // A narrow name is read in the ANSI code page there: the wide one.
        std::ofstream file(std::filesystem::path(QString::fromUtf8(path).toStdWString()), std::ios::binary);
#else
        std::ofstream file(path.toStdString(), std::ios::binary);
#endif
        QVERIFY(file.write(bytes.constData(), bytes.size()).flush());
    }
    QProcess program;
    program.setWorkingDirectory(dir.path());  // the name is given relative to it
    if (QString::fromUtf8(name).toUtf8() == name) {
        program.start(QStringLiteral(INTERP_START_PROBE), {QString::fromUtf8(name)});
    } else {
        // QProcess passes arguments as UTF-8: the shell's printf gives the very bytes.
        QString octal;
        for (const char c : name)
            octal += QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 3, 8, QLatin1Char('0'));
        program.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf '%1')\"").arg(octal),
                       QStringLiteral(INTERP_START_PROBE)});
    }
    QVERIFY(program.waitForFinished(20'000));
    QCOMPARE(program.exitCode(), 0);
    const QStringList lines = Printed(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The probe prints the current file's bytes decoded as UTF-8, as this does.
    const QString current = becomesCurrent ? QString::fromUtf8(path) : QString();
    QStringList expected;
    if (!shown.isEmpty()) expected << shown;
    expected << QStringLiteral("current: ") + current << QStringLiteral("np: ") + np;
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).startsWith(expected.at(i)), qPrintable(lines.at(i)));
    QCOMPARE(lines.last(), expected.last());
}

void CommandLineTest::reportHeadNamesTheFile_data() {
    QTest::addColumn<QByteArray>("name");  // the file's name, as bytes
    QTest::newRow("Cyrillic name") << QString::fromUtf16(u"сталь.ani").toUtf8();
    // "сталь.ani" in Windows-1251, as an old archive unpacks it: no UTF-8.
    QTest::newRow("name that is no UTF-8") << QByteArray("\xf1\xf2\xe0\xeb\xfc.ani");
}

// A report made on the command line names its file as the window does (a
// name that is no UTF-8 with replacement marks) with the file's modification
// time, looked up by the name's bytes.
void CommandLineTest::reportHeadNamesTheFile() {
#ifdef Q_OS_WIN
    QSKIP("file names are texts there");
#else
    QFETCH(QByteArray, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = QFile::encodeName(dir.path()).toStdString() + '/' + name.toStdString();
    // QTemporaryDir reaches its files by their names as texts: this one it could not remove.
    const auto removeFile = qScopeGuard([&] { std::remove(path.c_str()); });
    {
        QFile steel(QStringLiteral(INTERP_STEEL_FILE));
        QVERIFY(steel.open(QIODevice::ReadOnly));
        const QByteArray bytes = steel.readAll();
        std::ofstream file(path, std::ios::binary);
        QVERIFY(file.write(bytes.constData(), bytes.size()).flush());
    }
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(
                  std::chrono::seconds(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).toSecsSinceEpoch()))));
    const QString report = dir.filePath(QStringLiteral("r.pdf"));
    // QProcess passes arguments as UTF-8: the shell's printf gives the very bytes.
    QString octal;
    for (const char c : name)
        octal += QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 3, 8, QLatin1Char('0'));
    QProcess program;
    program.setWorkingDirectory(dir.path());  // the name is given relative to it
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --report \"$1\" \"$(printf '%1')\"").arg(octal),
                   QStringLiteral(INTERP_PROGRAM), report});
    QVERIFY(program.waitForFinished(60'000));
    QCOMPARE(program.exitCode(), 3);  // the steel file has a row without figures
    const QString text = externaltool::PdfText(report);
    // Named absolute, though given relative.
    const QString head = QStringLiteral("Файл: ") + QFile::decodeName(QByteArray::fromStdString(path)) +
                         QStringLiteral(" (изменен 05.03.2024 14:07:09)");
    QVERIFY2(text.contains(head), qPrintable(text));
#endif
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
