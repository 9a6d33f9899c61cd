// The main window driven by real mouse and key gestures: the typical road,
// the row commands, the design codes, the second tab, the status line and
// captions after every kind of action, the file commands, failures, the
// window's geometry and the drawing of cell texts.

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

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "WindowTexts.h"
#include "ui/Layout.h"
#include "ui/QtText.h"
#include "ui/U_Main.h"

namespace {

using namespace uitest::texts;

// A property file with the given settings and counts; column 0 holds the row
// numbers, every other cell "cR" for column c and row R.
QByteArray PropertyFileWith(const QString& np, const QString& nm, int cols, int rows) {
    // np and nm become the two factor texts and "1", "3", "2" the three selector texts, which
    // equal the fresh window's selectors, so tests that load these files expect the selectors
    // unchanged. With cols 5 and rows 4, for example, the last cell reads "43" and column 0 holds
    // "1" to "3".
    return uitest::FileBytes({.texts = {np.toStdString(), nm.toStdString(), "1", "3", "2"},
                              .colCount = cols,
                              .rowCount = rows,
                              .cell = uitest::NumberedCell});
}

}  // namespace

// Drives one main window per test through mouse clicks, key presses, menu actions and direct calls
// on its grids and boxes. It then checks the status line, the two row-button captions, the cell
// texts and the messages collected by the fixture's capture. The slots run in declaration order,
// and each `_data` slot feeds rows to the test of the same name.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function, so each test, and each data row, starts from
    // a new window and capture with the start-up factors 1.5 and 2.6 and a 5 by 4 property table.
    void init();
    // The borrowed pointers are nulled before the fixture that owns their targets is destroyed, so
    // none outlives the window it points into.
    void cleanup();

    void separatorComesFromTheLocale();
    void freshWindow();
    void designedLayout_data();
    void designedLayout();
    void sizeLimits();
    void clickingCellsRenamesButtons();
    void arrowKeysSetStatus_data();
    void arrowKeysSetStatus();
    void sigmaSelectionTakesNumbersFromPropertyTable();
    void typicalRoad();
    void allowableStresses_data();
    void allowableStresses();
    void addRowAfterCurrent();
    void deleteRow_data();
    void deleteRow();
    void designCodeSetsFactors();
    void badFactorsReported_data();
    void badFactorsReported();
    void failureHandlerMessages();
    void badInputChangesNoCell();
    void interpolationOutOfRangeWritesNothing();
    void eitherDecimalMarkIsANumber();
    void selectorsFollowTheTable();
    void refusedFactorsClearTheOldFigures();
    void statusAfterLoad_data();
    void statusAfterLoad();
    void versionMismatchChangesNothing();
    void loadFailureKeepsEarlierValues();
    void wideTableFromFile();
    void tableWithoutDataRowsFromFile();
    void saveCommands();
    void loadRestoresSavedWindow();
    void selectorStatus();
    void editBoxStatus();
    void groupBoxStatus();
    void aboutAndExit();
    void windowGrowsWhileGridIsShort();
    void cellTextsCentred_data();
    void cellTextsCentred();
    void writetextAlignments_data();
    void writetextAlignments();
    void writetextCutsLongTexts();

private:
    // Most tests call this first and wrap it in QVERIFY; designedLayout and
    // loadRestoresSavedWindow skip it on purpose and work on the window as built.
    bool ShowWindow();
    // Expected numbers are written with a point and turned into the window's separator, e.g.
    // "243.12" becomes "243,12" where DecimalSeparator is a comma; any other text passes through
    // unchanged.
    QString Num(QString pointText) const { return pointText.replace(u'.', QChar(form->DecimalSeparator())); }
    // Takes the column before the row, in the same order as the grid's Cells, so Cell(prop, 3, 2)
    // is the yield strength of data row 2.
    QString Cell(const ui::TextGrid& grid, int col, int row) const { return ui::ToQString(grid.Cells(col, row)); }
    // A plain left click at the widget's centre, the way a user presses a button or focuses an
    // edit box.
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Switches tabs by a real click on the second tab, so the window's tab-change handling runs;
    // the sigma table is filled only through that path in these tests.
    void ShowSigmaTab();
    void ShowPropTab();
    // Every call writes to the same name in the shared directory and truncates it first, so the
    // checked CurrentFileName always names load.ani.
    void LoadByMenu(const QByteArray& bytes);

    // The fixture owns the window and the capture; form and capture below borrow from it and are
    // valid only between init and cleanup.
    std::unique_ptr<uitest::WindowFixture> window;
    // Points into the window held by the fixture; nulled in cleanup.
    TForm1* form = nullptr;                     // window's
    // Collects every message, failure and question the window shows instead of opening a real
    // dialog; shown stays empty when the window reported nothing.
    uitest::MessageCapture* capture = nullptr;  // window's
    // One directory for the whole run; tests overwrite their files in it rather than getting fresh
    // ones.
    QTemporaryDir dir;
};

void MainWindowTest::init() {
    // Fails the test before any window is built if the temporary directory could not be created.
    QVERIFY(dir.isValid());
    window = std::make_unique<uitest::WindowFixture>();
    form = &window->Form();
    capture = &window->Capture();
}

void MainWindowTest::cleanup() {
    form = nullptr;
    capture = nullptr;
    window.reset();
}

bool MainWindowTest::ShowWindow() { return window->Show(); }

// Clicks the centre of tab 1 and verifies that the sigma page became current, so a later check
// never runs on the wrong page.
void MainWindowTest::ShowSigmaTab() {
    QTabBar* tabs = form->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QCOMPARE(form->PageControl1->currentWidget(), form->TS_Sigma);
}

void MainWindowTest::ShowPropTab() {
    QTabBar* tabs = form->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    QCOMPARE(form->PageControl1->currentWidget(), form->TS_Prop);
}

