// The window on the desktop: the toolkit's texts in the user's language,
// message boxes over the window, shortcuts and menu keys, files that come
// from outside (named at start, dropped, recent), and what a real screen
// showed wrong. Real message boxes are shown here (no sink) where their look
// is the point; they are read and closed from a timer while they run.

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QScreen>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "WindowTexts.h"
#include "bridge/QtText.h"
#include "files/CodePage.h"
#include "ui/Desktop.h"
#include "ui/ReportCommands.h"
#include "ui/U_Main.h"

namespace {

// Builds the byte image of a property file as the loader reads it. The first line is the file
// version, np is second, "2.6" third ends up in ed_nm, grade becomes cell (1,1) and "20" becomes
// cell (2,1). Each line is encoded to Windows-1251 on its own.
QByteArray PropertyFile(const QString& np, const QString& grade) {
    const QStringList lines{QStringLiteral("1.0"),
                            np,
                            QStringLiteral("2.6"),
                            QStringLiteral("1"),
                            QStringLiteral("3"),
                            QStringLiteral("2"),
                            QStringLiteral("5"),
                            QStringLiteral("4"),
                            QStringLiteral("1"),
                            QStringLiteral("2"),
                            QStringLiteral("3"),
                            grade,
                            QString(),
                            QString(),
                            QStringLiteral("20"),
                            QString(),
                            QString(),
                            QString(),
                            QString(),
                            QString(),
                            QString(),
                            QString(),
                            QString()};
    QList<QByteArray> encoded;
    for (const QString& line : lines) encoded << QByteArray::fromStdString(files::EncodeCp1251(ui::ToU16(line)));
    return uitest::FileBytes(encoded);
}

// Runs check on the next modal window as soon as it is up, then closes it.
void WhenModalShows(std::function<void(QWidget*)> check) {
    // Polls every 5 ms for a visible modal window. On the first hit it stops, schedules its own
    // deletion, runs check, and closes the window with done(0) if it is a QDialog. It must be
    // called before the code that opens the modal, because that code blocks in the modal's event
    // loop while the timer fires.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        check(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(0);
    });
    timer->start();
}

// The lines of text laid out at width in font, as [start, end) offsets.
QList<QPair<int, int>> LinesOf(const QString& text, const QFont& font, int width) {
    // Word-wraps text at width in font with QTextLayout and collects each line's start and end
    // offsets, for example [0,40) and [40,75).
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<QPair<int, int>> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << qMakePair(line.textStart(), line.textStart() + line.textLength());
    }
    layout.endLayout();
    return lines;
}

// Finds the line that holds start and reports whether end falls on that same line. With lines
// [0,40) and [40,75), start 45 and end 75 give true, and start 30 with end 75 gives false. A start
// on no line gives false.
bool OnOneLine(const QList<QPair<int, int>>& lines, qsizetype start, qsizetype end) {
    for (const auto& [from, to] : lines)
        if (from <= start && start < to) return end <= to;
    return false;
}

// Removes every U+2060 so that the output of KeepAddressesWhole compares equal to the plain text.
QString Shown(QString text) { return text.remove(QChar(0x2060)); }

}  // namespace

// Runs the real main window. Message boxes go to a capture unless a test resets it to see real
// boxes, and settings and written files live in temporary folders.
class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolkitSpeaksRussianUnderAnyLocale();
    void messageBoxesOverTheWindow();
    void addressStaysWhole_data();
    void addressStaysWhole();
    void aboutBoxShowsTheAddressWhole();
    void shortcutsRunTheFileCommands_data();
    void shortcutsRunTheFileCommands();
    void menuFromTheKeyboard();
    void fileNamedFromOutside();
    void droppedFileLoads();
    void recentFiles();
    void recentFilesMenu();
    void nameThatIsNoTextOpensAgain();
    void folderThatIsNoTextInTheDialogs();
    void factorLabelsEndTheSameGap();
    void popupsUseTheWindowFont();
    void gridCornerAndEmptySpace();
    void longCellTextInTooltip();
    void placeInside_data();
    void placeInside();
    void startsInsideTheScreen();

private:
    bool ShowWindow();
    QString WriteFile(const QString& name, const QByteArray& bytes);
    QString Cell(int col, int row) const { return ui::ToQString(form->sg_prop->Cells(col, row)); }

    // Result of installing the toolkit's Russian translations once for the run; the first test
    // fails if it is false.
    bool translated = false;
    // Reset by tests that need real message boxes and dialogs; init makes a new one for every
    // test.
    std::unique_ptr<uitest::MessageCapture> capture;
    std::unique_ptr<TForm1> form;
    // Holds the property files the tests write; WriteFile returns paths inside it.
    QTemporaryDir dir;
    // QSettings is pointed here, so the recent-files list never touches the user's own settings.
    QTemporaryDir settingsDir;
};

void DesktopTest::initTestCase() {
    QVERIFY(dir.isValid());
    QVERIFY(settingsDir.isValid());
    // This must happen before anything reads or writes settings, or the recent list would land in
    // the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    translated = ui::InstallToolkitTranslations(*qApp);
}

void DesktopTest::init() {
    // The current file name and the recent list outlive a window, so both are cleared for each
    // test to start without history.
    CurrentFileName.clear();
    ui::RecentFiles::Clear();
    capture = std::make_unique<uitest::MessageCapture>();
    form = std::make_unique<TForm1>();
    // The global Form1 points at this window until cleanup clears it, before the window is
    // deleted.
    Form1 = form.get();
}

void DesktopTest::cleanup() {
    Form1 = nullptr;
    form.reset();
    capture.reset();
    CurrentFileName.clear();
}

bool DesktopTest::ShowWindow() {
    form->show();
    return QTest::qWaitForWindowActive(form.get());
}

// Returns an empty string if the file cannot be opened; the bytes are written as given.
QString DesktopTest::WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    file.write(bytes);
    return path;
}

