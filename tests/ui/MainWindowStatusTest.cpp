// The main window's status line and captions after every kind of action:
// cell moves by mouse and keys, the controls of the first tab, a load.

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

// init and cleanup give every slot, and every data row, a new window through the fixture's Start
// and Stop.
class MainWindowStatusTest : public uitest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { Start(); }
    void cleanup() { Stop(); }

    void clickingCellsRenamesButtons();
    void arrowKeysSetStatus_data();
    void arrowKeysSetStatus();
    void statusAfterLoad_data();
    void statusAfterLoad();
    void selectorStatus();
    void editBoxStatus();
    void groupBoxStatus();
};

void MainWindowStatusTest::clickingCellsRenamesButtons() {
    QVERIFY(ShowWindow());
    // Clicking (3, 2) puts row 2 into both button captions and shows the values status for column
    // 3.
    uitest::ClickCell(*form->sg_prop, 3, 2);
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("2")));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(QStringLiteral("2")));
    QCOMPARE(form->info->text(), kValuesStatus);
    // Another text in the status line; a click on the current cell opens its
    // editor and changes neither the line nor the captions.
    form->sg_prop->SetCell(0, 2, u"changed");
    // Clicks GroupBox2 near its bottom-right corner, an area with no child control, which sets the
    // row-numbers status.
    QTest::mouseClick(form->GroupBox2, Qt::LeftButton, Qt::NoModifier, QPoint(form->GroupBox2->width() - 3, 76));
    QCOMPARE(form->info->text(), kRowNumbersStatus);
    uitest::ClickCell(*form->sg_prop, 3, 2);
    // The editor opens through the event loop, hence the polling check.
    QTRY_VERIFY(form->sg_prop->IsEditing());
    QCOMPARE(form->info->text(), kRowNumbersStatus);
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("2")));
    // A header click selects nothing.
    QHeaderView* header = form->sg_prop->horizontalHeader();
    // Clicks 5 px into the first section of the column header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, 5));
    QCOMPARE(form->info->text(), kRowNumbersStatus);
}

// Each key list starts from the fresh current cell (1, 1). Columns 3 and 4 share kValuesStatus,
// and PageDown reaches row 3, the last data row of the 4-row grid.
void MainWindowStatusTest::arrowKeysSetStatus_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("row");
    QTest::newRow("right into temperature") << QList<int>{Qt::Key_Right} << kTemperatureStatus << QStringLiteral("1");
    QTest::newRow("end into tensile strength") << QList<int>{Qt::Key_End} << kValuesStatus << QStringLiteral("1");
    QTest::newRow("down stays in grade") << QList<int>{Qt::Key_Down} << kGradeStatus << QStringLiteral("2");
    QTest::newRow("right, right into yield")
        << QList<int>{Qt::Key_Right, Qt::Key_Right} << kValuesStatus << QStringLiteral("1");
    QTest::newRow("back into grade") << QList<int>{Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Left} << kGradeStatus
                                     << QStringLiteral("3");
}

void MainWindowStatusTest::arrowKeysSetStatus() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, status);
    QFETCH(QString, row);
    QVERIFY(ShowWindow());
    // Focus must be on the grid for the key clicks to reach it.
    form->sg_prop->setFocus();
    for (const int key : keys) QTest::keyClick(form->sg_prop, Qt::Key(key));
    QCOMPARE(form->info->text(), status);
    // Both captions follow the current row after every move.
    QCOMPARE(form->bb_main_add->text(), AddCaption(row));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(row));
}

void MainWindowStatusTest::statusAfterLoad_data() {
    QTest::addColumn<QString>("np");
    QTest::addColumn<QString>("nm");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("captionRow");
    // Before each load: cell (2, 3) current, captions "3", status kRowNumbersStatus.
    QTest::newRow("yield factor differs") << "1.4"
                                          << "2.6" << 5 << 4 << kYieldStatus << QStringLiteral("3");
    QTest::newRow("tensile factor differs") << "1.5"
                                            << "2.4" << 5 << 4 << kTensileStatus << QStringLiteral("3");
    // With both factors changed, the status shows the tensile factor, the last one handled.
    QTest::newRow("both differ: tensile last") << "1.4"
                                               << "2.4" << 5 << 6 << kTensileStatus << QStringLiteral("3");
    QTest::newRow("nothing differs") << "1.5"
                                     << "2.6" << 5 << 4 << kRowNumbersStatus << QStringLiteral("3");
    // With 3 rows, row 3 is gone: the current cell moves up to row 2 in column 2, which gives the
    // temperature status and caption "2".
    QTest::newRow("rows end above current cell") << "1.4"
                                                 << "2.6" << 5 << 3 << kTemperatureStatus << QStringLiteral("2");
    // With 2 columns, column 2 is gone, so the current cell falls back to column 1 and the grade
    // status.
    QTest::newRow("columns end left of current cell") << "1.5"
                                                      << "2.6" << 2 << 4 << kGradeStatus << QStringLiteral("3");
    // A single heading row resets the current cell without notification, so the status and the
    // captions stay as before the load.
    QTest::newRow("row count 1: reset without notification")
        << "1.5"
        << "2.6" << 5 << 1 << kRowNumbersStatus << QStringLiteral("3");
    QTest::newRow("more columns") << "1.5"
                                  << "2.6" << 7 << 4 << kRowNumbersStatus << QStringLiteral("3");
}