void MainWindowTest::LoadByMenu(const QByteArray& bytes) {
    // The name is fixed so that statusAfterLoad can compare CurrentFileName with it after the
    // load.
    const QString path = dir.filePath(QStringLiteral("load.ani"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // QFile::write returns the byte count, so a short write stops the test here rather than
    // producing a confusing load failure later.
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    // The fixture's menu load takes the path, so the file must be complete and closed before this
    // line.
    window->LoadByMenu(path);
}

void MainWindowTest::separatorComesFromTheLocale() {
    // A null QChar means the run names no expected separator, and only the locale comparison below
    // applies.
    const QChar expected = uitest::ExpectedSeparator();
    if (!expected.isNull()) QCOMPARE(QChar(form->DecimalSeparator()), expected);
    const QString point = QLocale::system().decimalPoint();
    // An empty decimal point from the locale is expected to fall back to '.'.
    QCOMPARE(QChar(form->DecimalSeparator()), point.isEmpty() ? QChar(u'.') : point.front());
}

void MainWindowTest::freshWindow() {
    // Every text check below pins the start-up state, which other tests rely on: factors 1.5 and
    // 2.6, selectors "1", "3", "2", and a table with one header row and three numbered data rows.
    QCOMPARE(form->windowTitle(), QStringLiteral("Интерполирование физико-механических свойств, версия 1.0"));
    QCOMPARE(ProgramVersion, QStringLiteral("1.0"));
    QVERIFY(!SiteAddress.isEmpty());
    QVERIFY(CurrentFileName.empty());
    QCOMPARE(form->info->text(), QString());
    QCOMPARE(form->bb_main_add->text(), QStringLiteral("Добавить строку"));
    QCOMPARE(form->bb_main_del->text(), QStringLiteral("Удалить строку"));
    QCOMPARE(form->BitBtn1->text(), QStringLiteral("Интерполировать"));
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.6"));
    QCOMPARE(form->RG_Norm->ItemIndex(), 0);
    QCOMPARE(form->RG_Norm->title(), QStringLiteral("Нормы расчета"));
    QCOMPARE(form->RG_Norm->Item(0)->text(), QStringLiteral("ПНАЭ Г-7-002-86 (АЭС)"));
    QCOMPARE(form->RG_Norm->Item(1)->text(), QStringLiteral("ГОСТ 14249-89 (сосуды)"));
    QVERIFY(form->RG_Norm->Item(0)->isChecked());
    const QStringList selectorTexts{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()};
    // The selectors start on rows 1, 3 and 2: first and second endpoints, then the result row, the
    // order the interpolation tests use.
    QCOMPARE(selectorTexts, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")}));
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) {
        QCOMPARE(selector->count(), 3);
        QCOMPARE(selector->itemText(2), QStringLiteral("3"));
    }
    const ui::TextGrid& prop = *form->sg_prop;
    // Four rows are the header row plus three data rows, and five columns are the row numbers plus
    // grade, temperature, yield and tensile strength.
    QCOMPARE(prop.RowCount(), 4);
    QCOMPARE(prop.ColCount(), 5);
    QCOMPARE((QStringList{Cell(prop, 0, 0), Cell(prop, 1, 0), Cell(prop, 2, 0), Cell(prop, 3, 0), Cell(prop, 4, 0)}),
             (QStringList{QString(), QStringLiteral("Марка стали"), QStringLiteral("Температура, град"),
                          QStringLiteral("Предел текучести, МПа"), QStringLiteral("Предел прочности, МПа")}));
    QCOMPARE((QStringList{Cell(prop, 0, 1), Cell(prop, 0, 2), Cell(prop, 0, 3), Cell(prop, 1, 1), Cell(prop, 4, 3)}),
             (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QString(), QString()}));
    // The current cell starts at grade, row 1, which arrowKeysSetStatus uses as the start of each
    // key sequence.
    QCOMPARE(prop.Col(), 1);
    QCOMPARE(prop.Row(), 1);
    const ui::TextGrid& sigma = *form->sg_sigma;
    QCOMPARE((QStringList{Cell(sigma, 0, 0), Cell(sigma, 1, 0), Cell(sigma, 2, 0), Cell(sigma, 3, 0)}),
             (QStringList{QString(), QStringLiteral("Марка стали"), QStringLiteral("Температура, град"),
                          QStringLiteral("Доп. напряжение, МПа")}));
    QCOMPARE(form->PageControl1->currentWidget(), form->TS_Prop);
    QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("Интерполирование свойств"));
    QCOMPARE(form->PageControl1->tabText(1), QStringLiteral("Допускаемые напряжения"));
    // A mnemonic's '&' marks a letter and is not shown.
    QStringList menu{form->NFile->title(), form->N2->text(),     form->N3->text(),    form->N1->text(),
                     form->NExit->text(),  form->Nhelp->title(), form->NAbout->text()};
    // QStringList::replaceInStrings strips the ampersands from every title in place, so only the
    // visible texts are compared.
    menu.replaceInStrings(QStringLiteral("&"), QString());
    QCOMPARE(menu, (QStringList{QStringLiteral("Файл"), QStringLiteral("Загрузить "), QStringLiteral("Сохранить"),
                                QStringLiteral("Сохранить как ..."), QStringLiteral("Выход"),
                                QStringLiteral("О программе"), QStringLiteral("О программе")}));
    // The pictures are there once the menu opens.
    form->NFile->popup(form->mapToGlobal(QPoint(0, 0)));
    // The icons are checked only after the menu is visible, and the Exit entry is expected to have
    // none.
    QTRY_VERIFY(form->NFile->isVisible());
    QVERIFY(!form->N2->icon().isNull());
    QVERIFY(!form->N3->icon().isNull());
    QVERIFY(!form->N1->icon().isNull());
    QVERIFY(form->NExit->icon().isNull());
    form->NFile->hide();
    // The 11-pixel font size matters to the drawing tests below, which measure text with this
    // font.
    QCOMPARE(form->font().pixelSize(), 11);
    // A fresh window shows no message of any kind.
    QVERIFY(capture->shown.empty());
}

void MainWindowTest::designedLayout_data() {
    QTest::addColumn<QString>("name");
    // For a row with an empty size, designedLayout compares the widget's position only, e.g. the
    // labels whose widths follow from their text and font.
    QTest::addColumn<QRect>("geometry");  // an empty size: only the position is fixed
    // The row name records that Panel2's width is the one read when the window was created, before
    // any show could resize it.
    QTest::newRow("Panel2 width read at creation") << QStringLiteral("Panel2") << QRect(0, 81, 667, 353);
    QTest::newRow("Panel1") << QStringLiteral("Panel1") << QRect(0, 0, 667, 81);
    QTest::newRow("Panel3") << QStringLiteral("Panel3") << QRect(0, 434, 667, 62);
    QTest::newRow("bb_main_del") << QStringLiteral("bb_main_del") << QRect(89, 8, 200, 25);
    QTest::newRow("bb_main_add") << QStringLiteral("bb_main_add") << QRect(378, 8, 200, 25);
    QTest::newRow("info") << QStringLiteral("info") << QRect(1, 43, 665, 18);
    QTest::newRow("RG_Norm") << QStringLiteral("RG_Norm") << QRect(1, 1, 160, 79);
    QTest::newRow("GroupBox1") << QStringLiteral("GroupBox1") << QRect(161, 1, 216, 79);
    QTest::newRow("GroupBox2") << QStringLiteral("GroupBox2") << QRect(377, 1, 289, 79);
    QTest::newRow("Label1") << QStringLiteral("Label1") << QRect(16, 24, 0, 0);
    // Label2's text is wider than the room between 16 and its box in the
    // window's font: it starts further left (the desktop test checks both
    // labels' gaps before their boxes).
    QTest::newRow("ed_np") << QStringLiteral("ed_np") << QRect(136, 18, 65, 21);
    QTest::newRow("ed_nm") << QStringLiteral("ed_nm") << QRect(136, 44, 65, 21);
    QTest::newRow("Label3") << QStringLiteral("Label3") << QRect(10, 24, 0, 0);
    QTest::newRow("Label4") << QStringLiteral("Label4") << QRect(66, 24, 0, 0);
    QTest::newRow("Label5") << QStringLiteral("Label5") << QRect(119, 24, 0, 0);
    QTest::newRow("CB_1") << QStringLiteral("CB_1") << QRect(8, 48, 49, 21);
    QTest::newRow("CB_2") << QStringLiteral("CB_2") << QRect(64, 48, 49, 21);
    QTest::newRow("CB") << QStringLiteral("CB") << QRect(120, 48, 49, 21);
    QTest::newRow("BitBtn1") << QStringLiteral("BitBtn1") << QRect(184, 16, 99, 57);
}

// Before the window is first shown, as FormCreate saw it.
void MainWindowTest::designedLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    // findChild looks up the widget by object name, so each row names a widget exactly as the
    // window sets it up.
    auto* widget = form->findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    // The panels sit in the page's content area, which starts where the page's
    // margins end.
    if (widget->parentWidget() == form->TS_Prop) geometry.translate(form->TS_Prop->layout()->contentsRect().topLeft());
    // QRect(16, 24, 0, 0) is empty, so Label1 is checked at (16, 24) whatever its size.
    if (geometry.isEmpty()) {
        QCOMPARE(widget->pos(), geometry.topLeft());
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
    // The client area must have the designed size here too, since every expected geometry above
    // assumes it.
    QCOMPARE(form->centralWidget()->size(), QSize(ui::layout::kClientWidth, ui::layout::kClientHeight));
    // Column 0 of both grids holds row numbers and is 25 pixels wide, and the first text column is
    // 150.
    QCOMPARE(form->sg_prop->ColWidths(0), 25);
    QCOMPARE(form->sg_prop->ColWidths(1), 150);
    QCOMPARE(form->sg_sigma->ColWidths(0), 25);
    QCOMPARE(form->sg_sigma->ColWidths(3), 150);
}

void MainWindowTest::sizeLimits() {
    QVERIFY(ShowWindow());
    // QTRY_COMPARE waits for the window manager to apply the size after the show.
    QTRY_COMPARE(form->frameGeometry().width(), ui::layout::kOuterWidth);
    // The buttons keep the places FormCreate gave them.
    QCOMPARE(form->bb_main_del->x(), 89);
    QCOMPARE(form->bb_main_add->x(), 378);
    // The request is for 900 by 200, and the window is expected back at the fixed outer width and
    // at least the minimum outer height.
    form->resize(900, 200);
    QTRY_COMPARE(form->frameGeometry().width(), ui::layout::kOuterWidth);
    QTRY_COMPARE(form->frameGeometry().height(), ui::layout::kMinOuterHeight);
    form->resize(500, 700);  // a taller window keeps its height
    QTRY_COMPARE(form->frameGeometry().width(), ui::layout::kOuterWidth);
    // Only the width is fixed: a 700-pixel height above the minimum is kept as asked.
    QCOMPARE(form->height(), 700);
    QVERIFY(capture->shown.empty());
}