// Run under the C locale (point) and a Russian one (comma): the toolkit's own
// texts are Russian under both, the decimal mark still the locale's.
void DesktopTest::toolkitSpeaksRussianUnderAnyLocale() {
    QVERIFY2(translated, "Qt's Russian translations (qtbase_ru.qm) are installed");
    capture.reset();  // real boxes and dialogs
    QVERIFY(ShowWindow());
    // The decimal mark follows the locale even though the texts are Russian.
    QCOMPARE(QChar(form->DecimalSeparator()), uitest::ExpectedSeparator());

    QString yes;
    QString no;
    WhenModalShows([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            yes = box->button(QMessageBox::Yes)->text();
            no = box->button(QMessageBox::No)->text();
        }
    });
    // The box is closed with done(0) and not by Да, so AskQuestion returns false; the button texts
    // were read before it closed.
    QVERIFY(!ui::AskQuestion(QStringLiteral("Заменить?")));
    QCOMPARE(yes, QStringLiteral("&Да"));
    QCOMPARE(no, QStringLiteral("&Нет"));

    QString lookIn;
    QString cancel;
    WhenModalShows([&](QWidget* modal) {
        if (auto* label = modal->findChild<QLabel*>(QStringLiteral("lookInLabel"))) lookIn = label->text();
        for (auto* button : modal->findChildren<QPushButton*>())
            if (button->text().remove(u'&').startsWith(QStringLiteral("Отмен"))) cancel = button->text();
    });
    // The file dialog is closed by done(0), so Execute reports a cancel.
    QVERIFY(!form->OpenDialog1.Execute(form.get()));
    QCOMPARE(lookIn, QStringLiteral("Перейти к:"));
    QVERIFY2(!cancel.isEmpty(), "the dialog's cancel button speaks Russian");

    // The print preview's commands.
    QStringList commands;
    WhenModalShows([&](QWidget* modal) {
        for (const QAction* action : modal->findChildren<QAction*>())
            if (!action->text().isEmpty()) commands << action->text().remove(u'&');
    });
    QAction* print = form->findChild<QAction*>(QStringLiteral("NPrint"));
    QVERIFY(print != nullptr);
    print->trigger();
    QVERIFY2(!commands.isEmpty(), "the print preview opened");
    // None of these English command names may remain in the print preview.
    for (const char* english : {"Print", "Page setup", "Next page", "Zoom in", "Landscape"})
        QVERIFY2(!commands.contains(QLatin1StringView(english)), qPrintable(commands.join(u'|')));
    QVERIFY2(commands.contains(QStringLiteral("Печать")), qPrintable(commands.join(u'|')));

    const std::unique_ptr<QMenu> menu(form->ed_np->createStandardContextMenu());
    QStringList items;
    // The text before the tab is kept and the shortcut after it is dropped, so only the item's
    // name is compared.
    for (QAction* action : menu->actions()) items << action->text().remove(u'&').section(u'\t', 0, 0);
    QVERIFY2(items.contains(QStringLiteral("Копировать")), qPrintable(items.join(u'|')));
    // The program's own failure texts stay as they are.
    QCOMPARE(ui::FailureText(QStringLiteral("File not found")), QStringLiteral("File not found."));
}

// The window is placed at (40,30). Each of the four kinds of box must open centred on the window
// frame within 1 px, use the window's font, carry the program's title, and be wide enough for that
// title.
void DesktopTest::messageBoxesOverTheWindow() {
    capture.reset();
    QVERIFY(ShowWindow());
    form->move(40, 30);
    QTRY_COMPARE(form->pos(), QPoint(40, 30));
    const QPoint windowCentre = form->frameGeometry().center();
    const std::function<void()> shows[] = {
        [] { ui::ShowMessage(QStringLiteral("Проверьте")); },
        [] { static_cast<void>(ui::AskQuestion(QStringLiteral("Да?"))); },
        [] { ui::ShowFailure(QStringLiteral("Floating point overflow")); },
        // A text the box wraps: its height is settled as it opens.
        [] { ui::ShowMessage(QString(QStringLiteral("Обновите версию программы на сайте ")).repeated(8)); }};
    for (const auto& show : shows) {
        QRect box;
        QFont font;
        QString title;
        WhenModalShows([&](QWidget* modal) {
            box = modal->frameGeometry();
            font = modal->font();
            title = modal->windowTitle();
        });
        show();
        QCOMPARE(title, QStringLiteral("Интерполирование"));
        QVERIFY2(qAbs(box.center().x() - windowCentre.x()) <= 1 && qAbs(box.center().y() - windowCentre.y()) <= 1,
                 qPrintable(QStringLiteral("box at %1,%2, window centre %3,%4")
                                .arg(box.center().x())
                                .arg(box.center().y())
                                .arg(windowCentre.x())
                                .arg(windowCentre.y())));
        QCOMPARE(font, form->font());
        // Wider than the title in a bold title-bar font with the frame's buttons beside it.
        QVERIFY(box.width() >= ui::MessageBoxTitleWidth(form->font()));
        QFont bold = form->font();
        bold.setBold(true);
        bold.setPointSizeF(11);
        // Demands the title's width in an 11 pt bold font plus 60 px for the frame buttons.
        QVERIFY(box.width() > QFontMetrics(bold).horizontalAdvance(title) + 60);
    }
}

void DesktopTest::addressStaysWhole_data() {
    QTest::addColumn<int>("width");
    for (const int width : {120, 200, 260, 320, 400, 520}) QTest::newRow(qPrintable(QString::number(width))) << width;
}

// Wherever the box breaks the About text, the address stays on one line.
void DesktopTest::addressStaysWhole() {
    QFETCH(int, width);
    // The leading text has no Latin h, so the first "h" in the shown text lies in the address,
    // which runs to the end.
    const QString text = QStringLiteral("Интерполирование физико-механических свойств. Версия 1.0. ") + SiteAddress;
    const QString shown = ui::KeepAddressesWhole(text);
    QCOMPARE(Shown(shown), text);
    const qsizetype start = shown.indexOf(QStringLiteral("h"));
    // For each width in the data, the address must be laid out on one line from its start to the
    // end of the text.
    QVERIFY(OnOneLine(LinesOf(shown, form->font(), width), start, shown.size()));
    // Texts without an address are shown as they are.
    QCOMPARE(ui::KeepAddressesWhole(QStringLiteral("Проверьте исходные данные. a/b")),
             QStringLiteral("Проверьте исходные данные. a/b"));
}

