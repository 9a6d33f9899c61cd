// Where the newer features meet load, save, paste, drop and the stresses
// tab: each case is the shortest user road to a fault the window once had,
// named after it.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "MainWindowFixture.h"
#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "WindowTexts.h"
#include "bridge/QtText.h"
#include "core/Interpolation.h"
#include "files/PropertyFile.h"
#include "files/TableTarget.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace {

using namespace uitest::texts;

// One steel at 20, 150 and 300 degrees; without its tensile column when cols is 4.
QByteArray SteelFile(int cols, const QByteArray& grade = "St3") {
    QList<QByteArray> lines{"1.0", "1.5", "2.6", "1",   "3",   "2",   QByteArray::number(cols),
                            "4",   "1",   "2",   "3",   grade, grade, grade,
                            "20",  "150", "300", "250", "230", "210"};
    if (cols == 5) lines += QList<QByteArray>{"460", "440", "420"};
    return uitest::FileBytes(lines);
}

// The part of a file a load refused for its counts has read.
QByteArray RefusedFile(const QByteArray& colCount, const QByteArray& rowCount) {
    return uitest::FileBytes({"1.0", "1.9", "2.9", "7", "8", "9", colCount, rowCount, "1", "2", "3"});
}

}  // namespace

class SeamsTest : public uitest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { Start(); }
    void cleanup() { Stop(); }

    void lineBreakPastedIntoADataSourceField();
    void columnsLeftOverFromAnEarlierFile();
    void stressesTabAfterALoadWhileItIsShowing();
    void fileDroppedOnAnOpenCellEditor();
    void refusedLoadChangesNothing_data();
    void refusedLoadChangesNothing();
    void discardedStepLeavesNoTrace();
    void selectorsAfterDeleteAndLoad();
    void failedSaveAsKeepsTheNameChosen();

private:
    QString Write(const QString& name, const QByteArray& bytes) { return uitest::WriteFileIn(dir, name, bytes); }
};

// Ctrl+V of two lines into «Документ» gives one line with a blank, as the
// file keeps it: after Save as the window shows no change and holds what a
// reload gives.
void SeamsTest::lineBreakPastedIntoADataSourceField() {
    QVERIFY(ShowWindow());
    QGuiApplication::clipboard()->setText(QStringLiteral("ГОСТ 34233.1-2017\nтабл. Б.2"));
    QString pasted;
    QTimer::singleShot(0, form, [&pasted] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || dialog->objectName() != QStringLiteral("DataSourceDialog")) continue;
            auto* document = dialog->findChild<QLineEdit*>(QStringLiteral("ed_document"));
            document->setFocus();
            QTest::keyClick(document, Qt::Key_V, Qt::ControlModifier);
            pasted = document->text();
            dialog->accept();
        }
    });
    form->findChild<QAction*>(QStringLiteral("NSource"))->trigger();
    const QString oneLine = QStringLiteral("ГОСТ 34233.1-2017 табл. Б.2");
    QCOMPARE(pasted, oneLine);
    QCOMPARE(ui::ToQString(form->Source().document), oneLine);

    // The factor boxes and the selectors are one-line fields too.
    form->ed_np->setFocus();
    form->ed_np->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("1.4\r\n"));
    QTest::keyClick(form->ed_np, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.4  "));

    const QString path = dir.filePath(QStringLiteral("source.ani"));
    window->SaveAsByMenu(path);
    QVERIFY(!form->isWindowModified());
    files::TableTarget stored;
    QVERIFY(files::LoadPropertyFile(ui::ToNativePath(path), stored).loaded);
    QCOMPARE(ui::ToQString(stored.source.document), oneLine);
    QCOMPARE(ui::ToQString(stored.texts.yieldFactor), form->ed_np->text());
}

// A file gives the same figures whatever was open before: the tensile
// column of an earlier five-column file, kept out of sight, enters no
// stress, no figure at a design temperature and no interpolation.
void SeamsTest::columnsLeftOverFromAnEarlierFile() {
    QVERIFY(ShowWindow());
    const QString five = Write(QStringLiteral("five.ani"), SteelFile(5));
    const QString four = Write(QStringLiteral("four.ani"), SteelFile(4));
    window->LoadByMenu(five);
    window->LoadByMenu(four);
    QCOMPARE(form->sg_prop->ColCount(), 4);

    TForm1 fresh;
    QVERIFY(fresh.LoadPropertyFile(ui::ToNativePath(four)).loaded);
    for (TForm1* w : {form, &fresh}) {
        w->TS_SigmaShow();
        w->TS_Temp->SetTemperatures({u"150"});
        w->TS_Temp->Refresh();
    }
    QCOMPARE(uitest::SnapshotOf(*form->sg_sigma), uitest::SnapshotOf(*fresh.sg_sigma));
    QCOMPARE(Cell(*form->sg_sigma, 3, 1), QString());  // no tensile strength, no stress
    QCOMPARE(form->TS_Temp->Figures().lines.size(), fresh.TS_Temp->Figures().lines.size());
    QCOMPARE(uitest::SnapshotOf(*form->TS_Temp->grid), uitest::SnapshotOf(*fresh.TS_Temp->grid));

    // Row 2 between rows 1 and 3: the yield strength alone, in both windows.
    for (TForm1* w : {form, &fresh}) {
        w->sg_prop->SetCell(3, 2, u"");
        w->BitBtn1Click();
    }
    QCOMPARE(Cell(*form->sg_prop, 3, 2), Num(QStringLiteral("231.43")));
    QCOMPARE(uitest::SnapshotOf(*form->sg_prop), uitest::SnapshotOf(*fresh.sg_prop));
    QVERIFY(capture->Messages().isEmpty());
    QVERIFY(form->Source().interpolated == fresh.Source().interpolated);
}