void MainWindowStatusTest::statusAfterLoad() {
    QFETCH(QString, np);
    QFETCH(QString, nm);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QString, status);
    QFETCH(QString, captionRow);
    QVERIFY(ShowWindow());
    // Makes (2, 3) current and then sets the row-numbers status by clicking its box, as the data
    // comment describes.
    uitest::ClickCell(*form->sg_prop, 2, 3);
    uitest::ClickRowNumbersBox(*form);
    QCOMPARE(form->info->text(), kRowNumbersStatus);
    // Writes the file into the scratch folder and loads it through the menu.
    LoadByMenu(PropertyFileWith(np, nm, cols, rows));
    // On failure, prints the text of the first captured message.
    QVERIFY2(capture->shown.empty(), capture->shown.empty() ? "" : qPrintable(capture->shown.front().text));
    QCOMPARE(form->info->text(), status);
    QCOMPARE(form->bb_main_add->text(), AddCaption(captionRow));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(captionRow));
    QCOMPARE(form->ed_np->text(), np);
    QCOMPARE(form->ed_nm->text(), nm);
    QCOMPARE(form->sg_prop->ColCount(), cols);
    QCOMPARE(form->sg_prop->RowCount(), rows);
    // The loaded file becomes the current file name, in native path form.
    QCOMPARE(CurrentFileName, ui::ToNativePath(dir.filePath(QStringLiteral("load.ani"))));
    if (rows > 1 && cols > 1) {
        // Every data cell holds its column and row, so a 5 x 4 file ends in cell (4, 3) with "43".
        QCOMPARE(Cell(*form->sg_prop, cols - 1, rows - 1), QStringLiteral("%1%2").arg(cols - 1).arg(rows - 1));
        // The model shows what the store holds after the one refresh.
        const QModelIndex last = form->sg_prop->Model()->index(rows - 2, cols - 2);
        QCOMPARE(last.data().toString(), QStringLiteral("%1%2").arg(cols - 1).arg(rows - 1));
    }
    // A load rebuilds no list: the selectors offer the rows of the fresh window.
    QCOMPARE(form->CB_1->count(), 3);
}

void MainWindowStatusTest::selectorStatus() {
    QVERIFY(ShowWindow());
    form->CB_2->showPopup();
    QAbstractItemView* view = form->CB_2->view();
    QTRY_VERIFY(view->isVisible());
    // Clicks the second entry of CB_2's popup list, at model row 1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(1, 0)).center());
    QCOMPARE(form->CB_2->Text(), QStringLiteral("2"));
    // Each selector that reacts sets a status line of its own, so the three texts differ.
    QCOMPARE(form->info->text(), QStringLiteral("Номер строки с конечными значениями для интерполирования"));
    uitest::ReplaceText(form->CB->lineEdit(), QStringLiteral("3"));
    QCOMPARE(form->info->text(), QStringLiteral("Номер строки для вывода результатов интерполирования"));
    uitest::ReplaceText(form->CB_1->lineEdit(),
                        QStringLiteral("7"));  // completes to no entry; CB_1 has no change handler
    // The status keeps CB's text, because the entry does not complete.
    QCOMPARE(form->info->text(), QStringLiteral("Номер строки для вывода результатов интерполирования"));
    uitest::ReplaceText(form->CB_1->lineEdit(), QStringLiteral("2"));
    // A value that completes to an entry does change the status to CB_1's text.
    QCOMPARE(form->info->text(), QStringLiteral("Номер строки с начальными значениями для интерполирования"));
}

void MainWindowStatusTest::editBoxStatus() {
    QVERIFY(ShowWindow());
    Click(form->ed_np);
    // A click into ed_np shows the yield-factor status.
    QCOMPARE(form->info->text(), kYieldStatus);
    form->ed_nm->setFocus();
    // Typing into ed_nm sets the tensile-factor status.
    uitest::TypeText(QStringLiteral("5"));
    QCOMPARE(form->info->text(), kTensileStatus);
    QTest::keyClick(form->ed_nm, Qt::Key_Backtab);  // focus by keyboard: no click
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->ed_np));
    // Focus that comes from the keyboard leaves the status unchanged.
    QCOMPARE(form->info->text(), kTensileStatus);
    Click(form->ed_nm);
    form->ed_nm->SetText(u"2.65");  // the program's text, the same status
    Click(form->ed_np);
    form->ed_np->SetText(u"1.5");  // the text it holds: no change handler
    // The last click into ed_np set the yield status, and setting the same text triggers nothing
    // that replaces it.
    QCOMPARE(form->info->text(), kYieldStatus);
}

void MainWindowStatusTest::groupBoxStatus() {
    QVERIFY(ShowWindow());
    Click(form->Label1);
    // The fresh status line is empty, and a click on Label1 leaves it so.
    QCOMPARE(form->info->text(), QString());
    uitest::ClickFactorsBox(*form);
    QCOMPARE(form->info->text(), QStringLiteral("Коэффициенты запаса для определения допускаемых напряжений"));
    Click(form->Label3);
    // A click on Label3 leaves the factors status unchanged.
    QCOMPARE(form->info->text(), QStringLiteral("Коэффициенты запаса для определения допускаемых напряжений"));
    uitest::ClickRowNumbersBox(*form);
    QCOMPARE(form->info->text(), kRowNumbersStatus);
}

QTEST_MAIN(MainWindowStatusTest)
#include "MainWindowStatusTest.moc"