void DesktopTest::aboutBoxShowsTheAddressWhole() {
    capture.reset();
    QVERIFY(ShowWindow());
    QString text;
    QFont font;
    int width = 0;
    WhenModalShows([&](QWidget* modal) {
        // This is the label that QMessageBox names qt_msgbox_label; its text, font and contents
        // width are the real layout being checked.
        if (auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            text = label->text();
            font = label->font();
            width = label->contentsRect().width();
        }
    });
    form->NAbout->trigger();
    QCOMPARE(Shown(text), QStringLiteral("Интерполирование физико-механических свойств. Версия 1.0. ") + SiteAddress);
    QVERIFY(width > 0);
    // The address must not wrap at the width the real box gave its label.
    QVERIFY(OnOneLine(LinesOf(text, font, width), text.indexOf(u'h'), text.size()));
}

// For each key combination, the number of open and save dialog showings it must cause.
void DesktopTest::shortcutsRunTheFileCommands_data() {
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<int>("openDialogs");
    QTest::addColumn<int>("saveDialogs");
    QTest::newRow("Ctrl+O load") << QKeyCombination(Qt::ControlModifier, Qt::Key_O) << 1 << 0;
    QTest::newRow("Ctrl+S save") << QKeyCombination(Qt::ControlModifier, Qt::Key_S) << 0 << 1;
    QTest::newRow("Ctrl+Shift+S save as")
        << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S) << 0 << 1;
}

void DesktopTest::shortcutsRunTheFileCommands() {
    QFETCH(QKeyCombination, keys);
    QFETCH(int, openDialogs);
    QFETCH(int, saveDialogs);
    QVERIFY(ShowWindow());
    // These scripts have no names to give, so each showing is counted in offered and ends without
    // a file.
    uitest::DialogAnswers open(ui::TOpenDialog::TestScript(), {});
    uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {});
    // Also while a grid cell is being typed into.
    uitest::ClickCell(*form->sg_prop, 1, 1);
    QTest::keyClick(form->sg_prop, Qt::Key_A);
    // The key goes to the focus widget, which is the cell editor here, so the shortcut must work
    // while a cell is being edited.
    QTRY_VERIFY(form->sg_prop->IsEditing());
    QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
    QCOMPARE(open.offered.size(), openDialogs);
    QCOMPARE(save.offered.size(), saveDialogs);
    QTRY_VERIFY(form->isVisible());

    // Ctrl+Q must close the window; then the four shortcut texts are checked in the order open,
    // save, save as, exit.
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!form->isVisible());
    const QStringList shortcuts{form->N2->shortcut().toString(), form->N3->shortcut().toString(),
                                form->N1->shortcut().toString(), form->NExit->shortcut().toString()};
    QCOMPARE(shortcuts, (QStringList{QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+S"), QStringLiteral("Ctrl+Shift+S"),
                                     QStringLiteral("Ctrl+Q")}));
}