void MainWindowTest::clickingCellsRenamesButtons() {
    QVERIFY(ShowWindow());
    // Clicking column 3 of row 2 names row 2 in both captions, taken from that row's column-0
    // text, and shows the strength-values status.
    uitest::ClickCell(*form->sg_prop, 3, 2);
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("2")));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(QStringLiteral("2")));
    QCOMPARE(form->info->text(), kValuesStatus);
    // Another text in the status line; a click on the current cell opens its
    // editor and changes neither the line nor the captions.
    form->sg_prop->SetCell(0, 2, u"changed");
    // The click lands 3 pixels inside GroupBox2's right edge at height 76, on the box itself
    // rather than on one of its children, which sets the row-numbers status.
    QTest::mouseClick(form->GroupBox2, Qt::LeftButton, Qt::NoModifier, QPoint(form->GroupBox2->width() - 3, 76));
    QCOMPARE(form->info->text(), kRowNumbersStatus);
    uitest::ClickCell(*form->sg_prop, 3, 2);
    // The editor may open after an event round, hence the waiting check.
    QTRY_VERIFY(form->sg_prop->IsEditing());
    QCOMPARE(form->info->text(), kRowNumbersStatus);
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("2")));
    // A header click selects nothing.
    QHeaderView* header = form->sg_prop->horizontalHeader();
    // The click is 5 pixels into section 0 of the header and leaves both status and current cell
    // as they were.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, 5));
    QCOMPARE(form->info->text(), kRowNumbersStatus);
}

void MainWindowTest::arrowKeysSetStatus_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("row");
    // Each key sequence starts at grade, row 1; the expected row is the one the captions name
    // after the keys, e.g. PageDown reaches row 3, the last data row.
    QTest::newRow("right into temperature") << QList<int>{Qt::Key_Right} << kTemperatureStatus << QStringLiteral("1");
    QTest::newRow("end into tensile strength") << QList<int>{Qt::Key_End} << kValuesStatus << QStringLiteral("1");
    // Down changes the row but stays in the grade column, so the captions move to row 2 while the
    // status names the grade column.
    QTest::newRow("down stays in grade") << QList<int>{Qt::Key_Down} << kGradeStatus << QStringLiteral("2");
    QTest::newRow("right, right into yield")
        << QList<int>{Qt::Key_Right, Qt::Key_Right} << kValuesStatus << QStringLiteral("1");
    QTest::newRow("back into grade") << QList<int>{Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Left} << kGradeStatus
                                     << QStringLiteral("3");
}

void MainWindowTest::arrowKeysSetStatus() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, status);
    QFETCH(QString, row);
    QVERIFY(ShowWindow());
    // Keys go to the grid only when it has focus; without this the key clicks would reach another
    // widget.
    form->sg_prop->setFocus();
    for (const int key : keys) QTest::keyClick(form->sg_prop, Qt::Key(key));
    QCOMPARE(form->info->text(), status);
    QCOMPARE(form->bb_main_add->text(), AddCaption(row));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(row));
}

void MainWindowTest::sigmaSelectionTakesNumbersFromPropertyTable() {
    QVERIFY(ShowWindow());
    // Factors that parse are set first, so opening the sigma tab below reports nothing and the
    // capture stays empty.
    form->ed_np->SetText(ui::ToU16(Num(QStringLiteral("1.5"))));
    form->ed_nm->SetText(ui::ToU16(Num(QStringLiteral("2.6"))));
    ShowSigmaTab();
    QVERIFY(capture->shown.empty());
    // Row 2's row number is changed only in the property table, and the sigma table is expected to
    // keep its own "2".
    form->sg_prop->SetCell(0, 2, u"77");
    uitest::ClickCell(*form->sg_sigma, 3, 2);
    QCOMPARE(Cell(*form->sg_sigma, 0, 2), QStringLiteral("2"));
    // The captions read "77": a click on the sigma table takes its row's label from the property
    // table's column 0.
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("77")));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(QStringLiteral("77")));
    QCOMPARE(form->info->text(), kValuesStatus);
    uitest::ClickCell(*form->sg_sigma, 1, 3);
    QCOMPARE(form->info->text(), kGradeStatus);
    // The row commands still act on the property table's current row.
    QCOMPARE(form->sg_prop->Row(), 1);
}

void MainWindowTest::typicalRoad() {
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    uitest::TypeIntoCell(prop, 2, 1, QStringLiteral("20"));
    uitest::TypeIntoCell(prop, 3, 1, QStringLiteral("245"));
    uitest::TypeIntoCell(prop, 4, 1, QStringLiteral("440"));
    uitest::TypeIntoCell(prop, 2, 3, QStringLiteral("100"));
    uitest::TypeIntoCell(prop, 3, 3, QStringLiteral("235"));
    uitest::TypeIntoCell(prop, 4, 3, QStringLiteral("430"));
    // The result row's temperature is typed last; with the start-up selectors rows 1 and 3 are the
    // endpoints and row 2 the result.
    uitest::TypeIntoCell(prop, 2, 2, QStringLiteral("35"));
    // Interpolating at 35 between 20 and 100 gives 245 + (35 − 20)·(235 − 245)/80 = 243.125 for
    // yield and 440 − 1.875 = 438.125 for tensile strength, expected as "243.12" and "438.12".
    Click(form->BitBtn1);
    QCOMPARE(form->info->text(), QStringLiteral("Интерполирование"));
    QCOMPARE(Cell(prop, 3, 2), Num(QStringLiteral("243.12")));
    QCOMPARE(Cell(prop, 4, 2), Num(QStringLiteral("438.12")));
    // The typed temperature is left as typed; only the two strength cells of the result row are
    // written.
    QCOMPARE(Cell(prop, 2, 2), QStringLiteral("35"));
    QVERIFY(capture->shown.empty());

    // ReplaceText types the factors anew, so the tab change below works from factors entered
    // through the edit boxes.
    uitest::ReplaceText(form->ed_np, Num(QStringLiteral("1.5")));
    uitest::ReplaceText(form->ed_nm, Num(QStringLiteral("2.6")));
    ShowSigmaTab();
    const ui::TextGrid& sigma = *form->sg_sigma;
    // The sigma table mirrors the property table's four rows, header included.
    QCOMPARE(sigma.RowCount(), 4);
    // Each figure matches the smaller of yield/np and tensile/nm to one decimal, e.g. row 1:
    // 245/1.5 = 163.33 and 440/2.6 = 169.23, so 163.3; row 3: 235/1.5 = 156.67, so 156.7.
    QCOMPARE((QStringList{Cell(sigma, 0, 1), Cell(sigma, 2, 1), Cell(sigma, 3, 1)}),
             (QStringList{QStringLiteral("1"), QStringLiteral("20"), Num(QStringLiteral("163.3"))}));
    QCOMPARE((QStringList{Cell(sigma, 0, 2), Cell(sigma, 2, 2), Cell(sigma, 3, 2)}),
             (QStringList{QStringLiteral("2"), QStringLiteral("35"), Num(QStringLiteral("162.1"))}));
    QCOMPARE((QStringList{Cell(sigma, 0, 3), Cell(sigma, 2, 3), Cell(sigma, 3, 3)}),
             (QStringList{QStringLiteral("3"), QStringLiteral("100"), Num(QStringLiteral("156.7"))}));
    QVERIFY(capture->shown.empty());
}

void MainWindowTest::allowableStresses_data() {
    QTest::addColumn<QString>("yield");
    QTest::addColumn<QString>("tensile");
    QTest::addColumn<QString>("np");
    QTest::addColumn<QString>("nm");
    QTest::addColumn<QString>("expected");  // with a point; compared with the locale's separator
    // 240/1.5 = 160 and 450/2.6 = 173.08, so the yield figure, being smaller, is expected.
    QTest::newRow("yield decides") << "240"
                                   << "450"
                                   << "1.5"
                                   << "2.6"
                                   << "160";
    // 235/1.5 = 156.67 and 360/2.6 = 138.46, so the tensile figure 138.5 is expected.
    QTest::newRow("tensile decides") << "235"
                                     << "360"
                                     << "1.5"
                                     << "2.6"
                                     << "138.5";
    // A zero yield does not give 0; 450/2.6 = 173.08 alone is expected as 173.1.
    QTest::newRow("yield zero: tensile alone") << "0"
                                               << "450"
                                               << "1.5"
                                               << "2.6"
                                               << "173.1";
    // 240/1.5 = 160 and 303/2.4 = 126.25, and the half is expected to round up to 126.3.
    QTest::newRow("extended quotient rounds up") << "240"
                                                 << "303"
                                                 << "1.5"
                                                 << "2.4"
                                                 << "126.3";
    // With the yield cell left empty no figure is expected at all.
    QTest::newRow("empty yield gives no figure") << ""
                                                 << "450"
                                                 << "1.5"
                                                 << "2.6"
                                                 << "";
}

