// The menus and keys of everyday use: "Файл → Новый" gives a fresh window's
// state after the unsaved-changes question, as one undo step; the items and
// shortcuts of "Файл" and "Правка"; the question before a save that creates a
// property file takes Enter as "Да" (a real box, answered by the keyboard);
// the report's and the picture's save dialogs ask only before replacing,
// never write over the open property file, and write the kind of picture the
// name's ending names.

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "bridge/QtText.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/PictureTypes.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace {

// Six data rows "cR" (row 6 then deleted, so that it stays stored out of
// sight), factors 1.4 / 2.2, selectors 1, 4, 2, two design temperatures.
QByteArray SixRowFile() {
    return uitest::FileBytes({.texts = {"1.4", "2.2", "1", "4", "2"},
                              .rowCount = 7,
                              .cell = uitest::NumberedCell,
                              .temperatures = {"20", "150"}});
}

// Everything a user's data is: what a fresh window must equal.
uitest::WindowSnapshot DataOf(uitest::WindowSnapshot s) {
    s.info.clear();
    s.addCaption.clear();
    s.delCaption.clear();
    s.sigma = {};
    return s;
}

// Presses Enter in the next message box once it is up; records its default button.
void EnterInNextBox(QString& defaultButton) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &defaultButton] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        defaultButton = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    timer->start();
}

QStringList TextsOf(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator()) texts << action->text() + QLatin1Char('|') + action->shortcut().toString();
    return texts;
}

}  // namespace

class MenuCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newGivesAFreshWindow_data();
    void newGivesAFreshWindow();
    void menusAndShortcuts();
    void createQuestionTakesEnterAsYes();
    void saveDialogsAskOnlyWhatTheirFileNeeds_data();
    void saveDialogsAskOnlyWhatTheirFileNeeds();
    void reportOrPlotNeverReplacesTheOpenFile_data();
    void reportOrPlotNeverReplacesTheOpenFile();
    void plotKindFollowsTheEnding_data();
    void plotKindFollowsTheEnding();
    void plotNameWithoutEndingGetsTheChosenFilters();

private:
    // Runs the command: a menu action's name, or "plot" for the plot's save button.
    void Run(const QString& command);
    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;
    QTemporaryDir dir;
};

void MenuCommandsTest::init() {
    QVERIFY(dir.isValid());
    window = std::make_unique<uitest::WindowFixture>();
    form = &window->Form();
    QVERIFY(window->Show());
}

void MenuCommandsTest::cleanup() {
    form = nullptr;
    window.reset();
}

void MenuCommandsTest::newGivesAFreshWindow_data() {
    QTest::addColumn<bool>("changed");  // an edit after the load
    QTest::addColumn<int>("answer");    // to "Сохранить изменения?"
    QTest::addColumn<bool>("fresh");
    QTest::newRow("loaded file unchanged: no question") << false << -1 << true;
    QTest::newRow("changes, not saved") << true << int(ui::Answer::No) << true;
    QTest::newRow("changes, cancelled") << true << int(ui::Answer::Cancel) << false;
}

