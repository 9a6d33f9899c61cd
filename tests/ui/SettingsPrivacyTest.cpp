// The tests keep away from the user's own settings: this test runs with no
// environment of its own, as every test does, loads a file in the window (which
// puts it in the recent files) and checks that the user's settings are
// byte for byte what they were (on Windows: the program's registry key under
// the user's own key, which PrivateSettings.cpp maps away for the tests).

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "PrivateSettings.h"
#include "UiTestSupport.h"
#include "ui/Desktop.h"
#include "ui/U_Main.h"

namespace {

QSettings ProgramSettings() { return QSettings(QStringLiteral("interpolation"), QStringLiteral("interpolation")); }

#ifdef Q_OS_WIN

// What the user's own settings hold: every value of the program's key, or
// nothing when it has none.
struct UserSettings {
    std::optional<QByteArray> values;
    bool operator==(const UserSettings&) const = default;
};

const QString kUserSettingsName = QStringLiteral("the program's key under the user's own registry key");

UserSettings ReadUserSettings() {
    const uitest::UsersOwnRegistry own;
    QSettings settings = ProgramSettings();
    const QStringList keys = settings.allKeys();
    if (keys.isEmpty()) return {};
    QVariantMap values;
    for (const QString& key : keys) values.insert(key, settings.value(key));
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << values;
    return {bytes};
}

void Restore(const UserSettings& before) {
    const uitest::UsersOwnRegistry own;
    QSettings settings = ProgramSettings();
    settings.clear();
    if (!before.values) return;
    QVariantMap values;
    QDataStream stream(*before.values);
    stream >> values;
    for (auto i = values.cbegin(); i != values.cend(); ++i) settings.setValue(i.key(), i.value());
}

#else

// The user's settings folder as it was before the tests' own were set up
// (the test runner passes it on); without the runner, the one this process sees.
QString UserConfigHome() {
    const QString passed = qEnvironmentVariable("INTERP_USER_CONFIG_HOME");
    if (!passed.isEmpty()) return passed;
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    return xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg;
}

const QString kUserSettingsName = UserConfigHome() + QStringLiteral("/interpolation/interpolation.conf");

// The user's settings file: its bytes (none when there is no file) and when it last changed.
struct UserSettings {
    std::optional<QByteArray> contents;
    QDateTime modified;
    bool operator==(const UserSettings&) const = default;
};

UserSettings ReadUserSettings() {
    QFile file(kUserSettingsName);
    if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, QFileInfo(kUserSettingsName).lastModified()};
    return {file.readAll(), QFileInfo(kUserSettingsName).lastModified()};
}

// Puts the file back as it was.
void Restore(const UserSettings& before) {
    if (!before.contents) {
        QFile::remove(kUserSettingsName);
        return;
    }
    QFile file(kUserSettingsName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(*before.contents);
}

#endif

}  // namespace

class SettingsPrivacyTest : public QObject {
    Q_OBJECT

private slots:
    void userSettingsStayUntouched();
};

void SettingsPrivacyTest::userSettingsStayUntouched() {
    const UserSettings before = ReadUserSettings();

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
    const QString written = ProgramSettings().fileName();
    const UserSettings afterLoad = ReadUserSettings();
    ui::RecentFiles::Remove(path);

    // ... and those are not the user's.
    const bool untouched = afterLoad == before && ReadUserSettings() == before;
    if (!untouched) Restore(before);
#ifndef Q_OS_WIN
    // (On Windows both are the same registry path, mapped elsewhere for the tests.)
    QVERIFY2(QFileInfo(written).absoluteFilePath() != QFileInfo(kUserSettingsName).absoluteFilePath(),
             qPrintable(QStringLiteral("the tests write the user's settings: ") + written));
#endif
    QVERIFY2(untouched, qPrintable(QStringLiteral("the user's settings changed: ") + kUserSettingsName +
                                   QStringLiteral(" (the tests wrote ") + written + u')'));
}

QTEST_MAIN(SettingsPrivacyTest)
#include "SettingsPrivacyTest.moc"