// The File menu must open by F10, by Alt then Down, and by the Cyrillic mnemonic Alt+Ф, and З
// inside it must run the load command. Every item must carry a distinct mnemonic.
void DesktopTest::menuFromTheKeyboard() {
    QVERIFY(ShowWindow());
    uitest::DialogAnswers open(ui::TOpenDialog::TestScript(), {});
    form->ed_np->setFocus();

    QTest::keyClick(form->ed_np, Qt::Key_F10);
    QTRY_VERIFY(form->NFile->isVisible());
    QTest::keyClick(form->NFile, Qt::Key_Escape);
    QTRY_VERIFY(!form->NFile->isVisible());

    // Alt alone moves to the menu bar; Down opens the first menu.
    form->ed_np->setFocus();
    // A press and release of Alt alone, with nothing in between, activates the menu bar on its
    // first menu.
    QTest::keyPress(form->ed_np, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(form->ed_np, Qt::Key_Alt);
    QTRY_COMPARE(form->MainMenu1->activeAction(), form->NFile->menuAction());
    QTest::keyClick(form->MainMenu1, Qt::Key_Down);
    QTRY_VERIFY(form->NFile->isVisible());
    QTest::keyClick(form->NFile, Qt::Key_Escape);
    QTest::keyClick(form->MainMenu1, Qt::Key_Escape);
    QTRY_VERIFY(!form->NFile->isVisible());

    // Alt+Ф opens "Файл", З runs "Загрузить ".
    form->ed_np->setFocus();
    // The key code is the letter's own value and the event carries the letter as text, so mnemonic
    // matching sees "ф".
    QTest::sendKeyEvent(QTest::Press, form->ed_np, static_cast<Qt::Key>(u'Ф'), QStringLiteral("ф"), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, form->ed_np, static_cast<Qt::Key>(u'Ф'), QStringLiteral("ф"), Qt::AltModifier);
    QTRY_VERIFY(form->NFile->isVisible());
    QTest::sendKeyEvent(QTest::Press, form->NFile, static_cast<Qt::Key>(u'З'), QStringLiteral("з"), Qt::NoModifier);
    // The open dialog was shown once, which proves З ran the load command, and the menu closed.
    QTRY_COMPARE(open.offered.size(), 1);
    QVERIFY(!form->NFile->isVisible());
    // Every item of "Файл" has its own mnemonic.
    QStringList letters;
    int items = 0;
    for (QAction* action : form->NFile->actions()) {
        if (action->isSeparator()) continue;
        ++items;
        const QString text = action->text();
        const qsizetype mark = text.indexOf(u'&');
        // Every item must have an '&' that is not its last character.
        QVERIFY2(mark >= 0 && mark + 1 < text.size(), qPrintable(text));
        letters << text.mid(mark + 1, 1).toUpper();
    }
    // After duplicates are removed, the count still equals the number of items only if no two
    // items share a letter.
    letters.removeDuplicates();
    QCOMPARE(letters.size(), items);
}

// A relative name is resolved against the current folder, and the absolute path is stored. A file
// of version 2.0 is refused with a message, and a missing file gives the not-found failure.
// Neither refusal changes the loaded data, the current name, or the recent list.
void DesktopTest::fileNamedFromOutside() {
    const QString good =
        WriteFile(QStringLiteral("good.ani"), PropertyFile(QStringLiteral("1.7"), QStringLiteral("Ст3")));
    QVERIFY(QDir::setCurrent(dir.path()));
    form->OpenFile(QStringLiteral("good.ani"));  // relative, as typed in a shell
    QCOMPARE(QString::fromStdString(CurrentFileName), QFileInfo(good).absoluteFilePath());
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.7"));
    QCOMPARE(Cell(1, 1), QStringLiteral("Ст3"));
    QCOMPARE(Cell(2, 1), QStringLiteral("20"));
    QCOMPARE(form->sg_prop->RowCount(), 4);
    QVERIFY(capture->shown.empty());

    QByteArray other = PropertyFile(QStringLiteral("9"), QStringLiteral("X"));
    // The first three bytes are the version line, so this turns "1.0" into "2.0".
    other.replace(0, 3, "2.0");
    const QString newer = WriteFile(QStringLiteral("newer.ani"), other);
    form->OpenFile(newer);
    QCOMPARE(capture->Messages().size(), 1);
    QVERIFY(capture->Messages().front().endsWith(QStringLiteral("версия файла - 2.0")));
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.7"));
    QCOMPARE(QString::fromStdString(CurrentFileName), QFileInfo(good).absoluteFilePath());

    form->OpenFile(dir.filePath(QStringLiteral("missing.ani")));
    QCOMPARE(capture->Failures(), QStringList{uitest::texts::kFileNotFound});
    QCOMPARE(QString::fromStdString(CurrentFileName), QFileInfo(good).absoluteFilePath());
    QCOMPARE(ui::RecentFiles::Files(), QStringList{QFileInfo(good).absoluteFilePath()});
}

// A drop loads only when it carries one local file. It may land on the grid, an edit box or the
// window, and the localhost spelling of a file address is accepted too. An unsaved change makes
// each drop ask first.
void DesktopTest::droppedFileLoads() {
    QVERIFY(ShowWindow());
    const QString path =
        WriteFile(QStringLiteral("drop.ani"), PropertyFile(QStringLiteral("1.9"), QStringLiteral("09Г2С")));
    // DropUrls returns whether the target accepted the drop.
    const auto drop = uitest::DropUrls;
    // Two files, or a web address, are not taken.
    QVERIFY(!drop(form->sg_prop->viewport(), {QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    QVERIFY(!drop(form->sg_prop->viewport(), {QUrl(QStringLiteral("https://example.org/a.ani"))}));
    QVERIFY(CurrentFileName.empty());

    // Onto an edit box the file loads; its name does not become the box's text.
    QVERIFY(drop(form->ed_nm, {QUrl::fromLocalFile(path)}));
    QCOMPARE(QString::fromStdString(CurrentFileName), path);
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.9"));
    // ed_nm shows the file's third line, not the dropped path.
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.6"));
    QCOMPARE(Cell(1, 1), QStringLiteral("09Г2С"));

    form->sg_prop->SetCell(1, 1, u"changed");
    QVERIFY(drop(form->sg_prop->viewport(), {QUrl::fromLocalFile(path)}));
    QCOMPARE(Cell(1, 1), QStringLiteral("09Г2С"));
    form->sg_prop->SetCell(1, 1, u"changed");
    QVERIFY(drop(form.get(), {QUrl::fromLocalFile(path)}));
    QCOMPARE(Cell(1, 1), QStringLiteral("09Г2С"));
    // Each change was unsaved: every drop after one asked first (answered Нет).
    QCOMPARE(capture->Choices(), QStringList(2, uitest::texts::SaveChangesQuestion(QStringLiteral("drop.ani"))));
    QCOMPARE(capture->shown.size(), std::size_t{2});

    // An address on "localhost", as some programs spell a local file, names the same file.
    form->OpenFile(WriteFile(QStringLiteral("other.ani"), PropertyFile(QStringLiteral("2.2"), QStringLiteral("x"))));
    QCOMPARE(form->ed_np->text(), QStringLiteral("2.2"));
    QUrl onThisMachine = QUrl::fromLocalFile(path);
    onThisMachine.setHost(QStringLiteral("localhost"));
    QVERIFY(drop(form.get(), {onThisMachine}));
    QCOMPARE(capture->Failures(), QStringList{});
    QCOMPARE(QString::fromStdString(CurrentFileName), path);
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.9"));
}

// The list keeps the newest eight, newest first, one entry per file whatever separators name it.
// Saving adds the saved name, while cancels and refused files add nothing. A new window reads the
// same list.
void DesktopTest::recentFiles() {
    QStringList paths;
    for (int i = 0; i < 10; ++i)
        paths << WriteFile(QStringLiteral("f%1.ani").arg(i), PropertyFile(QString::number(i), QStringLiteral("g")));
    for (const QString& path : paths) {
        uitest::DialogAnswers open(ui::TOpenDialog::TestScript(), {path});
        form->N2->trigger();
    }
    // The ten loads leave f9 down to f2; f1 and f0 fell off the end.
    QStringList newestFirst(paths.rbegin(), paths.rbegin() + 8);
    QCOMPARE(ui::RecentFiles::Files(), newestFirst);

    // Loading an older one again puts it first; saving adds the saved name.
    form->OpenFile(paths.at(3));
    QCOMPARE(ui::RecentFiles::Files().front(), paths.at(3));
    QCOMPARE(ui::RecentFiles::Files().count(paths.at(3)), 1);
    // The file dialogs give the system's separators, the recent menu and a
    // dropped file the toolkit's "/": one file is still one entry.
    const auto entriesOf = [](const QString& path) {
        const QStringList files = ui::RecentFiles::Files();
        return std::count_if(files.begin(), files.end(), [&path](const QString& file) {
            return QDir::toNativeSeparators(file) == QDir::toNativeSeparators(path);
        });
    };
    {
        // The dialog gives native separators and OpenFile gives the toolkit's "/", yet entriesOf,
        // which compares both in native form, must still find one entry.
        uitest::DialogAnswers open(ui::TOpenDialog::TestScript(), {QDir::toNativeSeparators(paths.at(4))});
        form->N2->trigger();
    }
    form->OpenFile(paths.at(4));
    QCOMPARE(QDir::toNativeSeparators(ui::RecentFiles::Files().front()), QDir::toNativeSeparators(paths.at(4)));
    QCOMPARE(entriesOf(paths.at(4)), 1);
    // Still eight entries: moving an entry to the front replaces its old place instead of adding
    // another.
    QCOMPARE(ui::RecentFiles::Files().size(), 8);
    const QString saved = dir.filePath(QStringLiteral("saved.ani"));
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {saved});
        form->N1->trigger();
    }
    QCOMPARE(ui::RecentFiles::Files().front(), saved);
    QCOMPARE(ui::RecentFiles::Files().size(), 8);
    // Save under the current name keeps it first and single.
    form->N3->trigger();
    QCOMPARE(ui::RecentFiles::Files().front(), saved);
    QCOMPARE(ui::RecentFiles::Files().count(saved), 1);

    // A cancelled dialog or a refused file adds nothing.
    const QStringList before = ui::RecentFiles::Files();
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {QString()});
        form->N1->trigger();
        uitest::DialogAnswers open(ui::TOpenDialog::TestScript(), {QString()});
        form->N2->trigger();
    }
    QByteArray other = PropertyFile(QStringLiteral("1"), QStringLiteral("g"));
    // A version of 0.9 is refused, so this load adds nothing.
    other.replace(0, 3, "0.9");
    form->OpenFile(WriteFile(QStringLiteral("old.ani"), other));
    QCOMPARE(ui::RecentFiles::Files(), before);
    // The list outlives the window.
    form.reset();
    form = std::make_unique<TForm1>();
    QCOMPARE(ui::RecentFiles::Files(), before);
}