void MenuCommandsTest::newGivesAFreshWindow() {
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, fresh);
    // A fresh window to compare with, made before anything is loaded.
    const uitest::WindowSnapshot freshState = DataOf(uitest::SnapshotOf(*form));

    window->LoadByMenu(uitest::WriteFileIn(dir, QStringLiteral("six.ani"), SixRowFile()));
    QCOMPARE(form->sg_prop->RowCount(), 7);
    form->sg_prop->SetRow(6);
    form->bb_main_del->click();
    uitest::ClickRadio(form->RG_Norm->Item(1));
    form->PageControl1->setCurrentWidget(form->TS_Temp);
    QApplication::processEvents();
    if (!changed) {
        form->PageControl1->setCurrentWidget(form->TS_Prop);
        window->SaveAsByMenu(dir.filePath(QStringLiteral("saved.ani")));
    }
    QCOMPARE(form->Modified(), changed);
    const uitest::WindowSnapshot before = DataOf(uitest::SnapshotOf(*form));
    const std::vector<std::u16string> temperaturesBefore = form->TS_Temp->Temperatures();
    const int steps = form->History().Count();
    if (answer >= 0) window->Capture().choices.push_back(static_cast<ui::Answer>(answer));

    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);

    QCOMPARE(window->Capture().Choices().size(), answer >= 0 ? 1 : 0);
    if (!fresh) {
        QCOMPARE(uitest::Differences(before, DataOf(uitest::SnapshotOf(*form))), QStringList());
        QCOMPARE(form->History().Count(), steps);
        return;
    }
    uitest::WindowSnapshot expected = freshState;
    expected.page = before.page;  // New stays on the page it was chosen on
    QCOMPARE(uitest::Differences(expected, DataOf(uitest::SnapshotOf(*form))), QStringList());
    QVERIFY(form->TS_Temp->Temperatures().empty());
    QVERIFY(!form->Modified());
    // The deleted row's cells are gone too: a paste that adds rows shows none of them.
    QVERIFY(form->sg_prop->Store().Cell(2, 6).empty());

    // One step back gives the file's table, temperatures and file name again,
    // unsaved changes as they were.
    QCOMPARE(form->History().Count(), steps + 1);
    QCOMPARE(form->History().UndoName(), QStringLiteral("новый файл"));
    form->NUndo->trigger();
    QCOMPARE(uitest::Differences(before, DataOf(uitest::SnapshotOf(*form))), QStringList());
    QCOMPARE(form->TS_Temp->Temperatures(), temperaturesBefore);
    QCOMPARE(form->Modified(), changed);
    form->NRedo->trigger();
    QCOMPARE(uitest::Differences(expected, DataOf(uitest::SnapshotOf(*form))), QStringList());
    QVERIFY(form->TS_Temp->Temperatures().empty());
}

void MenuCommandsTest::menusAndShortcuts() {
    const QStringList file = TextsOf(*form->NFile);
    QCOMPARE(file.first(), QStringLiteral("&Новый|Ctrl+N"));
    QVERIFY2(file.contains(QStringLiteral("Пе&чать…|Ctrl+P")), qPrintable(file.join(u' ')));
    QCOMPARE(TextsOf(*form->NEdit).mid(0, 5),
             (QStringList{QStringLiteral("&Отменить|Ctrl+Z"), QStringLiteral("По&вторить|Ctrl+Y"),
                          QStringLiteral("Вы&резать|Ctrl+X"), QStringLiteral("&Копировать|Ctrl+C"),
                          QStringLiteral("Вс&тавить|Ctrl+V")}));
    // The menus as the user sees them, with INTERP_SCREENSHOT_DIR set.
    if (const QString shots = qEnvironmentVariable("INTERP_SCREENSHOT_DIR"); !shots.isEmpty()) {
        for (QMenu* menu : {form->NFile, form->NEdit}) {
            menu->adjustSize();
            QVERIFY(menu->grab().save(shots + QLatin1Char('/') + (menu == form->NFile ? "file" : "edit") +
                                      QStringLiteral("-menu.png")));
        }
    }
}

void MenuCommandsTest::createQuestionTakesEnterAsYes() {
    ui::TestMessageSink() = nullptr;  // the real box
    const QString created = dir.filePath(QStringLiteral("new.ani"));
    const QString existing = uitest::WriteFileIn(dir, QStringLiteral("old.ani"), QByteArrayLiteral("1.0\r\n"));

    QString defaultButton;
    ui::TSaveDialog dialog;
    dialog.CreatePrompt = true;
    {
        uitest::DialogAnswers answers(ui::TSaveDialog::TestScript(), {created});
        EnterInNextBox(defaultButton);
        QVERIFY(dialog.Execute(form));
    }
    defaultButton.remove(u'&');
    QVERIFY2(defaultButton == QStringLiteral("Да") || defaultButton == QStringLiteral("Yes"),
             qPrintable(defaultButton));
    QCOMPARE(dialog.FileName, created);

    // Replacing a file stays a choice made on purpose: Enter answers no, and
    // the dialog, asked again, is cancelled.
    {
        uitest::DialogAnswers answers(ui::TSaveDialog::TestScript(), {existing});
        EnterInNextBox(defaultButton);
        QVERIFY(!dialog.Execute(form));
        QCOMPARE(answers.offered.size(), 2);
    }
    QVERIFY2(defaultButton.remove(u'&') == QStringLiteral("Нет") || defaultButton == QStringLiteral("No"),
             qPrintable(defaultButton));
}