// Whatever changes the data while the stresses tab is shown rebuilds it at
// once: a load, a drop, undo, redo and Новый; Ctrl+C copies what it shows.
void SeamsTest::stressesTabAfterALoadWhileItIsShowing() {
    QVERIFY(ShowWindow());
    const QString a = Write(QStringLiteral("a.ani"), SteelFile(5, "A"));
    const QString b = Write(QStringLiteral("b.ani"), SteelFile(5, "B"));
    window->LoadByMenu(a);
    ShowSigmaTab();
    QCOMPARE(Cell(*form->sg_sigma, 1, 1), QStringLiteral("A"));

    window->LoadByMenu(b);
    QCOMPARE(form->PageControl1->currentWidget(), form->TS_Sigma);
    QCOMPARE(Cell(*form->sg_sigma, 1, 1), QStringLiteral("B"));
    form->sg_sigma->setFocus();
    form->sg_sigma->selectAll();
    form->NCopy->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("B")));
    QVERIFY(!QGuiApplication::clipboard()->text().contains(QStringLiteral("A")));

    QVERIFY(uitest::DropUrls(form->sg_sigma->viewport(), {QUrl::fromLocalFile(a)}));
    QCOMPARE(Cell(*form->sg_sigma, 1, 1), QStringLiteral("A"));
    // Undoing a load binds the window anew and shows the changed data; the
    // stresses follow whichever tab is in front then.
    form->NUndo->trigger();
    ShowSigmaTab();
    QCOMPARE(Cell(*form->sg_sigma, 1, 1), QStringLiteral("B"));
    form->NRedo->trigger();
    ShowSigmaTab();
    QCOMPARE(Cell(*form->sg_sigma, 1, 1), QStringLiteral("A"));
    form->NNew->trigger();
    QCOMPARE(form->PageControl1->currentWidget(), form->TS_Sigma);
    QCOMPARE(Cell(*form->sg_sigma, 1, 1), QString());
}

// A file dropped on a cell whose editor is open opens (after the question
// about the typed, unsaved text) instead of adding its address to the text.
void SeamsTest::fileDroppedOnAnOpenCellEditor() {
    QVERIFY(ShowWindow());
    const QString path = Write(QStringLiteral("five.ani"), SteelFile(5, "09G2S"));
    uitest::ClickCell(*form->sg_prop, 1, 1);
    form->sg_prop->setFocus();
    uitest::TypeText(QStringLiteral("Ст3"));
    QVERIFY(form->sg_prop->IsEditing());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QStringLiteral("Ст3"));
    QVERIFY(uitest::DropUrls(editor, {QUrl::fromLocalFile(path)}));
    QCOMPARE(capture->Choices(), QStringList{kSaveChangesQuestion});  // answered Нет
    QCOMPARE(Cell(*form->sg_prop, 1, 1), QStringLiteral("09G2S"));
    QCOMPARE(QString::fromStdString(CurrentFileName), path);
    QVERIFY(!form->isWindowModified());
}

void SeamsTest::refusedLoadChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString nothing = QStringLiteral(". Файл не загружен.");
    QTest::newRow("word as the column count")
        << RefusedFile("five", "4") << QStringLiteral("Invalid numeric input") + nothing;
    QTest::newRow("row count past the limit")
        << RefusedFile("5", "4194305") << QStringLiteral("Слишком много строк в файле (не более 4194304)") + nothing;
    QTest::newRow("too many columns") << RefusedFile("65", "4")
                                      << QStringLiteral("Слишком много столбцов в файле (не более 64)") + nothing;
}

// A file refused midway leaves the window, the file it is bound to and the
// history as they were: Ctrl+S then writes the window's own state, and the
// message says that nothing was loaded.
void SeamsTest::refusedLoadChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QVERIFY(ShowWindow());
    const QString steel = Write(QStringLiteral("steel.ani"), SteelFile(5));
    window->LoadByMenu(steel);
    uitest::TypeIntoCell(*form->sg_prop, 1, 2, QStringLiteral("Ст20"));
    window->SaveAsByMenu(steel);
    const QByteArray saved = uitest::ReadFile(steel);
    uitest::ClickCell(*form->sg_prop, 2, 3);
    const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
    const int steps = form->History().Count();
    const QString undoName = form->History().UndoName();
    capture->shown.clear();

    LoadByMenu(bytes);
    QCOMPARE(capture->Failures(), QStringList{message});
    const QStringList differences = uitest::Differences(before, uitest::SnapshotOf(*form));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    QCOMPARE(form->History().Count(), steps);
    QCOMPARE(form->History().UndoName(), undoName);
    QVERIFY(!form->History().CanRedo());
    QVERIFY(!form->isWindowModified());

    form->N3->trigger();
    QCOMPARE(uitest::ReadFile(steel), saved);
}

