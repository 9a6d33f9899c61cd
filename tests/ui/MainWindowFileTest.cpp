// The main window's file commands: loads that are refused or fail, tables
// of other shapes from a file, Save and Save as, a saved window loaded back.

#include <QAbstractItemModelTester>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include "MainWindowFixture.h"
#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "WindowTexts.h"
#include "bridge/QtText.h"
#include "ui/Layout.h"
#include "ui/U_Main.h"

namespace {

using namespace uitest::texts;

}  // namespace

// QtTest runs init before and cleanup after every test function below, so each one begins with
// Start and ends with Stop.
class MainWindowFileTest : public uitest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { Start(); }
    void cleanup() { Stop(); }

    void versionMismatchChangesNothing();
    void loadFailureChangesNothing();
    void wideTableFromFile();
    void tableWithoutDataRowsFromFile();
    void saveCommands();
    void loadRestoresSavedWindow();
};

void MainWindowFileTest::versionMismatchChangesNothing() {
    QVERIFY(ShowWindow());
    QByteArray bytes = PropertyFileWith(QStringLiteral("1.4"), QStringLiteral("2.4"), 5, 6);
    // A saved file starts with the version text 1.0, so writing 2.0 over the first three bytes
    // makes a file of a later version. The refusal must leave the factors, the table's shape, the
    // status and the file name as they were.
    bytes.replace(0, 3, "2.0");
    LoadByMenu(bytes);
    QCOMPARE(capture->Messages(), QStringList{QStringLiteral("Обновите версию программы на сайте ") + SiteAddress +
                                              QStringLiteral(". Версия программы - 1.0, версия файла - 2.0")});
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    QCOMPARE(form->sg_prop->RowCount(), 4);
    QCOMPARE(form->info->text(), QString());
    QVERIFY(CurrentFileName.empty());
}

void MainWindowFileTest::loadFailureChangesNothing() {
    QVERIFY(ShowWindow());
    // Clicking column 2 of row 3 sets a status and Add and Delete captions that the failed load
    // must keep.
    uitest::ClickCell(*form->sg_prop, 2, 3);
    const QString status = form->info->text();
    // The text five stands where a number is read. The load therefore fails through the failure
    // handler with the invalid-number text followed by the nothing-loaded note.
    LoadByMenu(uitest::FileBytes({"1.0", "1.4", "2.4", "7", "8", "9", "five", "4"}));
    QCOMPARE(capture->Failures(), QStringList{kInvalidNumeric + kNothingLoaded});
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.6"));
    QCOMPARE((QStringList{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()}), (QStringList{"1", "3", "2"}));
    QCOMPARE(form->sg_prop->ColCount(), 5);
    QCOMPARE(form->sg_prop->RowCount(), 4);
    QCOMPARE(form->info->text(), status);
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("3")));
    QVERIFY(CurrentFileName.empty());
    // The bulk update ended with the failure: a single write is reported again.
    QSignalSpy changed(form->sg_prop->Model(), &QAbstractItemModel::dataChanged);
    form->sg_prop->SetCell(1, 1, u"after");
    QCOMPARE(changed.count(), 1);
}

void MainWindowFileTest::wideTableFromFile() {
    QVERIFY(ShowWindow());
    // The table has seven columns and four rows. End reaches column 6, whose header cell is empty
    // while its data come from the file.
    LoadByMenu(PropertyFileWith(QStringLiteral("1.5"), QStringLiteral("2.6"), 7, 4));
    form->sg_prop->setFocus();
    QTest::keyClick(form->sg_prop, Qt::Key_End);
    QCOMPARE(form->sg_prop->Col(), 6);
    QCOMPARE(form->info->text(), QString());
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("1")));
    QCOMPARE(Cell(*form->sg_prop, 6, 0), QString());
    QCOMPARE(Cell(*form->sg_prop, 6, 3), QStringLiteral("63"));
    QVERIFY(capture->shown.empty());
}