void MainWindowTest::allowableStresses() {
    QFETCH(QString, yield);
    QFETCH(QString, tensile);
    QFETCH(QString, np);
    QFETCH(QString, nm);
    QFETCH(QString, expected);
    QVERIFY(ShowWindow());
    // An empty yield is not typed, so the cell keeps its start-up empty text.
    if (!yield.isEmpty()) uitest::TypeIntoCell(*form->sg_prop, 3, 1, Num(yield));
    uitest::TypeIntoCell(*form->sg_prop, 4, 1, Num(tensile));
    // The grade is typed last, and the sigma table is expected to copy it beside the figure.
    uitest::TypeIntoCell(*form->sg_prop, 1, 1, QStringLiteral("Ст3"));
    uitest::ReplaceText(form->ed_np, Num(np));
    uitest::ReplaceText(form->ed_nm, Num(nm));
    ShowSigmaTab();
    QCOMPARE(Cell(*form->sg_sigma, 3, 1), Num(expected));
    QCOMPARE(Cell(*form->sg_sigma, 1, 1), QStringLiteral("Ст3"));
    // Data row 2 was never filled, and its stress cell stays empty.
    QCOMPARE(Cell(*form->sg_sigma, 3, 2), QString());  // an empty row has no figure
    QVERIFY(capture->shown.empty());
}

void MainWindowTest::addRowAfterCurrent() {
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    // Cells are set directly so that only the add command's own effect is under test.
    prop.SetCell(1, 1, u"A");
    prop.SetCell(1, 2, u"B");
    prop.SetCell(1, 3, u"C");
    prop.SetCell(2, 1, u"20");
    // Makes row 1 current in the temperature column; the new row is expected right after it.
    uitest::ClickCell(prop, 2, 1);
    // The selector text is changed to "9" only to show that adding a row resets it.
    uitest::ReplaceText(form->CB_1->lineEdit(), QStringLiteral("9"));
    Click(form->bb_main_add);
    QCOMPARE(form->info->text(), kTemperatureStatus);
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("2")));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(QStringLiteral("2")));
    // One row was added: header plus four data rows.
    QCOMPARE(prop.RowCount(), 5);
    QCOMPARE(prop.Row(), 2);
    QCOMPARE(prop.Col(), 2);
    // The new row 2 is a copy of row 1 ("A", and "20" below), the old rows 2 and 3 move down to 3
    // and 4, and column 0 is renumbered 1 to 4.
    QCOMPARE((QStringList{Cell(prop, 1, 1), Cell(prop, 1, 2), Cell(prop, 1, 3), Cell(prop, 1, 4)}),
             (QStringList{"A", "A", "B", "C"}));
    QCOMPARE(Cell(prop, 2, 2), QStringLiteral("20"));
    QCOMPARE((QStringList{Cell(prop, 0, 1), Cell(prop, 0, 2), Cell(prop, 0, 3), Cell(prop, 0, 4)}),
             (QStringList{"1", "2", "3", "4"}));
    // Each selector gets one entry per data row, now "1" to "4".
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) {
        QCOMPARE(selector->count(), 4);
        QCOMPARE(selector->itemText(3), QStringLiteral("4"));
    }
    // The texts go back to "1", "3", "2" whatever they held before the add, "9" included.
    QCOMPARE((QStringList{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()}), (QStringList{"1", "3", "2"}));
    QVERIFY(capture->shown.empty());
}

void MainWindowTest::deleteRow_data() {
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("captionRow");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QStringList>("grades");
    // With three data rows the delete is refused: the rows and names stay and the status names the
    // delete command.
    QTest::newRow("three data rows: refused")
        << 3 << 1 << 2 << kDeleteStatus << QStringLiteral("2") << 2 << QStringList{"A", "B", "C"};
    // Deleting row 2 of four, from the yield column, removes "B"; row 2 stays current and the
    // status stays that of the delete command.
    QTest::newRow("middle row of four") << 4 << 3 << 2 << kDeleteStatus << QStringLiteral("2") << 2
                                        << QStringList{"A", "C", "D"};
    // Deleting the last of four rows from the tensile column makes row 3 current, with the values
    // status and "3" in the captions.
    QTest::newRow("last row of four") << 4 << 4 << 4 << kValuesStatus << QStringLiteral("3") << 3
                                      << QStringList{"A", "B", "C"};
    QTest::newRow("last row, grade column")
        << 4 << 1 << 4 << kGradeStatus << QStringLiteral("3") << 3 << QStringList{"A", "B", "C"};
}

void MainWindowTest::deleteRow() {
    QFETCH(int, dataRows);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, status);
    QFETCH(QString, captionRow);
    QFETCH(int, currentRow);
    QFETCH(QStringList, grades);
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    // One add gives the four data rows the two four-row cases need, so every case ends with four
    // rows after one delete or a refusal.
    if (dataRows == 4) Click(form->bb_main_add);
    const QStringList names{"A", "B", "C", "D"};
    // Names "A" to "D" go into grade cells 1 to dataRows, so the grades after the delete show
    // which row went.
    for (int r = 1; r <= dataRows; ++r) prop.SetCell(1, r, ui::ToU16(names.at(r - 1)));
    uitest::ClickCell(prop, col, row);
    Click(form->bb_main_del);
    QCOMPARE(form->info->text(), status);
    QCOMPARE(form->bb_main_add->text(), AddCaption(captionRow));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(captionRow));
    QCOMPARE(prop.Row(), currentRow);
    QCOMPARE(prop.RowCount(), 4);
    QCOMPARE((QStringList{Cell(prop, 1, 1), Cell(prop, 1, 2), Cell(prop, 1, 3)}), grades);
    // Column 0 is expected to be renumbered 1 to 3 whichever row was removed.
    QCOMPARE((QStringList{Cell(prop, 0, 1), Cell(prop, 0, 2), Cell(prop, 0, 3)}), (QStringList{"1", "2", "3"}));
}

void MainWindowTest::designCodeSetsFactors() {
    QVERIFY(ShowWindow());
    QRadioButton* vessels = form->RG_Norm->Item(1);
    // Choosing the vessel code sets np 1.5 and nm 2.4.
    uitest::ClickRadio(vessels);
    QCOMPARE(form->info->text(), kDesignCodeStatus);
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.4"));
    // Typing into the tensile factor changes the status to the tensile-factor text.
    uitest::ReplaceText(form->ed_nm, QStringLiteral("3"));
    QCOMPARE(form->info->text(), kTensileStatus);
    QRadioButton* plants = form->RG_Norm->Item(0);
    // Going back to the first code sets nm 2.6 again, replacing the typed "3".
    uitest::ClickRadio(plants);
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.6"));
    QCOMPARE(form->info->text(), kDesignCodeStatus);
    QVERIFY(capture->shown.empty());
}

void MainWindowTest::badFactorsReported_data() {
    QTest::addColumn<QString>("np");
    QTest::addColumn<QString>("nm");
    // Each row has a yield or tensile factor that cannot be used: zero, negative, a word or empty.
    QTest::newRow("yield factor 0") << "0"
                                    << "2.6";
    QTest::newRow("negative yield factor") << "-1"
                                           << "2.6";
    QTest::newRow("tensile factor 0") << "1.5"
                                      << "0";
    QTest::newRow("word") << "abc"
                          << "2.6";
    QTest::newRow("empty") << ""
                           << "2.6";
}

void MainWindowTest::badFactorsReported() {
    QFETCH(QString, np);
    QFETCH(QString, nm);
    QVERIFY(ShowWindow());
    // The add first makes a fifth row, so the check on sigma row 4 below shows whether any row was
    // copied.
    Click(form->bb_main_add);
    // SetText sets the factors directly rather than by typing, and the separator still follows the
    // window's locale.
    form->ed_np->SetText(ui::ToU16(Num(np)));
    form->ed_nm->SetText(ui::ToU16(Num(nm)));
    ShowSigmaTab();
    // A single factors message is expected per tab change, and no figures.
    QCOMPARE(capture->Messages(), QStringList{kFactorsMessage});
    // The sigma table is expected to get all five rows even though nothing is copied into row 4.
    QCOMPARE(form->sg_sigma->RowCount(), 5);
    QCOMPARE(Cell(*form->sg_sigma, 0, 4), QString());  // nothing copied
    ShowPropTab();
    // Leaving and reopening the tab repeats the check, so a second message is expected.
    ShowSigmaTab();
    QCOMPARE(capture->Messages(), (QStringList{kFactorsMessage, kFactorsMessage}));
}

