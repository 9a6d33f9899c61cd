// The tests keep away from the user's own settings: this test runs with no
// environment of its own, as every test does, loads a file in the window (which
// puts it in the recent files) and checks that the user's settings file is
// byte for byte what it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "UiTestSupport.h"
#include "ui/Desktop.h"
#include "ui/U_Main.h"

namespace {

// The user's settings folder as it was before the tests' own were set up
// (the test runner passes it on); without the runner, the one this process sees.
QString UserConfigHome() {
    const QString passed = qEnvironmentVariable("INTERP_USER_CONFIG_HOME");
    if (!passed.isEmpty()) return passed;
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    return xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg;
}

std::optional<QByteArray> Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// Puts a file back as it was.
void Restore(const QString& path, const std::optional<QByteArray>& contents) {
    if (!contents) {
        QFile::remove(path);
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(*contents);
}

}  // namespace

class SettingsPrivacyTest : public QObject {
    Q_OBJECT

private slots:
    void userSettingsStayUntouched();
};

void SettingsPrivacyTest::userSettingsStayUntouched() {
    const QString userFile = UserConfigHome() + QStringLiteral("/interpolation/interpolation.conf");
    const std::optional<QByteArray> before = Contents(userFile);
    const QDateTime modifiedBefore = QFileInfo(userFile).lastModified();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("private.ani"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(uitest::FileBytes(files_test::FileContent{}));
    }
    {
        const uitest::MessageCapture capture;
        TForm1 form;
        Form1 = &form;
        form.OpenFile(path);
        Form1 = nullptr;
        QCOMPARE(capture.shown.size(), std::size_t{0});
    }
    // The load was written to the settings the program sees ...
    QVERIFY(ui::RecentFiles::Files().contains(path));
    const QString written = QSettings(QStringLiteral("interpolation"), QStringLiteral("interpolation")).fileName();
    ui::RecentFiles::Remove(path);

    // ... and those are not the user's.
    const std::optional<QByteArray> after = Contents(userFile);
    const bool untouched = after == before && QFileInfo(userFile).lastModified() == modifiedBefore;
    if (!untouched) Restore(userFile, before);
    QVERIFY2(QFileInfo(written).absoluteFilePath() != QFileInfo(userFile).absoluteFilePath(),
             qPrintable(QStringLiteral("the tests write the user's settings: ") + written));
    QVERIFY2(untouched, qPrintable(QStringLiteral("the user's settings file changed: ") + userFile));
}

QTEST_MAIN(SettingsPrivacyTest)
#include "SettingsPrivacyTest.moc"