void MenuCommandsTest::saveDialogsAskOnlyWhatTheirFileNeeds_data() {
    QTest::addColumn<QString>("command");  // a menu action's name, or the plot's save button
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("question");  // "create", "replace" or none
    // clang-format off
    QTest::newRow("property file, new: create?")      << "N1"   << "a.ani" << false << "create";
    QTest::newRow("property file, existing: replace?") << "N1"  << "a.ani" << true  << "replace";
    QTest::newRow("PDF report, new: no question")      << "NPdf" << "r.pdf" << false << "";
    QTest::newRow("PDF report, existing: replace?")    << "NPdf" << "r.pdf" << true  << "replace";
    QTest::newRow("ODT report, new: no question")      << "NOdt" << "r.odt" << false << "";
    QTest::newRow("ODT report, existing: replace?")    << "NOdt" << "r.odt" << true  << "replace";
    QTest::newRow("plot, new: no question")            << "plot" << "p.png" << false << "";
    QTest::newRow("plot, existing: replace?")          << "plot" << "p.png" << true  << "replace";
    // clang-format on
}

void MenuCommandsTest::saveDialogsAskOnlyWhatTheirFileNeeds() {
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(QString, question);
    const QString path = exists ? uitest::WriteFileIn(dir, name, QByteArrayLiteral("old")) : dir.filePath(name);
    if (!exists) QFile::remove(path);
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {path});
        Run(command);
    }
    const QStringList expected =
        question == QStringLiteral("create")    ? QStringList{ui::TSaveDialog::CreateQuestion(path)}
        : question == QStringLiteral("replace") ? QStringList{ui::TSaveDialog::OverwriteQuestion(path)}
                                                : QStringList{};
    QCOMPARE(window->Capture().Questions(), expected);
    QVERIFY(window->Capture().Messages().isEmpty());
    // Answered yes (or asked nothing), the file is written.
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll() != QByteArrayLiteral("old"));
}

void MenuCommandsTest::Run(const QString& command) {
    if (command == QStringLiteral("plot")) {
        form->PageControl1->setCurrentWidget(form->TS_Temp);
        form->TS_Temp->savePlotButton->click();
    } else {
        QAction* action = form->findChild<QAction*>(command);
        QVERIFY(action != nullptr);
        action->trigger();
    }
}

void MenuCommandsTest::reportOrPlotNeverReplacesTheOpenFile_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fileName");  // of the open property file
    QTest::addColumn<QString>("chosen");    // the name chosen in the dialog, relative to the folder
    QTest::addColumn<QString>("what");
    // clang-format off
    QTest::newRow("PDF report offered over its own property file") << "NPdf" << "steel.pdf"  << "steel.pdf"    << "отчет";
    QTest::newRow("ODT report, another spelling of its path")      << "NOdt" << "steel.odt"  << "./steel.odt"  << "отчет";
    QTest::newRow("plot as PNG over the property file")            << "plot" << "steel.png"  << "steel.png"    << "график";
    QTest::newRow("plot through a link to the property file")      << "plot" << "data.ani"   << "link.png"     << "график";
    if (ui::TemperaturePage::kSavesSvg)
        QTest::newRow("plot as SVG over the property file")        << "plot" << "steel.svg"  << "steel.svg"    << "график";
    // clang-format on
}

