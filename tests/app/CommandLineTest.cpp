// The command line: the parse itself from a table of argument lists, and the
// program run with the answers that end it at once (output, exit code).

#include <QProcess>
#include <QTest>

#include "app/CommandLine.h"

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void programAnswers_data();
    void programAnswers();
};

void CommandLineTest::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("outputHas");

    const QString p = QStringLiteral("interpolation");
    QTest::newRow("nothing") << QStringList{p} << true << 0 << QString() << QString();
    QTest::newRow("one file") << QStringList{p, QStringLiteral("steel.ani")} << true << 0
                              << QStringLiteral("steel.ani") << QString();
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
    QTest::addColumn<QString>("stdoutIs");  // empty: nothing on stdout
    QTest::addColumn<QString>("stderrHas");

    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("Интерполирование 1.0\n") << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--no-such-option")} << 2 << QString()
                                    << QStringLiteral("no-such-option");
}

// The program itself, as a shell starts it (without a display it ends before
// it would need one only for these answers, so the offscreen platform is set).
void CommandLineTest::programAnswers() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutIs);
    QFETCH(QString, stderrHas);
    QProcess program;
    program.start(QStringLiteral(INTERP_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(20'000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), stdoutIs);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    if (stderrHas.isEmpty()) {
        QVERIFY2(!errors.contains(QStringLiteral("1.0")), qPrintable(errors));
    } else {
        QVERIFY2(errors.contains(stderrHas), qPrintable(errors));
    }
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