// gone is opened first and kept second, then gone is deleted, so the menu lists kept as "&1" and
// gone as "&2". Choosing gone reports it and drops it, and an empty list leaves one disabled item.
void DesktopTest::recentFilesMenu() {
    QVERIFY(ShowWindow());
    const QString kept =
        WriteFile(QStringLiteral("kept.ani"), PropertyFile(QStringLiteral("1.2"), QStringLiteral("A&B")));
    const QString gone =
        WriteFile(QStringLiteral("gone.ani"), PropertyFile(QStringLiteral("1.3"), QStringLiteral("g")));
    form->OpenFile(gone);
    form->OpenFile(kept);
    QVERIFY(QFile::remove(gone));
    QCOMPARE(form->NRecent->title().remove(u'&'), QStringLiteral("Последние файлы"));

    form->NRecent->popup(form->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(form->NRecent->isVisible());
    QList<QAction*> items = form->NRecent->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->text(), QStringLiteral("&1 ") + kept);
    QCOMPARE(items.at(1)->text(), QStringLiteral("&2 ") + gone);
    form->NRecent->hide();

    items.at(1)->trigger();
    // The missing file gives one message that names it, and the current file stays kept.
    QCOMPARE(capture->Messages().size(), 1);
    QVERIFY(capture->Messages().front().contains(gone));
    QCOMPARE(ui::RecentFiles::Files(), QStringList{kept});
    QCOMPARE(QString::fromStdString(CurrentFileName), kept);

    // The changed field shows that choosing kept again reloads it, and the message count stays
    // one.
    form->ed_np->setText(QStringLiteral("5"));
    form->NRecent->popup(form->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(form->NRecent->isVisible());
    QCOMPARE(form->NRecent->actions().size(), 1);
    form->NRecent->actions().front()->trigger();
    form->NRecent->hide();
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.2"));
    QCOMPARE(capture->Messages().size(), 1);

    ui::RecentFiles::Clear();
    form->NRecent->popup(form->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(form->NRecent->isVisible());
    QCOMPARE(form->NRecent->actions().size(), 1);
    QVERIFY(!form->NRecent->actions().front()->isEnabled());
    form->NRecent->hide();
}

// "сталь.ani" in Windows-1251 bytes, as an old archive unpacks it: no text in
// the system's encoding of names. It shows with replacement marks, opens
// again from the recent files (kept in the settings file as its bytes), by a
// drop and from the file dialogs, and Save and Save as write that same file.
void DesktopTest::nameThatIsNoTextOpensAgain() {
#ifdef Q_OS_WIN
    QSKIP("file names are texts there");
#else
    const QString folder = dir.filePath(QStringLiteral("bytes"));
    QVERIFY(QDir().mkpath(folder));
    // The path is made of raw bytes. Each of the five bytes of the name shows as one replacement
    // mark in shown.
    const std::string native = QFile::encodeName(folder).toStdString() + "/\xf1\xf2\xe0\xeb\xfc.ani";
    const QString shown = folder + QLatin1Char('/') + QString(5, QChar::ReplacementCharacter) + QStringLiteral(".ani");
    const auto bytesOf = [&native] {
        std::ifstream in(native, std::ios::binary);
        return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    // Sorted byte names of the folder; comparing them with files proves that no save wrote a
    // second file under another name.
    const auto namesInFolder = [&folder] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    {
        std::ofstream out(native, std::ios::binary);
        const QByteArray bytes = PropertyFile(QStringLiteral("1.7"), QStringLiteral("Ст3"));
        out.write(bytes.constData(), bytes.size());
    }
    const QString other =
        WriteFile(QStringLiteral("bytes/other.ani"), PropertyFile(QStringLiteral("2.2"), QStringLiteral("x")));
    const std::vector<std::string> files{"other.ani", "\xf1\xf2\xe0\xeb\xfc.ani"};
    QCOMPARE(namesInFolder(), files);

    // The name is taken as bytes: CurrentFileName keeps them unchanged, and the title shows the
    // marks before ".ani".
    form->OpenNativeFile(native);
    QCOMPARE(QByteArray::fromStdString(CurrentFileName), QByteArray::fromStdString(native));
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.7"));
    QVERIFY2(form->windowTitle().startsWith(QString(5, QChar::ReplacementCharacter) + QStringLiteral(".ani[*] — ")),
             qPrintable(form->windowTitle()));
    form->OpenFile(other);
    QCOMPARE(form->ed_np->text(), QStringLiteral("2.2"));
    // Dropped, as a file manager names it: its bytes percent-encoded.
    const QUrl address = QUrl::fromEncoded("file://" + QByteArray::fromStdString(native).toPercentEncoding("/"));
    QVERIFY(address.isValid());
    QVERIFY(uitest::DropUrls(form.get(), {address}));
    QCOMPARE(QByteArray::fromStdString(CurrentFileName), QByteArray::fromStdString(native));
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.7"));
    form->OpenFile(other);
    // Newest first, and both are native byte strings.
    QCOMPARE(ui::RecentFiles::FileNames(), (std::vector<std::string>{ui::ToNativePath(other), native}));

    // The settings file read anew, as by the next start: the name's bytes came back.
    const QString settingsFile = QSettings(QStringLiteral("interpolation"), QStringLiteral("interpolation")).fileName();
    QFile stored(settingsFile);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray settings = stored.readAll();
    stored.close();
    ui::RecentFiles::Clear();
    QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(stored.write(settings), settings.size());
    stored.close();
    QCOMPARE(ui::RecentFiles::FileNames(), (std::vector<std::string>{ui::ToNativePath(other), native}));

    QVERIFY(ShowWindow());
    form->NRecent->popup(form->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(form->NRecent->isVisible());
    const QList<QAction*> items = form->NRecent->actions();
    QCOMPARE(items.size(), 2);
    // The menu shows the marks, yet choosing the item opens the byte-named file without any
    // message.
    QCOMPARE(items.at(1)->text(), QStringLiteral("&2 ") + shown);
    items.at(1)->trigger();
    form->NRecent->hide();
    QVERIFY2(capture->shown.empty(), qPrintable(capture->shown.empty() ? QString() : capture->shown.front().text));
    QCOMPARE(QByteArray::fromStdString(CurrentFileName), QByteArray::fromStdString(native));
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.7"));

    form->ed_np->setText(QStringLiteral("3.5"));
    form->N3->trigger();
    // The file starts with the version and then the np line, so Save wrote the new np into the
    // same byte-named file.
    QVERIFY(bytesOf().startsWith("1.0\r\n3.5\r\n"));
    form->ed_np->setText(QStringLiteral("4.5"));
    {
        // The dialog is offered the shown name and answers with it. It names the existing file, so
        // the replace question comes, and not the create question.
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {shown});
        form->N1->trigger();
        QCOMPARE(save.offered, QStringList{shown});
    }
    // Asked as about the file that is there; Да (the capture's default) replaces it.
    QCOMPARE(capture->Questions(), QStringList{ui::TSaveDialog::OverwriteQuestion(shown)});
    QVERIFY(bytesOf().startsWith("1.0\r\n4.5\r\n"));
    QCOMPARE(QByteArray::fromStdString(CurrentFileName), QByteArray::fromStdString(native));
    QCOMPARE(namesInFolder(), files);

    // The file dialogs list it with replacement marks; chosen there, it is
    // the file loaded, and the file Save as replaces.
    form->OpenFile(other);
    {
        // The shown name chosen in the open dialog resolves to the byte-named file, which still
        // holds 4.5 from the last save.
        uitest::DialogAnswers open(ui::TOpenDialog::TestScript(), {shown});
        form->N2->trigger();
    }
    QCOMPARE(QByteArray::fromStdString(CurrentFileName), QByteArray::fromStdString(native));
    QCOMPARE(form->ed_np->text(), QStringLiteral("4.5"));
    form->OpenFile(other);
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {shown});
        form->N1->trigger();
    }
    QCOMPARE(capture->Questions().size(), 2);
    QCOMPARE(capture->Questions().back(), ui::TSaveDialog::OverwriteQuestion(shown));
    QVERIFY(bytesOf().startsWith("1.0\r\n2.2\r\n"));
    QCOMPARE(QByteArray::fromStdString(CurrentFileName), QByteArray::fromStdString(native));
    QCOMPARE(namesInFolder(), files);
    // Two files that show alike: the text names neither, and nothing is guessed.
    std::ofstream(QFile::encodeName(folder).toStdString() + "/\xf1\xf2\xe0\xeb\xfd.ani") << "1.0\r\n";
    {
        uitest::DialogAnswers open(ui::TOpenDialog::TestScript(), {shown});
        form->N2->trigger();
    }
    QCOMPARE(capture->Failures(), QStringList{uitest::texts::kFileNotFound});
    QCOMPARE(QByteArray::fromStdString(CurrentFileName), QByteArray::fromStdString(native));
#endif
}

// A folder named in Windows-1251 bytes ("сталь"), as the dialogs list it
// (with replacement marks): a file chosen inside it is the file there, and
// a new name given to Save as there is written into that folder, not into a
// folder of the marks' text.
void DesktopTest::folderThatIsNoTextInTheDialogs() {
#ifdef Q_OS_WIN
    QSKIP("file names are texts there");
#else
    // The folder's name is the "сталь" bytes; shownFolder is how the dialogs show it.
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/\xf1\xf2\xe0\xeb\xfc";
    const QString shownFolder = dir.path() + QLatin1Char('/') + QString(5, QChar::ReplacementCharacter);
    QVERIFY(std::filesystem::create_directory(folder));
    // The temporary folder removes entries by their texts, which name no file here.
    const auto removeFolder = qScopeGuard([&folder] {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    });
    const std::string inside = folder + "/\xf1\xf2.ani";
    {
        std::ofstream out(inside, std::ios::binary);
        const QByteArray bytes = PropertyFile(QStringLiteral("1.9"), QStringLiteral("Ст3"));
        out.write(bytes.constData(), bytes.size());
    }
    {
        uitest::DialogAnswers open(
            ui::TOpenDialog::TestScript(),
            {shownFolder + QLatin1Char('/') + QString(2, QChar::ReplacementCharacter) + QStringLiteral(".ani")});
        form->N2->trigger();
    }
    QCOMPARE(capture->Failures(), QStringList{});
    QCOMPARE(QByteArray::fromStdString(CurrentFileName), QByteArray::fromStdString(inside));
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.9"));
    // The report names it as the window does, and has its modification time.
    std::filesystem::last_write_time(
        inside, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(
                    std::chrono::seconds(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).toSecsSinceEpoch()))));
    // The report must name the file as FromNativePath shows it, so it matches the window.
    const report::ReportData report = ui::ReportDataOf(*form);
    QCOMPARE(report.fileName, ui::FromNativePath(inside));
    QCOMPARE(report.fileModified, QStringLiteral("05.03.2024 14:07:09"));
    // Exported, the report is offered beside it under its name, and written there.
    const std::string pdf = folder + "/\xf1\xf2.pdf";
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {ui::FromNativePath(pdf)});
        QAction* exportPdf = form->findChild<QAction*>(QStringLiteral("NPdf"));
        QVERIFY(exportPdf != nullptr);
        exportPdf->trigger();
        // The export is offered the file's folder and base name with ".pdf", and the file written
        // there is larger than 1000 bytes.
        QCOMPARE(save.offered, QStringList{ui::FromNativePath(pdf)});
    }
    // A new report file is written without a question, and nothing is shown.
    QCOMPARE(capture->shown.size(), std::size_t{0});
    QVERIFY(std::filesystem::file_size(pdf) > 1000);

    const QString shownNew = shownFolder + QStringLiteral("/новый.ani");
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {shownNew});
        form->N1->trigger();
    }
    QCOMPARE(capture->Questions(), QStringList{ui::TSaveDialog::CreateQuestion(shownNew)});
    // The new file is written by the folder's bytes plus the encoded new name; no folder named by
    // the marks' text may appear.
    const std::string written = folder + "/" + QFile::encodeName(QStringLiteral("новый.ani")).toStdString();
    QCOMPARE(QByteArray::fromStdString(CurrentFileName), QByteArray::fromStdString(written));
    QVERIFY(std::filesystem::is_regular_file(written));
    QVERIFY(!std::filesystem::exists(ui::ToNativePath(shownFolder)));