void MainWindowTest::failureHandlerMessages() {
    QVERIFY(ShowWindow());
    // Rows 1 and 3 have their temperatures: the row number -1 is the first fault.
    form->sg_prop->SetCell(2, 1, u"20");
    form->sg_prop->SetCell(2, 3, u"100");
    uitest::ReplaceText(form->CB->lineEdit(), QStringLiteral("-1"));
    Click(form->BitBtn1);
    // The failure goes to the capture as a failure, not a message, and the result cell stays
    // empty.
    QCOMPARE(capture->Failures(), QStringList{QStringLiteral("List index out of bounds (-1)")});
    QCOMPARE(form->info->text(), QStringLiteral("Интерполирование"));
    QCOMPARE(Cell(*form->sg_prop, 3, 2), QString());
    QVERIFY(capture->Messages().isEmpty());

    // A path in the shared directory that is never written, so the load must fail.
    window->LoadByMenu(dir.filePath(QStringLiteral("missing.ani")));
    // Failures().last() is used because the earlier run already left a failure in the capture.
    QCOMPARE(capture->Failures().last(), kFileNotFound);
    QVERIFY(CurrentFileName.empty());
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    // The program goes on.
    Click(form->bb_main_add);
    QCOMPARE(form->sg_prop->RowCount(), 5);
}

// A bad input used to start a repair that turned every unparsable or empty
// cell of columns 2 to 4 into "0", typos in rows never read included.
void MainWindowTest::badInputChangesNoCell() {
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    // Row 1 gets a temperature, a non-numeric yield and a grade, and row 2 a garbled yield, so
    // several cells could fail parsing.
    prop.SetCell(2, 1, u"20");
    prop.SetCell(3, 1, u"abc");
    prop.SetCell(1, 1, u"Ст3");
    prop.SetCell(3, 2, u"26a5");
    // "x" as the first-row selector is named first in the message, before any cell text.
    uitest::ReplaceText(form->CB_1->lineEdit(), QStringLiteral("x"));
    // SnapshotOf records all the window's cells so that the comparison after the click covers
    // every cell, not a sample.
    const auto before = uitest::SnapshotOf(*form);
    Click(form->BitBtn1);
    QCOMPARE(
        capture->Messages(),
        QStringList{QStringLiteral("Проверьте исходные данные\nНомер строки «Первая»: «x» не является целым числом")});
    // Only the property cells are compared; the run is expected to change none of them.
    QCOMPARE(uitest::SnapshotOf(*form).prop.cells, before.prop.cells);
    QCOMPARE(form->info->text(), QStringLiteral("Интерполирование"));

    // An empty strength is named too, instead of counting as 0.
    form->CB_1->SetText(u"1");
    prop.SetCell(2, 3, u"100");
    prop.SetCell(2, 2, u"50");
    prop.SetCell(3, 1, u"");
    Click(form->BitBtn1);
    // The message names row 1 and the column header of the empty cell rather than treating it as
    // 0.
    QCOMPARE(capture->Messages().last(),
             QStringLiteral("Проверьте исходные данные\nСтрока 1, «Предел текучести, МПа»: пустая ячейка"));
    // Row 2's garbled yield is still there: the failed run wrote nothing to the result row.
    QCOMPARE(Cell(prop, 3, 2), QStringLiteral("26a5"));
}

// A result temperature at or outside the other two used to write "0" over
// the result row's strengths: selectors 1, 3, 1 wiped row 1's measured values.
void MainWindowTest::interpolationOutOfRangeWritesNothing() {
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    // Row 1 and row 3 get full measured rows; the yield in row 1 goes through Num so it parses
    // under the window's separator.
    const QStringList row1{"09Г2С", "20", Num("245.5"), "440"};
    const QStringList row3{"09Г2С", "100", "235", "430"};
    for (int c = 0; c < 4; ++c) {
        prop.SetCell(c + 1, 1, ui::ToU16(row1.at(c)));
        prop.SetCell(c + 1, 3, ui::ToU16(row3.at(c)));
    }
    // The selectors are then 1, 3, 1: the result row is the first endpoint, so its temperature 20
    // lies on the range's edge.
    form->CB->SetText(u"1");
    const auto before = uitest::SnapshotOf(*form);
    Click(form->BitBtn1);
    // The message names each selected row with its temperature, e.g. row 1 at 20 degrees as both
    // first row and result.
    QCOMPARE(capture->Messages(),
             QStringList{kOutOfRangeMessage +
                         QStringLiteral(
                             "Первая: строка 1, 20 град; Вторая: строка 3, 100 град; Результат: строка 1, 20 град.")});
    // Row 1's measured values, 245.5 included, are expected untouched after the refusal.
    QCOMPARE(uitest::SnapshotOf(*form).prop.cells, before.prop.cells);
    QCOMPARE(form->info->text(), QStringLiteral("Интерполирование"));
}

// Texts typed with the other decimal mark are numbers: a comma where the
// settings give a point and the other way round.
void MainWindowTest::eitherDecimalMarkIsANumber() {
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    // Picks the separator the window does not use, so each decimal below is typed with the "wrong"
    // mark.
    const QChar other = form->DecimalSeparator() == u'.' ? u',' : u'.';
    const auto typed = [&](const char* pointText) {
        return ui::ToU16(QString::fromLatin1(pointText).replace(u'.', other));
    };
    prop.SetCell(2, 1, u"20");
    // The values are those of typicalRoad, with ".0" added so that each number contains the other
    // mark.
    prop.SetCell(3, 1, typed("245.0"));
    prop.SetCell(4, 1, u"440");
    prop.SetCell(2, 2, typed("35.0"));
    prop.SetCell(2, 3, u"100");
    prop.SetCell(3, 3, u"235");
    prop.SetCell(4, 3, typed("430.0"));
    Click(form->BitBtn1);
    QVERIFY(capture->shown.empty());
    // The result is expected with the window's own separator even though the inputs used the other
    // one.
    QCOMPARE(Cell(prop, 3, 2), Num(QStringLiteral("243.12")));  // written with the settings' separator
    QCOMPARE(Cell(prop, 4, 2), Num(QStringLiteral("438.12")));
    // The start-up factors "1.5" and "2.6" are numbers under either separator.
    ShowSigmaTab();
    QVERIFY(capture->shown.empty());
    QCOMPARE(Cell(*form->sg_sigma, 3, 1), Num(QStringLiteral("163.3")));
}

// After Delete and Load the selectors offer only the rows there are; Delete
// resets their texts as Add does, Load keeps the file's.
void MainWindowTest::selectorsFollowTheTable() {
    QVERIFY(ShowWindow());
    // Two adds give six rows, so every selector has five entries.
    Click(form->bb_main_add);
    Click(form->bb_main_add);
    QCOMPARE(form->CB_1->count(), 5);
    // The result selector points at row 5, which the delete below removes.
    form->CB->SetText(u"5");
    Click(form->bb_main_del);
    // After the delete each selector offers four entries, and the texts go back to "1", "3", "2",
    // "5" included.
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) QCOMPARE(selector->count(), 4);
    QCOMPARE((QStringList{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()}), (QStringList{"1", "3", "2"}));

    // A 7-row file, a header and six data rows, gives six entries, and the file's selector texts
    // "1", "3", "2" stay.
    LoadByMenu(PropertyFileWith(QStringLiteral("1.5"), QStringLiteral("2.6"), 5, 7));
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) QCOMPARE(selector->count(), 6);
    QCOMPARE(form->CB_2->itemText(5), QStringLiteral("6"));
    QCOMPARE((QStringList{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()}), (QStringList{"1", "3", "2"}));
}

// Refused factors clear the stress column: the figures of the factors
// before would stand under the message as results.
void MainWindowTest::refusedFactorsClearTheOldFigures() {
    QVERIFY(ShowWindow());
    // 240/1.5 = 160 and 450/2.6 = 173.1, so "160" is expected on the first visit.
    form->sg_prop->SetCell(3, 1, u"240");
    form->sg_prop->SetCell(4, 1, u"450");
    ShowSigmaTab();
    QCOMPARE(Cell(*form->sg_sigma, 3, 1), QStringLiteral("160"));
    ShowPropTab();
    // A zero yield factor makes the next tab change refuse.
    form->ed_np->SetText(u"0");
    ShowSigmaTab();
    QCOMPARE(capture->Messages(), QStringList{kFactorsMessage});
    // All three stress cells are expected empty, while column 0's row numbers remain.
    for (int r = 1; r < 4; ++r) QCOMPARE(Cell(*form->sg_sigma, 3, r), QString());
    QCOMPARE(Cell(*form->sg_sigma, 0, 1), QStringLiteral("1"));
}