// The way back of a load that fails among its cells: what the step changed
// (cells, counts, texts) is put back, and no step, no redo and no binding stay.
void SeamsTest::discardedStepLeavesNoTrace() {
    QVERIFY(ShowWindow());
    form->sg_prop->SetCell(1, 1, u"before");
    const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
    const int steps = form->History().Count();
    {
        const ui::EditHistory::Step step(form->History(), u"загрузка");
        form->ed_np->SetText(u"9.9");
        form->CB->SetText(u"7");
        form->sg_prop->SetColCount(3);
        form->sg_prop->SetRowCount(9);
        form->sg_prop->SetCell(1, 1, u"after");
        form->History().Bind("/elsewhere.ani");
        form->History().MarkClean();
        form->History().DiscardStep();
    }
    // The status line is the caller's to put back (the factor's change handler wrote it).
    uitest::WindowSnapshot expected = before;
    expected.info = form->info->text();
    const QStringList differences = uitest::Differences(expected, uitest::SnapshotOf(*form));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    QCOMPARE(form->History().Count(), steps);
    QVERIFY(!form->History().CanRedo());
    QCOMPARE(form->History().Bound(), std::string());
    QCOMPARE(form->History().IsClean(), false);  // the typed cell is still unsaved
}

// Delete neither refills nor resets the selectors, and a load sets their
// texts and rebuilds no list; a number past the table reads no hidden row.
void SeamsTest::selectorsAfterDeleteAndLoad() {
    QVERIFY(ShowWindow());
    form->sg_prop->EditCells([](core::CellStore& cells) {
        const char16_t* rows[3][3] = {{u"20", u"250", u"460"}, {u"150", u"", u""}, {u"300", u"210", u"420"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) cells.SetCell(c + 2, r + 1, rows[r][c]);
    });
    uitest::ClickCell(*form->sg_prop, 1, 3);
    Click(form->bb_main_add);  // rows 1 .. 4, the lists "1" .. "4"
    const QStringList listed{"1", "2", "3", "4"};
    uitest::ReplaceText(form->CB_2->lineEdit(), QStringLiteral("4"));
    uitest::ClickCell(*form->sg_prop, 1, 4);
    Click(form->bb_main_del);
    QCOMPARE(form->sg_prop->RowCount(), 4);
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) QCOMPARE(uitest::ItemsOf(*selector), listed);
    QCOMPARE((QStringList{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()}), (QStringList{"1", "4", "2"}));

    // Row 4 is out of sight now, its copy of row 3 still stored: the command
    // answers it as an empty row and writes nothing.
    Click(form->BitBtn1);
    QCOMPARE(capture->Messages(),
             QStringList{kCheckInputMessage + QStringLiteral("\nСтрока 4, «Температура, град»: пустая ячейка")});
    QCOMPARE(Cell(*form->sg_prop, 3, 2), QString());

    LoadByMenu(PropertyFileWith(QStringLiteral("1.5"), QStringLiteral("2.6"), 5, 8));
    QCOMPARE(form->sg_prop->RowCount(), 8);
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) QCOMPARE(uitest::ItemsOf(*selector), listed);
    QCOMPARE((QStringList{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()}), (QStringList{"1", "3", "2"}));
}

// Save as onto a read-only file fails and leaves it as it was, but the window
// is bound to it from then on (unsaved): the next Ctrl+S tries it again and
// never writes over the file opened before.
void SeamsTest::failedSaveAsKeepsTheNameChosen() {
    QVERIFY(ShowWindow());
    const QString steel = Write(QStringLiteral("steel.ani"), SteelFile(5));
    const QString readOnly = Write(QStringLiteral("ro.ani"), SteelFile(4));
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner));
    window->LoadByMenu(steel);
    const QByteArray steelBytes = uitest::ReadFile(steel);
    const QByteArray readOnlyBytes = uitest::ReadFile(readOnly);

    window->SaveAsByMenu(readOnly);
    QCOMPARE(capture->Failures(), QStringList{kAccessDenied});
    QCOMPARE(QString::fromStdString(CurrentFileName), readOnly);
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("ro.ani[*]")));
    QVERIFY(form->isWindowModified());
    QCOMPARE(uitest::ReadFile(readOnly), readOnlyBytes);

    form->N3->trigger();
    QCOMPARE(capture->Failures(), (QStringList{kAccessDenied, kAccessDenied}));
    QCOMPARE(uitest::ReadFile(steel), steelBytes);
    QCOMPARE(uitest::ReadFile(readOnly), readOnlyBytes);
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner));
}

QTEST_MAIN(SeamsTest)
#include "SeamsTest.moc"