#endif
}

// The texts of both factor labels end the same number of pixels before their
// edit boxes, and neither touches its box.
void DesktopTest::factorLabelsEndTheSameGap() {
    // From a grab of the group box, the drawn pixels of each label's text are found between the
    // frame and the edit box. The gap from the last drawn column to the box must be the same for
    // both labels and at least 4 px.
    QVERIFY(ShowWindow());
    const QImage image = form->GroupBox1->grab().toImage();
    const QColor background = form->GroupBox1->palette().color(QPalette::Window);
    QList<int> gaps;
    for (const auto& [label, edit] : {std::pair<QLabel*, QWidget*>{form->Label1, form->ed_np},
                                      std::pair<QLabel*, QWidget*>{form->Label2, form->ed_nm}}) {
        // From inside the group box's frame to the edit box.
        const QRect area(4, label->y(), edit->x() - 4, label->height());
        const QRect ink = uitest::InkBox(image, area, background);
        QVERIFY2(!ink.isEmpty(), qPrintable(label->objectName()));
        // The whole text is drawn: the label is as wide as its text needs.
        QVERIFY(label->width() >= label->sizeHint().width());
        // ink.right() is the last drawn column, so +1 gives the first free column.
        gaps << edit->x() - (ink.right() + 1);
    }
    QCOMPARE(gaps.at(0), gaps.at(1));
    QVERIFY2(gaps.at(0) >= 4, qPrintable(QString::number(gaps.at(0))));
    QCOMPARE(form->Label1->y(), 24);
    QCOMPARE(form->Label2->y(), 48);
    QVERIFY(form->Label1->x() <= 16);
    QVERIFY(form->Label2->x() <= 16);
}