void MainWindowTest::statusAfterLoad_data() {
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
    // With both factors different the tensile status wins, being the last one set, and the six
    // rows keep cell (2, 3) inside the table.
    QTest::newRow("both differ: tensile last") << "1.4"
                                               << "2.4" << 5 << 6 << kTensileStatus << QStringLiteral("3");
    QTest::newRow("nothing differs") << "1.5"
                                     << "2.6" << 5 << 4 << kRowNumbersStatus << QStringLiteral("3");
    // Three rows end above row 3, so the current cell is expected on row 2 in the temperature
    // column.
    QTest::newRow("rows end above current cell") << "1.4"
                                                 << "2.6" << 5 << 3 << kTemperatureStatus << QStringLiteral("2");
    // Two columns end left of column 2, so the current cell is expected in the grade column.
    QTest::newRow("columns end left of current cell") << "1.5"
                                                      << "2.6" << 2 << 4 << kGradeStatus << QStringLiteral("3");
    // With only the header row, the status and captions are expected as they were before the load.
    QTest::newRow("row count 1: reset without notification")
        << "1.5"
        << "2.6" << 5 << 1 << kRowNumbersStatus << QStringLiteral("3");
    QTest::newRow("more columns") << "1.5"
                                  << "2.6" << 7 << 4 << kRowNumbersStatus << QStringLiteral("3");
}

void MainWindowTest::statusAfterLoad() {
    QFETCH(QString, np);
    QFETCH(QString, nm);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QString, status);
    QFETCH(QString, captionRow);
    QVERIFY(ShowWindow());
    // Cell (2, 3) is made current and then the row-numbers box is clicked, setting the state the
    // data rows describe.
    uitest::ClickCell(*form->sg_prop, 2, 3);
    uitest::ClickRowNumbersBox(*form);
    QCOMPARE(form->info->text(), kRowNumbersStatus);
    LoadByMenu(PropertyFileWith(np, nm, cols, rows));
    // On failure the message prints the first captured text, so a refused load shows what was
    // said.
    QVERIFY2(capture->shown.empty(), capture->shown.empty() ? "" : qPrintable(capture->shown.front().text));
    QCOMPARE(form->info->text(), status);
    QCOMPARE(form->bb_main_add->text(), AddCaption(captionRow));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(captionRow));
    // The factor edit boxes are expected to hold the file's texts exactly, e.g. "1.4".
    QCOMPARE(form->ed_np->text(), np);
    QCOMPARE(form->ed_nm->text(), nm);
    QCOMPARE(form->sg_prop->ColCount(), cols);
    QCOMPARE(form->sg_prop->RowCount(), rows);
    QCOMPARE(CurrentFileName, ui::ToNativePath(dir.filePath(QStringLiteral("load.ani"))));
    // Only tables with at least one data row and one data column have a last numbered cell to
    // check.
    if (rows > 1 && cols > 1) {
        // NumberedCell puts column and row numbers together, so the last cell of a 5 by 4 table
        // reads "43".
        QCOMPARE(Cell(*form->sg_prop, cols - 1, rows - 1), QStringLiteral("%1%2").arg(cols - 1).arg(rows - 1));
        // The model shows what the store holds after the one refresh.
        const QModelIndex last = form->sg_prop->Model()->index(rows - 2, cols - 2);
        QCOMPARE(last.data().toString(), QStringLiteral("%1%2").arg(cols - 1).arg(rows - 1));
    }
    // The selectors' lists follow the loaded row count.
    QCOMPARE(form->CB_1->count(), std::max(0, rows - 1));
}

void MainWindowTest::versionMismatchChangesNothing() {
    QVERIFY(ShowWindow());
    QByteArray bytes = PropertyFileWith(QStringLiteral("1.4"), QStringLiteral("2.4"), 5, 6);
    // The first three bytes are the version text, as saveCommands also shows with "1.0\r\n";
    // putting "2.0" in its place makes the file newer than the program.
    bytes.replace(0, 3, "2.0");
    LoadByMenu(bytes);
    QCOMPARE(capture->Messages(), QStringList{QStringLiteral("Обновите версию программы на сайте ") + SiteAddress +
                                              QStringLiteral(". Версия программы - 1.0, версия файла - 2.0")});
    // Everything is expected as at start-up: factors, row count, an empty status and no current
    // file.
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    QCOMPARE(form->sg_prop->RowCount(), 4);
    QCOMPARE(form->info->text(), QString());
    QVERIFY(CurrentFileName.empty());
}

void MainWindowTest::loadFailureKeepsEarlierValues() {
    QVERIFY(ShowWindow());
    // Cell (2, 3) is made current so that the captions after the partial load can be checked.
    uitest::ClickCell(*form->sg_prop, 2, 3);
    // The texts are version, two factors, three selectors, then "five" where a number is expected;
    // the texts read before it stay in the window.
    LoadByMenu(uitest::FileBytes({"1.0", "1.4", "2.4", "7", "8", "9", "five", "4"}));
    QCOMPARE(capture->Failures(), QStringList{kInvalidNumeric});
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.4"));
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.4"));
    // The selectors hold the file's 7, 8 and 9 even though the load failed.
    QCOMPARE((QStringList{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()}), (QStringList{"7", "8", "9"}));
    // The table's size is unchanged: the load stopped before the table was read.
    QCOMPARE(form->sg_prop->ColCount(), 5);
    QCOMPARE(form->sg_prop->RowCount(), 4);
    QCOMPARE(form->info->text(), kTensileStatus);
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("3")));
    // A failed load sets no current file, so a later Save would still ask for a name.
    QVERIFY(CurrentFileName.empty());
    // The bulk update ended with the failure: a single write is reported again.
    QSignalSpy changed(form->sg_prop->Model(), &QAbstractItemModel::dataChanged);
    form->sg_prop->SetCell(1, 1, u"after");
    QCOMPARE(changed.count(), 1);
}

void MainWindowTest::wideTableFromFile() {
    QVERIFY(ShowWindow());
    // Seven columns, two beyond the usual five; the file has 4 rows.
    LoadByMenu(PropertyFileWith(QStringLiteral("1.5"), QStringLiteral("2.6"), 7, 4));
    form->sg_prop->setFocus();
    // End moves to the last column, 6, where no status text is expected.
    QTest::keyClick(form->sg_prop, Qt::Key_End);
    QCOMPARE(form->sg_prop->Col(), 6);
    QCOMPARE(form->info->text(), QString());
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("1")));
    // The extra column has no header text, but its data cell holds "63" from the numbered file.
    QCOMPARE(Cell(*form->sg_prop, 6, 0), QString());
    QCOMPARE(Cell(*form->sg_prop, 6, 3), QStringLiteral("63"));
    QVERIFY(capture->shown.empty());
}

void MainWindowTest::tableWithoutDataRowsFromFile() {
    QVERIFY(ShowWindow());
    // A header-only file: with the factors given in the window's separator, no message is
    // expected.
    LoadByMenu(PropertyFileWith(Num(QStringLiteral("1.5")), Num(QStringLiteral("2.6")), 5, 1));
    QCOMPARE(form->sg_prop->RowCount(), 1);
    // A single row is expected to have no fixed row, since a fixed row would leave no row to
    // select.
    QCOMPARE(form->sg_prop->FixedRows(), 0);
    ShowSigmaTab();
    QCOMPARE(form->sg_sigma->RowCount(), 1);
    QVERIFY(capture->shown.empty());
    ShowPropTab();
    // Adding to a header-only table gives one data row, which becomes current.
    Click(form->bb_main_add);
    QCOMPARE(form->sg_prop->RowCount(), 2);
    QCOMPARE(form->sg_prop->Row(), 1);
    QVERIFY(capture->shown.empty());
}

