// The file type of property files as the desktop resolves it: the program's
// shared-mime-info entry is compiled with update-mime-database, together with
// the system's own types, into a data folder of its own (XDG_DATA_HOME, with
// XDG_DATA_DIRS pointing nowhere else, set by the test's environment), as a
// package installs it beside the system's types; and the
// resolvers of Qt and, when it is there, of GLib (gio) name the type of a
// property file, of a real animated cursor and of other *.ani contents.

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tests/files/FileBytes.h"

namespace {

const QString kPropertyType = QStringLiteral("application/x-interpolation-properties");
const QString kCursorType = QStringLiteral("application/x-navi-animation");

// The start of a Windows animated cursor: a RIFF container of form "ACON"
// whose first chunk is the animation header.
QByteArray CursorBytes() {
    QByteArray bytes("RIFF");
    bytes += QByteArray::fromHex("44000000") + "ACON" + "anih" + QByteArray::fromHex("24000000");
    bytes += QByteArray(36, '\0');
    return bytes;
}

}  // namespace

class FileTypeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void resolved_data();
    void resolved();

private:
    QTemporaryDir files;
};

void FileTypeTest::initTestCase() {
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    QVERIFY2(!home.isEmpty(), "the test runs with its own XDG_DATA_HOME");
    QDir(home).removeRecursively();
    QVERIFY(QDir().mkpath(home + QStringLiteral("/mime/packages")));
    QVERIFY(QFile::copy(QStringLiteral(INTERP_MIME_XML), home + QStringLiteral("/mime/packages/interpolation.xml")));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
                        home + QStringLiteral("/mime/packages/freedesktop.org.xml")));
    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {home + QStringLiteral("/mime")});
    QVERIFY(update.waitForFinished(60'000));
    QCOMPARE(update.exitCode(), 0);
    // update-mime-database reports a bad entry on stderr but still exits 0.
    const QString complaints = QString::fromLocal8Bit(update.readAllStandardError());
    QVERIFY2(!complaints.contains(QStringLiteral("rror")) && !complaints.contains(QStringLiteral("arning")),
             qPrintable(complaints));
    QVERIFY(QFile::exists(home + QStringLiteral("/mime/application/x-interpolation-properties.xml")));
    QVERIFY(files.isValid());
}

void FileTypeTest::resolved_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");
    const QByteArray property = QByteArray::fromStdString(files_test::FreshFileBytes());
    QTest::newRow("property file") << QStringLiteral("steel.ani") << property << kPropertyType;
    QTest::newRow("property file, capital extension") << QStringLiteral("STEEL.ANI") << property << kPropertyType;
    QTest::newRow("property file with one line")
        << QStringLiteral("short.ani") << QByteArray("1.0\r\n") << kPropertyType;
    QTest::newRow("animated cursor") << QStringLiteral("busy.ani") << CursorBytes() << kCursorType;
    // Neither content: the name decides, and it was a cursor's before.
    QTest::newRow("version line with LF only") << QStringLiteral("unix.ani") << QByteArray("1.0\n1.5\n") << kCursorType;
    QTest::newRow("property content under another name")
        << QStringLiteral("steel.txt") << property << QStringLiteral("text/plain");
}

void FileTypeTest::resolved() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    const QString path = files.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);

    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) return;
    QProcess info;
    info.start(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"), path});
    QVERIFY(info.waitForFinished(30'000));
    const QString answer = QString::fromLocal8Bit(info.readAllStandardOutput());
    QVERIFY2(answer.contains(QStringLiteral("content-type: ") + type + u'\n'), qPrintable(answer));
}

QTEST_GUILESS_MAIN(FileTypeTest)
#include "FileTypeTest.moc"