// The File menu, an edit box's context menu, and tooltips must all use the window's font.
void DesktopTest::popupsUseTheWindowFont() {
    QVERIFY(ShowWindow());
    form->NFile->popup(form->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(form->NFile->isVisible());
    QCOMPARE(form->NFile->font(), form->font());
    form->NFile->hide();
    const std::unique_ptr<QMenu> context(form->ed_np->createStandardContextMenu());
    context->popup(form->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(context->isVisible());
    QCOMPARE(context->font(), form->font());
    context->hide();
    QCOMPARE(QToolTip::font(), form->font());
}

// The corner cell shows the raised look of the other header cells, and the
// space right of the last column and below the last row, headers included,
// the grid's background.
void DesktopTest::gridCornerAndEmptySpace() {
    // Six pixels of the corner cell are compared with the same offsets in the first header
    // section, where a negative offset counts back from the right or bottom edge. Right of column
    // 3 and below row 2, headers included, must show the grid's background.
    QVERIFY(ShowWindow());
    ui::TextGrid& grid = *form->sg_prop;
    const QImage image = grid.grab().toImage();
    const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
    const int headerHeight = grid.horizontalHeader()->height();
    const int headerWidth = grid.verticalHeader()->width();
    const QRect corner(origin.x() - headerWidth, origin.y() - headerHeight, headerWidth, headerHeight);
    const QRect section(origin.x() + grid.columnViewportPosition(0), corner.top(), grid.columnWidth(0), headerHeight);
    // Edge pixels at the same places in the corner and in the first section:
    // the light edge at the top left, the face, the shadow, the grid line.
    for (const QPoint at :
         {QPoint(0, 0), QPoint(1, headerHeight / 2), QPoint(3, 3), QPoint(-3, -3), QPoint(-2, 2), QPoint(-1, -1)}) {
        const auto pick = [&](const QRect& cell) {
            // With x -3, the pixel is three columns in from the right edge (right()+1-3); with x
            // 0, it is the left edge.
            return image.pixelColor(at.x() >= 0 ? cell.left() + at.x() : cell.right() + 1 + at.x(),
                                    at.y() >= 0 ? cell.top() + at.y() : cell.bottom() + 1 + at.y());
        };
        QVERIFY2(pick(corner) == pick(section), qPrintable(QStringLiteral("at %1,%2: corner %3, header %4")
                                                               .arg(at.x())
                                                               .arg(at.y())
                                                               .arg(pick(corner).name(), pick(section).name())));
    }
    const QColor background = grid.BackgroundColour();
    // The background must differ from the button colour, or the header checks could not tell the
    // two apart.
    QVERIFY(background != form->palette().color(QPalette::Button));
    const int lastColumnEnd = origin.x() + grid.columnViewportPosition(3) + grid.columnWidth(3);
    QVERIFY2(lastColumnEnd + 10 < origin.x() + grid.viewport()->width(), "room right of the last column");
    for (int y : {corner.top() + 1, corner.top() + headerHeight / 2, corner.bottom() - 1})
        QCOMPARE(image.pixelColor(lastColumnEnd + 5, y), background);
    const int lastRowEnd = origin.y() + grid.rowViewportPosition(2) + grid.rowHeight(2);
    QCOMPARE(image.pixelColor(corner.left() + headerWidth / 2, lastRowEnd + 5), background);
    QCOMPARE(image.pixelColor(lastColumnEnd + 5, lastRowEnd + 5), background);
}

void DesktopTest::longCellTextInTooltip() {
    QVERIFY(ShowWindow());
    ui::TextGrid& grid = *form->sg_prop;
    // The text is long and holds '<', '>' and '&'. The tooltip is rendered back as HTML, so
    // matching plain text proves the text is escaped and whole.
    const QString grade =
        QStringLiteral("08Х18Н10Т (лист, ГОСТ 7350-77, группа М2б) <после отжига>  & ") + QString(300, u'ж');
    grid.SetCell(1, 1, ui::ToU16(grade));
    grid.SetCell(1, 2, u"09Г2С");
    const auto hover = [&](int col, int row) {
        const QPoint at = uitest::CellCentre(grid, col, row);
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid.viewport(), &help);
    };
    hover(1, 1);
    QTRY_VERIFY(QToolTip::isVisible());
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    QCOMPARE(shown.toPlainText(), grade);
    hover(1, 2);
    // The short grade fits its cell, so hovering it must hide the tooltip.
    QTRY_VERIFY(!QToolTip::isVisible());
}

// Traced examples: 700+683=1383 passes 1280, so x becomes 1280-683=597. 400+560=960 passes 800, so
// y becomes 240. On the second screen, 1900+683 passes 2304, giving 1621. A frame wider than the
// area goes to the area's left edge.
void DesktopTest::placeInside_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");
    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("fits: stays") << QRect(188, 115, 683, 560) << screen << QPoint(188, 115);
    QTest::newRow("past the right edge") << QRect(700, 115, 683, 560) << screen << QPoint(597, 115);
    QTest::newRow("past the bottom") << QRect(188, 400, 683, 560) << screen << QPoint(188, 240);
    QTest::newRow("above and left of the area")
        << QRect(-50, -20, 683, 560) << QRect(0, 30, 1280, 770) << QPoint(0, 30);
    QTest::newRow("wider than the area: left edge")
        << QRect(188, 115, 683, 560) << QRect(0, 0, 600, 800) << QPoint(0, 115);
    QTest::newRow("second screen") << QRect(1900, 115, 683, 560) << QRect(1280, 0, 1024, 768) << QPoint(1621, 115);
}