// A property file saved under a report's or a picture's ending is open: the
// report or picture chosen over it is refused with a message, before any
// question, and the file keeps its bytes.
void MenuCommandsTest::reportOrPlotNeverReplacesTheOpenFile() {
    QFETCH(QString, command);
    QFETCH(QString, fileName);
    QFETCH(QString, chosen);
    QFETCH(QString, what);
    QTemporaryDir folder;
    const QString property = folder.filePath(fileName);
    form->ed_np->setText(QStringLiteral("1.7"));
    form->SavePropertyFile(ui::ToNativePath(property));
    {
        uitest::DialogAnswers open(ui::TOpenDialog::TestScript(), {property});
        form->N2->trigger();
    }
    QCOMPARE(QByteArray::fromStdString(CurrentFileName), QFile::encodeName(property));
    if (chosen == QStringLiteral("link.png")) QVERIFY(QFile::link(property, folder.filePath(chosen)));
    QFile file(property);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY(before.startsWith("1.0\r\n1.7\r\n"));
    const QString shown = folder.path() + QLatin1Char('/') + chosen;
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {shown});
        Run(command);
    }
    QCOMPARE(window->Capture().Messages(), QStringList{ui::OpenPropertyFileMessage(shown, what)});
    QCOMPARE(window->Capture().Questions(), QStringList{});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // Nothing else was left in the folder (no temporary file).
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System).size(),
             chosen == QStringLiteral("link.png") ? 2 : 1);
}

void MenuCommandsTest::plotKindFollowsTheEnding_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");   // the file written, or empty for none
    QTest::addColumn<QByteArray>("start");  // of its bytes; a message for none
    const QByteArray png("\x89PNG\r\n\x1a\n");
    // clang-format off
    QTest::newRow("png")                                  << "k1.png" << "k1.png" << png;
    QTest::newRow("PNG in capitals")                      << "k2.PNG" << "k2.PNG" << png;
    QTest::newRow("no ending: the filter's")              << "k3"     << "k3.png" << png;
    QTest::newRow("jpg: refused, was PNG bytes")          << "k4.jpg" << ""       << QByteArray();
    QTest::newRow("ending in a dot: refused")             << "k5."    << ""       << QByteArray();
    QTest::newRow("ani: refused")                         << "k6.ani" << ""       << QByteArray();
    if (ui::TemperaturePage::kSavesSvg)
        QTest::newRow("svg")                              << "k7.svg" << "k7.svg" << QByteArray("<?xml");
    else
        QTest::newRow("svg without SVG: refused")         << "k7.svg" << ""       << QByteArray();
    // clang-format on
}

void MenuCommandsTest::plotKindFollowsTheEnding() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QTemporaryDir folder;
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {folder.filePath(chosen)});
        Run(QStringLiteral("plot"));
    }
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    if (written.isEmpty()) {
        QCOMPARE(window->Capture().Messages(), QStringList{ui::UnknownPictureTypeMessage(folder.filePath(chosen))});
        QCOMPARE(files, QStringList{});
        return;
    }
    QCOMPARE(window->Capture().Messages(), QStringList{});
    QCOMPARE(files, QStringList{written});
    QFile file(folder.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().startsWith(start), qPrintable(written));
}

// The real dialog: a name typed without an ending gets the filter chosen, not always the first one's.
void MenuCommandsTest::plotNameWithoutEndingGetsTheChosenFilters() {
    if (!ui::TemperaturePage::kSavesSvg) QSKIP("the program is built without SVG: one filter");
    QTemporaryDir folder;
    QString filters;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, form, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        timer.stop();
        filters = dialog->nameFilters().join(QStringLiteral(";;"));
        dialog->selectNameFilter(QStringLiteral("SVG (*.svg)"));
        dialog->selectFile(folder.filePath(QStringLiteral("plot")));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer.start();
    Run(QStringLiteral("plot"));
    QCOMPARE(filters, QStringLiteral("PNG (*.png);;SVG (*.svg)"));
    QCOMPARE(window->Capture().Messages(), QStringList{});
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("plot.svg")});
    QFile file(folder.filePath(QStringLiteral("plot.svg")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("<?xml"));
}

QTEST_MAIN(MenuCommandsTest)
#include "MenuCommandsTest.moc"