void MainWindowFileTest::tableWithoutDataRowsFromFile() {
    QVERIFY(ShowWindow());
    // A one-row table loads with no fixed row, and the sigma table follows with one row. Add then
    // gives a second row with row 1 current.
    LoadByMenu(PropertyFileWith(Num(QStringLiteral("1.5")), Num(QStringLiteral("2.6")), 5, 1));
    QCOMPARE(form->sg_prop->RowCount(), 1);
    QCOMPARE(form->sg_prop->FixedRows(), 0);
    ShowSigmaTab();
    QCOMPARE(form->sg_sigma->RowCount(), 1);
    QVERIFY(capture->shown.empty());
    ShowPropTab();
    Click(form->bb_main_add);
    QCOMPARE(form->sg_prop->RowCount(), 2);
    QCOMPARE(form->sg_prop->Row(), 1);
    QVERIFY(capture->shown.empty());
}

void MainWindowFileTest::saveCommands() {
    QVERIFY(ShowWindow());
    const QString first = dir.filePath(QStringLiteral("first.ani"));
    const QString second = dir.filePath(QStringLiteral("second"));
    {
        // No current file, dialog cancelled: nothing written, and the next Save asks again.
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {QString(), first});
        form->N3->trigger();
        QVERIFY(CurrentFileName.empty());
        QVERIFY(!QFile::exists(first));
        form->N3->trigger();
        QCOMPARE(save.offered, (QStringList{QString(), QString()}));
    }
    // The only question is the one asked before creating first, and the bytes written equal those
    // of a fresh window's file.
    QCOMPARE(capture->Questions(), QStringList{ui::TSaveDialog::CreateQuestion(first)});
    QCOMPARE(CurrentFileName, ui::ToNativePath(first));
    QFile written(first);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray fresh = written.readAll();
    written.close();
    QCOMPARE(fresh, QByteArray::fromStdString(files_test::FreshFileBytes()));
    {
        // With a current file Save asks nothing.
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {});
        form->ed_np->SetText(u"1.7");
        form->N3->trigger();
        QVERIFY(save.offered.isEmpty());
    }
    QCOMPARE(capture->Questions().size(), 1);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file begins with the version line and then the yield factor, so 1.7 shows that the
    // second Save wrote the edit without asking.
    QVERIFY(written.readAll().startsWith("1.0\r\n1.7\r\n"));
    written.close();
    {
        // Save as opens on the current file and takes the new name; ".ani" is appended.
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {second});
        form->N1->trigger();
        QCOMPARE(save.offered, QStringList{first});
    }
    // Save as takes second and appends .ani, and the cancelled Save as after it keeps that name.
    QCOMPARE(CurrentFileName, ui::ToNativePath(second + QStringLiteral(".ani")));
    QVERIFY(QFile::exists(second + QStringLiteral(".ani")));
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {QString()});
        form->N1->trigger();  // cancelled: the current file stays
    }
    QCOMPARE(CurrentFileName, ui::ToNativePath(second + QStringLiteral(".ani")));
    QVERIFY(capture->Failures().isEmpty());
    QCOMPARE(form->info->text(), kYieldStatus);  // from setting the factor text, not from saving
}

void MainWindowFileTest::loadRestoresSavedWindow() {
    const std::string path = ui::ToNativePath(dir.filePath(QStringLiteral("round.ani")));
    // There is no ShowWindow here. The form is filled and saved directly, and a second TForm1
    // loads the file.
    Click(form->bb_main_add);
    form->sg_prop->SetCell(1, 2, u"Сталь 20");
    form->sg_prop->SetCell(2, 4, u" 35 ");
    form->ed_nm->SetText(u"2.4");
    form->CB->SetText(u"4");
    form->SavePropertyFile(path);

    TForm1 other;
    const files::LoadResult result = other.LoadPropertyFile(path);
    QVERIFY(result.loaded);
    QCOMPARE(other.sg_prop->RowCount(), 5);
    QCOMPARE(Cell(*other.sg_prop, 1, 2), QStringLiteral("Сталь 20"));
    // The spaces around 35 survive the save and load unchanged.
    QCOMPARE(Cell(*other.sg_prop, 2, 4), QStringLiteral(" 35 "));
    QCOMPARE(other.ed_nm->text(), QStringLiteral("2.4"));
    QCOMPARE(other.CB->Text(), QStringLiteral("4"));
    QCOMPARE(other.info->text(), kTensileStatus);
    // Model index row 1, column 0 holds the same text as grid cell column 1, row 2, so the grid
    // and its model reach that cell by different indices.
    QCOMPARE(other.sg_prop->Model()->index(1, 0).data().toString(), QStringLiteral("Сталь 20"));
}

QTEST_MAIN(MainWindowFileTest)
#include "MainWindowFileTest.moc"