void MainWindowTest::saveCommands() {
    QVERIFY(ShowWindow());
    const QString first = dir.filePath(QStringLiteral("first.ani"));
    const QString second = dir.filePath(QStringLiteral("second"));
    {
        // No current file, dialog cancelled: nothing written, and the next Save asks again.
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {QString(), first});
        form->N3->trigger();
        QVERIFY(CurrentFileName.empty());
        QVERIFY(!QFile::exists(first));
        // The second Save asks again because the cancel set no current file.
        form->N3->trigger();
        QCOMPARE(save.offered, (QStringList{QString(), QString()}));
    }
    // Creating the new file raises one question, answered through the capture.
    QCOMPARE(capture->Questions(), QStringList{ui::TSaveDialog::CreateQuestion(first)});
    QCOMPARE(CurrentFileName, ui::ToNativePath(first));
    QFile written(first);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray fresh = written.readAll();
    written.close();
    // The written bytes are expected to equal those of a fresh window's file.
    QCOMPARE(fresh, QByteArray::fromStdString(files_test::FreshFileBytes()));
    {
        // With a current file Save asks nothing.
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {});
        // With a current file Save writes without a dialog; an empty script would fail if one
        // opened.
        form->ed_np->SetText(u"1.7");
        form->N3->trigger();
        QVERIFY(save.offered.isEmpty());
    }
    QCOMPARE(capture->Questions().size(), 1);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file starts with the version line and then the new yield factor, each ending in CRLF.
    QVERIFY(written.readAll().startsWith("1.0\r\n1.7\r\n"));
    written.close();
    {
        // Save as opens on the current file and takes the new name; ".ani" is appended.
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {second});
        // Save as opens on the current file's name and appends ".ani" to a name given without it.
        form->N1->trigger();
        QCOMPARE(save.offered, QStringList{first});
    }
    QCOMPARE(CurrentFileName, ui::ToNativePath(second + QStringLiteral(".ani")));
    QVERIFY(QFile::exists(second + QStringLiteral(".ani")));
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {QString()});
        // An empty answer cancels, and the current file remains second.ani.
        form->N1->trigger();  // cancelled: the current file stays
    }
    QCOMPARE(CurrentFileName, ui::ToNativePath(second + QStringLiteral(".ani")));
    QVERIFY(capture->Failures().isEmpty());
    QCOMPARE(form->info->text(), kYieldStatus);  // from setting the factor text, not from saving
}

void MainWindowTest::loadRestoresSavedWindow() {
    const std::string path = ui::ToNativePath(dir.filePath(QStringLiteral("round.ani")));
    // No ShowWindow here: saving and loading work on the window as built.
    Click(form->bb_main_add);
    form->sg_prop->SetCell(1, 2, u"Сталь 20");
    // Spaces around "35" are kept as part of the text through save and load.
    form->sg_prop->SetCell(2, 4, u" 35 ");
    form->ed_nm->SetText(u"2.4");
    form->CB->SetText(u"4");
    // The property file is written through the window's own save method, with no dialog involved.
    form->SavePropertyFile(path);

    // A second window loads the file, so nothing can come from the first window's state.
    TForm1 other;
    const files::LoadResult result = other.LoadPropertyFile(path);
    QVERIFY(result.loaded);
    QCOMPARE(other.sg_prop->RowCount(), 5);
    QCOMPARE(Cell(*other.sg_prop, 1, 2), QStringLiteral("Сталь 20"));
    QCOMPARE(Cell(*other.sg_prop, 2, 4), QStringLiteral(" 35 "));
    QCOMPARE(other.ed_nm->text(), QStringLiteral("2.4"));
    QCOMPARE(other.CB->Text(), QStringLiteral("4"));
    // The tensile status is expected because the loaded nm 2.4 differs from the start-up 2.6.
    QCOMPARE(other.info->text(), kTensileStatus);
    // Grid cell (1, 2) appears at model index (1, 0), one less in each direction.
    QCOMPARE(other.sg_prop->Model()->index(1, 0).data().toString(), QStringLiteral("Сталь 20"));
}

void MainWindowTest::selectorStatus() {
    QVERIFY(ShowWindow());
    // The popup is opened directly, and the click lands on the list entry with index 1, whose text
    // is "2".
    form->CB_2->showPopup();
    QAbstractItemView* view = form->CB_2->view();
    QTRY_VERIFY(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(1, 0)).center());
    QCOMPARE(form->CB_2->Text(), QStringLiteral("2"));
    QCOMPARE(form->info->text(), QStringLiteral("Номер строки с конечными значениями для интерполирования"));
    uitest::ReplaceText(form->CB->lineEdit(), QStringLiteral("3"));
    QCOMPARE(form->info->text(), QStringLiteral("Номер строки для вывода результатов интерполирования"));
    // "7" matches no entry: the CB_1 change does not run, and the status stays the one CB set.
    uitest::ReplaceText(form->CB_1->lineEdit(),
                        QStringLiteral("7"));  // completes to no entry; CB_1 has no change handler
    QCOMPARE(form->info->text(), QStringLiteral("Номер строки для вывода результатов интерполирования"));
    // "2" is an entry, so CB_1's text changes and its status appears.
    uitest::ReplaceText(form->CB_1->lineEdit(), QStringLiteral("2"));
    QCOMPARE(form->info->text(), QStringLiteral("Номер строки с начальными значениями для интерполирования"));
}

void MainWindowTest::editBoxStatus() {
    QVERIFY(ShowWindow());
    // A click on an edit box sets its status without any typing.
    Click(form->ed_np);
    QCOMPARE(form->info->text(), kYieldStatus);
    form->ed_nm->setFocus();
    uitest::TypeText(QStringLiteral("5"));
    QCOMPARE(form->info->text(), kTensileStatus);
    // Backtab moves focus to ed_np without a click, and the status keeps the tensile text.
    QTest::keyClick(form->ed_nm, Qt::Key_Backtab);  // focus by keyboard: no click
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->ed_np));
    QCOMPARE(form->info->text(), kTensileStatus);
    Click(form->ed_nm);
    // The program's own SetText to a new text keeps the tensile status.
    form->ed_nm->SetText(u"2.65");  // the program's text, the same status
    Click(form->ed_np);
    // ed_np already holds "1.5", so setting it again triggers nothing; the status stays yield from
    // the click.
    form->ed_np->SetText(u"1.5");  // the text it holds: no change handler
    QCOMPARE(form->info->text(), kYieldStatus);
}

void MainWindowTest::groupBoxStatus() {
    QVERIFY(ShowWindow());
    // Clicking the label sets no status.
    Click(form->Label1);
    QCOMPARE(form->info->text(), QString());
    // ClickFactorsBox hits the factors group, which sets its status; a label click afterwards
    // leaves it.
    uitest::ClickFactorsBox(*form);
    QCOMPARE(form->info->text(), QStringLiteral("Коэффициенты запаса для определения допускаемых напряжений"));
    Click(form->Label3);
    QCOMPARE(form->info->text(), QStringLiteral("Коэффициенты запаса для определения допускаемых напряжений"));
    uitest::ClickRowNumbersBox(*form);
    QCOMPARE(form->info->text(), kRowNumbersStatus);
}

void MainWindowTest::aboutAndExit() {
    QVERIFY(ShowWindow());
    // The about text ends with the site address and is one captured message; the status stays
    // empty.
    form->NAbout->trigger();
    QCOMPARE(capture->Messages(),
             QStringList{QStringLiteral("Интерполирование физико-механических свойств. Версия 1.0. ") + SiteAddress});
    QCOMPARE(form->info->text(), QString());
    // Exit hides the window without a question: the capture holds only the about message.
    form->NExit->trigger();
    QVERIFY(!form->isVisible());
    QCOMPARE(capture->shown.size(), std::size_t{1});
}

void MainWindowTest::windowGrowsWhileGridIsShort() {
    QVERIFY(ShowWindow());

    QTRY_COMPARE(form->frameGeometry().width(), ui::layout::kOuterWidth);
    // At 351 pixels the designed grid does not grow the window, however many rows it holds.
    QCOMPARE(form->sg_prop->height(), 351);  // the designed grid: never grows the window
    const int designed = form->height();
    // 14 adds on four rows give 18 rows, and the height stays the designed one.
    for (int i = 0; i < 14; ++i) Click(form->bb_main_add);
    QCOMPARE(form->sg_prop->RowCount(), 18);
    QCOMPARE(form->height(), designed);

    // Asking for height 300 is clamped to the minimum outer height, which leaves a grid shorter
    // than kGrowthLimit.
    form->resize(form->width(), 300);
    QTRY_COMPARE(form->frameGeometry().height(), ui::layout::kMinOuterHeight);
    const int shortGrid = form->sg_prop->height();
    QVERIFY(shortGrid < ui::layout::kGrowthLimit);
    // 18 rows of kPixelsPerRow exceed the short grid: the next row grows the
    // window until the grid measures 19 rows.
    const int before = form->height();
    Click(form->bb_main_add);
    QTRY_COMPARE(form->sg_prop->height(), 19 * ui::layout::kPixelsPerRow);
    // The window grows by exactly what the grid gains: from shortGrid to 19 rows of kPixelsPerRow.
    QCOMPARE(form->height(), before + 19 * ui::layout::kPixelsPerRow - shortGrid);
    // Past kGrowthLimit pixels nothing grows any more.
    const int tall = form->height();
    Click(form->bb_main_add);
    // Past kGrowthLimit another row leaves the height unchanged.
    QCOMPARE(form->height(), tall);
}

