// The user guide: every command of the window's menus and every shortcut of
// the window is named in it (the window's own actions are read, so a new
// command fails here until the guide describes it); F1 opens the build
// tree's copy through the browser seam; a browser that does not start is
// said; the guide is looked for where the package and the setup install it;
// the pages' links and pictures exist.

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <memory>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "ui/U_Main.h"
#include "ui/UserGuide.h"

namespace {

// The folder of the guide a program of the build tree opens.
QString GuideFolder() {
    const QString index = ui::UserGuideIndex(QCoreApplication::applicationDirPath());
    return index.isEmpty() ? QString() : QFileInfo(index).absolutePath();
}

// The text of every page as a reader sees it, blanks collapsed.
QString GuideText(const QString& folder) {
    QString all;
    QDirIterator pages(folder, {QStringLiteral("*.html")}, QDir::Files);
    while (pages.hasNext()) {
        QFile page(pages.next());
        if (!page.open(QIODevice::ReadOnly)) continue;
        QTextDocument document;
        document.setHtml(QString::fromUtf8(page.readAll()));
        all += document.toPlainText() + u' ';
    }
    return all.replace(QChar::Nbsp, u' ').simplified();
}

// A menu text as the guide names it: without the mnemonic mark, the trailing
// blank and the dots of a command that asks more.
QString CommandName(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text = text.trimmed();
    while (text.endsWith(u'…') || text.endsWith(u'.')) text.chop(1);
    return text.trimmed();
}

struct Command {
    QString path;  // "Файл → Новый"
    QString name;
    QList<QKeySequence> keys;
};

// Every item of the menu bar, submenus included; the entries of
// "Последние файлы" are the user's files, not commands.
void CollectCommands(const QMenu& menu, const QString& path, const QMenu* recent, QList<Command>& out) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        const QString name = CommandName(action->text());
        out.push_back({path + QStringLiteral(" → ") + name, name, action->shortcuts()});
        if (action->menu() != nullptr && action->menu() != recent)
            CollectCommands(*action->menu(), path + QStringLiteral(" → ") + name, recent, out);
    }
}

}  // namespace

class UserGuideTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesEveryCommandAndShortcut();
    void f1OpensTheBuildTreesCopy();
    void browserThatDoesNotStartIsSaid();
    void foundWhereItIsInstalled();
    void linksAndPicturesExist();

private:
    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;
};

void UserGuideTest::init() {
    window = std::make_unique<uitest::WindowFixture>();
    form = &window->Form();
    QVERIFY(window->Show());
}

void UserGuideTest::cleanup() {
    ui::TestUrlOpener() = nullptr;
    form = nullptr;
    window.reset();
}

void UserGuideTest::namesEveryCommandAndShortcut() {
    const QString folder = GuideFolder();
    QVERIFY2(!folder.isEmpty(), "no guide in the build tree");
    const QString guide = GuideText(folder);

    QList<Command> commands;
    for (QAction* top : form->menuBar()->actions()) {
        if (top->menu() == nullptr) continue;
        const QString name = CommandName(top->text());
        commands.push_back({name, name, {}});
        CollectCommands(*top->menu(), name, form->NRecent, commands);
    }
    // Keys of the window that no menu item carries (F10).
    for (const QShortcut* shortcut : form->findChildren<QShortcut*>())
        commands.push_back({QStringLiteral("shortcut"), QString(), {shortcut->key()}});
    QVERIFY(commands.size() > 20);

    QStringList missing;
    for (const Command& command : commands) {
        if (!command.name.isEmpty() && !guide.contains(command.name)) missing << command.path;
        for (const QKeySequence& key : command.keys) {
            const QString text = key.toString(QKeySequence::PortableText);
            if (!guide.contains(text)) missing << command.path + QStringLiteral(": ") + text;
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the guide: ") + missing.join(QStringLiteral("; "))));
    // The check reads what it should: the guide's own command is among them.
    QVERIFY(std::any_of(commands.begin(), commands.end(), [](const Command& c) {
        return c.name == QStringLiteral("Руководство пользователя") && c.keys == QList{QKeySequence(Qt::Key_F1)};
    }));
}

void UserGuideTest::f1OpensTheBuildTreesCopy() {
    QList<QUrl> opened;
    ui::TestUrlOpener() = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    QTest::keyClick(form, Qt::Key_F1);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.front().isLocalFile());
    // The build tree's copy (a Windows build finds it beside its programs,
    // at the top of the build folder, first).
    const QFileInfo page(opened.front().toLocalFile());
    QVERIFY(page.isFile());
    QCOMPARE(page.canonicalFilePath(),
             QFileInfo(QStringLiteral(INTERP_GUIDE_BUILD_DIR "/index.html")).canonicalFilePath());
    QCOMPARE(window->Capture().shown.size(), std::size_t{0});
}

void UserGuideTest::browserThatDoesNotStartIsSaid() {
    ui::TestUrlOpener() = [](const QUrl&) { return false; };
    form->findChild<QAction*>(QStringLiteral("NGuide"))->trigger();
    const QStringList messages = window->Capture().Messages();
    QCOMPARE(messages.size(), 1);
    const QString index = ui::UserGuideIndex(QCoreApplication::applicationDirPath());
    QVERIFY(!index.isEmpty());
    QVERIFY2(messages.front().contains(QDir::toNativeSeparators(index)), qPrintable(messages.front()));
}

void UserGuideTest::foundWhereItIsInstalled() {
    // The Debian package: /usr/bin/interpolation, /usr/share/interpolation/guide.
    const QStringList places = ui::UserGuideCandidates(QStringLiteral("/usr/bin"));
    QCOMPARE(places.mid(0, 2), (QStringList{QStringLiteral("/usr/bin/guide/index.html"),
                                            QStringLiteral("/usr/share/interpolation/guide/index.html")}));
    QCOMPARE(places.last(), QDir::cleanPath(QStringLiteral(INTERP_GUIDE_BUILD_DIR "/index.html")));

    // The Windows setup: guide\ in the program's folder, found before the build tree's.
    QTemporaryDir installed;
    QVERIFY(installed.isValid());
    QVERIFY(QDir(installed.path()).mkpath(QStringLiteral("guide")));
    const QString index = installed.filePath(QStringLiteral("guide/index.html"));
    uitest::WriteFileIn(installed, QStringLiteral("guide/index.html"), QByteArrayLiteral("<html></html>"));
    QCOMPARE(ui::UserGuideIndex(installed.path()), index);
    // Nothing installed there: the build tree's copy.
    QTemporaryDir bare;
    QCOMPARE(ui::UserGuideIndex(bare.path()), places.last());
}

void UserGuideTest::linksAndPicturesExist() {
    const QString folder = GuideFolder();
    QVERIFY(!folder.isEmpty());
    const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#:]+)(?:#[^\"]*)?\""));
    QStringList broken;
    int pages = 0;
    int pictures = 0;
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files);
    while (it.hasNext()) {
        QFile page(it.next());
        QVERIFY(page.open(QIODevice::ReadOnly));
        ++pages;
        const QString html = QString::fromUtf8(page.readAll());
        for (const QRegularExpressionMatch& m : reference.globalMatch(html)) {
            if (m.captured(1).endsWith(QStringLiteral(".png"))) ++pictures;
            if (!QFileInfo::exists(QDir(folder).filePath(m.captured(1))))
                broken << QFileInfo(page.fileName()).fileName() + QStringLiteral(": ") + m.captured(1);
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral("; "))));
    QVERIFY(pages >= 12);
    QVERIFY(pictures >= 10);
}

QTEST_MAIN(UserGuideTest)
#include "UserGuideTest.moc"