void DesktopTest::placeInside() {
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    QCOMPARE(ui::PlaceInside(frame, available), place);
}

// Also run at a scale factor of 1.5, where the designed place does not fit.
void DesktopTest::startsInsideTheScreen() {
    QVERIFY(ShowWindow());
    const QRect available = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    const QRect designed(QPoint(188, 115), frame.size());
    if (available.contains(designed)) {
        QCOMPARE(frame.topLeft(), QPoint(188, 115));
    } else {
        QVERIFY(frame.left() >= available.left());
        if (frame.width() <= available.width()) QVERIFY(frame.right() <= available.right());
        QVERIFY(frame.top() >= available.top());
        QVERIFY2(frame.bottom() <= available.bottom(), qPrintable(QStringLiteral("frame %1 x %2 at %3,%4 in %5 x %6")
                                                                      .arg(frame.width())
                                                                      .arg(frame.height())
                                                                      .arg(frame.x())
                                                                      .arg(frame.y())
                                                                      .arg(available.width())
                                                                      .arg(available.height())));
    }
    form.reset();
    form = std::make_unique<TForm1>();
    // 100 px in from the area's bottom-right corner, so the frame cannot fit there as given.
    form->move(available.right() - 100, available.bottom() - 100);
    QVERIFY(ShowWindow());
    QVERIFY(available.contains(form->frameGeometry().topLeft()));
    QVERIFY(form->frameGeometry().bottom() <= available.bottom());
    if (form->frameGeometry().width() <= available.width()) QVERIFY(form->frameGeometry().right() <= available.right());
}

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