void MainWindowTest::cellTextsCentred_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("state");
    // Each state selects a background and pen from the palette below; header rows use the header's
    // viewport as the drawing surface.
    QTest::newRow("plain data cell") << 2 << 2 << "plain";
    QTest::newRow("selected data cell") << 2 << 2 << "selected";
    QTest::newRow("current cell of an unfocused grid") << 2 << 2 << "unfocused current";
    QTest::newRow("header cell") << 2 << 0 << "header";
    QTest::newRow("row number") << 0 << 2 << "header";
}

void MainWindowTest::cellTextsCentred() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, state);
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    // Only data cells get the test text; header and row-number cells keep their own texts.
    if (row > 0 && col > 0) prop.SetCell(col, row, u"245,75 МПа");
    prop.setFocus();
    if (state == QStringLiteral("selected")) {
        uitest::ClickCell(prop, col, row);
        // Shift+Right extends the selection, so (col, row) stays selected while the current cell
        // moves right.
        QTest::keyClick(&prop, Qt::Key_Right, Qt::ShiftModifier);  // (col,row) stays selected, not current
    } else if (state == QStringLiteral("unfocused current")) {
        uitest::ClickCell(prop, col, row);
        // Focus moves away, so the current cell is drawn as in an unfocused grid, highlighted as
        // the test expects.
        form->ed_np->setFocus();
    } else {
        // Other states make (4, 3) current, away from the cell under test.
        uitest::ClickCell(prop, 4, 3);
    }
    const bool header = state == QStringLiteral("header");
    const bool highlighted = state == QStringLiteral("selected") || state == QStringLiteral("unfocused current");
    QWidget* surface = header ? (row == 0 ? static_cast<QWidget*>(prop.horizontalHeader()->viewport())
                                          : static_cast<QWidget*>(prop.verticalHeader()->viewport()))
                              : prop.viewport();
    const QRect cell = prop.CellRect(col, row);
    // grab() renders the surface into an image, so the check sees the pixels actually painted.
    const QImage image = surface->grab().toImage();
    const QPalette& palette = prop.palette();
    const QColor background = palette.color(QPalette::Active, header        ? QPalette::Button
                                                              : highlighted ? QPalette::Highlight
                                                                            : QPalette::Base);
    const QColor pen = palette.color(QPalette::Active, header        ? QPalette::WindowText
                                                       : highlighted ? QPalette::HighlightedText
                                                                     : QPalette::Text);
    const QString text = Cell(prop, col, row);
    const QFontMetrics metrics(prop.font());
    // The text is centred: e.g. a 120-wide cell and a 60-wide text give x = 30, and the text top
    // is 2 pixels down.
    const int x = (cell.width() - metrics.horizontalAdvance(text)) / 2;
    // Away from the edges (the header's raised edges are drawn over the cell).
    const QRect inner = cell.adjusted(2, 1, -2, -2);
    // The bottom-left inner pixel is expected to carry the background colour, so the right palette
    // colour was chosen.
    QCOMPARE(image.pixelColor(inner.left(), inner.bottom()), background);
    const QRect ink = uitest::InkBox(image, inner, background);
    const QRect expected =
        uitest::ReferenceInk(prop.font(), text, QPoint(x, 2), cell.size(), background, pen).translated(cell.topLeft()) &
        inner;
    QCOMPARE(ink, expected);
    // The ink agrees with the font's own measure of the text, to a pixel.
    const QRect bounds = metrics.tightBoundingRect(text);
    // The ink's left and top edges must agree with the font's tight bounds of the text to within
    // one pixel.
    QVERIFY(qAbs(ink.left() - (cell.left() + x + bounds.left())) <= 1);
    QVERIFY(qAbs(ink.top() - (cell.top() + 2 + metrics.ascent() + bounds.top())) <= 1);
}

void MainWindowTest::writetextAlignments_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("xOffset");
    QTest::addColumn<QString>("text");
    // Left alignment starts at rect's left plus the x offset, here 7.
    QTest::newRow("left at Left + x offset") << 0 << 7 << "Марка";
    // Centring ignores the 40-pixel offset: the text starts at (150 − width)/2.
    QTest::newRow("centred ignores the offset") << 1 << 40 << "Марка";
    QTest::newRow("right ends 3 before Right") << 2 << 40 << "Марка";
    // A 30-character text wider than the 150-pixel cell gives a negative start, and the ink is
    // clipped to the rectangle.
    QTest::newRow("centred, wider than the cell") << 1 << 2 << QString(30, u'Ш');
    // Alignment code 3 draws nothing, not even the background fill.
    QTest::newRow("code 3 draws nothing") << 3 << 2 << "Марка";
}

void MainWindowTest::writetextAlignments() {
    QFETCH(int, align);
    QFETCH(int, xOffset);
    QFETCH(QString, text);
    const QColor background(Qt::yellow);
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    // A blue fill differs from the yellow background, so any fill outside the rectangle would
    // show.
    image.fill(Qt::blue);
    const QRect rect(10, 5, 150, 20);
    QPainter painter(&image);
    painter.setFont(form->font());
    painter.setBackground(background);
    painter.setPen(Qt::black);
    // Here 3 is the vertical text offset passed to writetext, and the expected ink below is drawn
    // at y = 3 too.
    form->writetext(painter, rect, xOffset, 3, ui::ToU16(text), static_cast<std::uint16_t>(align));
    painter.end();
    if (align == 3) {
        // With nothing drawn the rectangle's centre stays blue.
        QCOMPARE(image.pixelColor(rect.center()), QColor(Qt::blue));
        return;
    }
    // The fill covers the rectangle and nothing else.
    QCOMPARE(image.pixelColor(rect.topLeft()), background);
    QCOMPARE(image.pixelColor(rect.bottomRight()), background);
    // The pixel just right of the rectangle is still blue, so the fill stops at its edge.
    QCOMPARE(image.pixelColor(rect.right() + 1, rect.top()), QColor(Qt::blue));
    const int width = QFontMetrics(form->font()).horizontalAdvance(text);
    // For example a 40-pixel text: left 0 gives 7, centre (150 − 40)/2 = 55, right 150 − 40 − 3 =
    // 107.
    const int left = align == 0 ? xOffset : align == 1 ? (150 - width) / 2 : 150 - width - 3;
    const QRect expected = uitest::ReferenceInk(form->font(), text, QPoint(left, 3), rect.size(), background, Qt::black)
                               .translated(rect.topLeft());
    // The ink found on the yellow background must match the reference ink clipped to the
    // rectangle.
    QCOMPARE(uitest::InkBox(image, rect, background), expected & rect);
}

void MainWindowTest::writetextCutsLongTexts() {
    const auto draw = [this](const QString& text) {
        QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(form->font());
        painter.setBackground(Qt::white);
        painter.setPen(Qt::black);
        // Alignment 1 centres the text in a 200-pixel rectangle with offsets 2 and 2.
        form->writetext(painter, QRect(0, 0, 200, 30), 2, 2, ui::ToU16(text), 1);
        return image;
    };
    QString text;
    // The text cycles through 'a' to 'z', 300 characters long.
    for (int i = 0; i < 300; ++i) text += QChar(u'a' + i % 26);
    const QImage cut = draw(text.left(255));
    // 300 characters are drawn like their first 255, so anything past 255 is cut.
    QCOMPARE(draw(text), cut);
    QVERIFY(draw(text.left(256)) == cut);
    // 254 characters draw differently from 255 because centring depends on the length, which shows
    // the cut happens at 255 exactly.
    QVERIFY(draw(text.left(254)) != cut);  // centring moves with the length
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot in
// declaration order.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
