// The main window's commands driven by real mouse and key gestures: the
// typical road, the row commands, the design codes, the second tab,
// interpolation and its refusals, failures, About and Exit.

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

// QtTest calls init before and cleanup after every test function below, so each one begins with
// the fixture's Start and ends with its Stop.
class MainWindowCommandsTest : public uitest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { Start(); }
    void cleanup() { Stop(); }

    void separatorComesFromTheLocale();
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
    void onlyAddRebuildsTheSelectors();
    void refusedFactorsClearTheOldFigures();
    void aboutAndExit();
};

// A null expected separator means the environment sets no expectation, so only the second check
// applies: the window's separator must be the first character of the system locale's decimal
// point, or a point when that text is empty.
void MainWindowCommandsTest::separatorComesFromTheLocale() {
    const QChar expected = uitest::ExpectedSeparator();
    if (!expected.isNull()) QCOMPARE(QChar(form->DecimalSeparator()), expected);
    const QString point = QLocale::system().decimalPoint();
    QCOMPARE(QChar(form->DecimalSeparator()), point.isEmpty() ? QChar(u'.') : point.front());
}

void MainWindowCommandsTest::sigmaSelectionTakesNumbersFromPropertyTable() {
    QVERIFY(ShowWindow());
    form->ed_np->SetText(ui::ToU16(Num(QStringLiteral("1.5"))));
    form->ed_nm->SetText(ui::ToU16(Num(QStringLiteral("2.6"))));
    ShowSigmaTab();
    QVERIFY(capture->shown.empty());
    // Column 0 of property row 2 gets 77 while the sigma table keeps its own numbering 2. The Add
    // and Delete captions then read 77, so a click in the sigma table takes the row number from
    // the property table.
    form->sg_prop->SetCell(0, 2, u"77");
    uitest::ClickCell(*form->sg_sigma, 3, 2);
    QCOMPARE(Cell(*form->sg_sigma, 0, 2), QStringLiteral("2"));
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("77")));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(QStringLiteral("77")));
    // A click in column 3 of the sigma table gives the values status, and a click in column 1
    // gives the grade status.
    QCOMPARE(form->info->text(), kValuesStatus);
    uitest::ClickCell(*form->sg_sigma, 1, 3);
    QCOMPARE(form->info->text(), kGradeStatus);
    // The row commands still act on the property table's current row.
    QCOMPARE(form->sg_prop->Row(), 1);
}

void MainWindowCommandsTest::typicalRoad() {
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    uitest::TypeIntoCell(prop, 2, 1, QStringLiteral("20"));
    uitest::TypeIntoCell(prop, 3, 1, QStringLiteral("245"));
    uitest::TypeIntoCell(prop, 4, 1, QStringLiteral("440"));
    uitest::TypeIntoCell(prop, 2, 3, QStringLiteral("100"));
    uitest::TypeIntoCell(prop, 3, 3, QStringLiteral("235"));
    uitest::TypeIntoCell(prop, 4, 3, QStringLiteral("430"));
    uitest::TypeIntoCell(prop, 2, 2, QStringLiteral("35"));
    // Rows 1 and 3 hold 20 and 100 degrees, and row 2 at 35 is interpolated. The yield is 245 +
    // (235 − 245)·(35 − 20)/(100 − 20) = 243.125, written 243.12, and the tensile strength is 440
    // − 1.875 = 438.125, written 438.12.
    Click(form->BitBtn1);
    QCOMPARE(form->info->text(), QStringLiteral("Интерполирование"));
    QCOMPARE(Cell(prop, 3, 2), Num(QStringLiteral("243.12")));
    QCOMPARE(Cell(prop, 4, 2), Num(QStringLiteral("438.12")));
    QCOMPARE(Cell(prop, 2, 2), QStringLiteral("35"));
    QVERIFY(capture->shown.empty());

    uitest::ReplaceText(form->ed_np, Num(QStringLiteral("1.5")));
    uitest::ReplaceText(form->ed_nm, Num(QStringLiteral("2.6")));
    ShowSigmaTab();
    const ui::TextGrid& sigma = *form->sg_sigma;
    QCOMPARE(sigma.RowCount(), 4);
    // Each stress is the smaller of yield/np and tensile/nm. Row 1 gives 245/1.5 = 163.3 against
    // 440/2.6 = 169.2, row 2 gives 243.125/1.5 = 162.1, and row 3 gives 235/1.5 = 156.7 against
    // 430/2.6 = 165.4. Column 2 repeats each row's temperature.
    QCOMPARE((QStringList{Cell(sigma, 0, 1), Cell(sigma, 2, 1), Cell(sigma, 3, 1)}),
             (QStringList{QStringLiteral("1"), QStringLiteral("20"), Num(QStringLiteral("163.3"))}));
    QCOMPARE((QStringList{Cell(sigma, 0, 2), Cell(sigma, 2, 2), Cell(sigma, 3, 2)}),
             (QStringList{QStringLiteral("2"), QStringLiteral("35"), Num(QStringLiteral("162.1"))}));
    QCOMPARE((QStringList{Cell(sigma, 0, 3), Cell(sigma, 2, 3), Cell(sigma, 3, 3)}),
             (QStringList{QStringLiteral("3"), QStringLiteral("100"), Num(QStringLiteral("156.7"))}));
    QVERIFY(capture->shown.empty());
}

void MainWindowCommandsTest::allowableStresses_data() {
    QTest::addColumn<QString>("yield");
    QTest::addColumn<QString>("tensile");
    QTest::addColumn<QString>("np");
    QTest::addColumn<QString>("nm");
    QTest::addColumn<QString>("expected");  // with a point; compared with the locale's separator
    // In the first row, 240/1.5 = 160 is below 450/2.6 = 173.1. In the second, 360/2.6 = 138.5 is
    // below 235/1.5 = 156.7. A zero yield is passed over and leaves 450/2.6 alone. The quotient
    // 303/2.4 = 126.25 is expected as 126.3.
    QTest::newRow("yield decides") << "240"
                                   << "450"
                                   << "1.5"
                                   << "2.6"
                                   << "160";
    QTest::newRow("tensile decides") << "235"
                                     << "360"
                                     << "1.5"
                                     << "2.6"
                                     << "138.5";
    QTest::newRow("yield zero: tensile alone") << "0"
                                               << "450"
                                               << "1.5"
                                               << "2.6"
                                               << "173.1";
    QTest::newRow("extended quotient rounds up") << "240"
                                                 << "303"
                                                 << "1.5"
                                                 << "2.4"
                                                 << "126.3";
    QTest::newRow("empty yield gives no figure") << ""
                                                 << "450"
                                                 << "1.5"
                                                 << "2.6"
                                                 << "";
}

void MainWindowCommandsTest::allowableStresses() {
    QFETCH(QString, yield);
    QFETCH(QString, tensile);
    QFETCH(QString, np);
    QFETCH(QString, nm);
    QFETCH(QString, expected);
    QVERIFY(ShowWindow());
    // The yield cell is typed only when the row gives one, so the empty case leaves that cell as
    // the window starts with it, and the stress cell then stays empty.
    if (!yield.isEmpty()) uitest::TypeIntoCell(*form->sg_prop, 3, 1, Num(yield));
    uitest::TypeIntoCell(*form->sg_prop, 4, 1, Num(tensile));
    // Column 1 holds the grade, which the sigma table must show unchanged in its own column 1.
    uitest::TypeIntoCell(*form->sg_prop, 1, 1, QStringLiteral("Ст3"));
    uitest::ReplaceText(form->ed_np, Num(np));
    uitest::ReplaceText(form->ed_nm, Num(nm));
    ShowSigmaTab();
    QCOMPARE(Cell(*form->sg_sigma, 3, 1), Num(expected));
    QCOMPARE(Cell(*form->sg_sigma, 1, 1), QStringLiteral("Ст3"));
    QCOMPARE(Cell(*form->sg_sigma, 3, 2), QString());  // an empty row has no figure
    QVERIFY(capture->shown.empty());
}

void MainWindowCommandsTest::addRowAfterCurrent() {
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    prop.SetCell(1, 1, u"A");
    prop.SetCell(1, 2, u"B");
    prop.SetCell(1, 3, u"C");
    prop.SetCell(2, 1, u"20");
    uitest::ClickCell(prop, 2, 1);
    uitest::ReplaceText(form->CB_1->lineEdit(), QStringLiteral("9"));
    // Add inserts a copy of current row 1, grade A and temperature 20, right after it. B and C
    // move down to rows 3 and 4, row 2 becomes current in the same column 2, column 0 is
    // renumbered, and each selector list grows to four items.
    Click(form->bb_main_add);
    QCOMPARE(form->info->text(), kTemperatureStatus);
    QCOMPARE(form->bb_main_add->text(), AddCaption(QStringLiteral("2")));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(QStringLiteral("2")));
    QCOMPARE(prop.RowCount(), 5);
    QCOMPARE(prop.Row(), 2);
    QCOMPARE(prop.Col(), 2);
    QCOMPARE((QStringList{Cell(prop, 1, 1), Cell(prop, 1, 2), Cell(prop, 1, 3), Cell(prop, 1, 4)}),
             (QStringList{"A", "A", "B", "C"}));
    QCOMPARE(Cell(prop, 2, 2), QStringLiteral("20"));
    QCOMPARE((QStringList{Cell(prop, 0, 1), Cell(prop, 0, 2), Cell(prop, 0, 3), Cell(prop, 0, 4)}),
             (QStringList{"1", "2", "3", "4"}));
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) {
        QCOMPARE(selector->count(), 4);
        QCOMPARE(selector->itemText(3), QStringLiteral("4"));
    }
    // The selectors' texts go back to 1, 3 and 2, so the 9 typed into CB_1 before Add is dropped.
    QCOMPARE((QStringList{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()}), (QStringList{"1", "3", "2"}));
    QVERIFY(capture->shown.empty());
}

void MainWindowCommandsTest::deleteRow_data() {
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("captionRow");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QStringList>("grades");
    // The window starts with three data rows, and Delete refuses to go below that, so the grades
    // stay A, B, C and the delete status shows. Deleting the middle row of four keeps row 2
    // current. Deleting the last row moves the current row up to 3, and the status follows the
    // clicked column: values for column 4, grade for column 1.
    QTest::newRow("three data rows: refused")
        << 3 << 1 << 2 << kDeleteStatus << QStringLiteral("2") << 2 << QStringList{"A", "B", "C"};
    QTest::newRow("middle row of four") << 4 << 3 << 2 << kDeleteStatus << QStringLiteral("2") << 2
                                        << QStringList{"A", "C", "D"};
    QTest::newRow("last row of four") << 4 << 4 << 4 << kValuesStatus << QStringLiteral("3") << 3
                                      << QStringList{"A", "B", "C"};
    QTest::newRow("last row, grade column")
        << 4 << 1 << 4 << kGradeStatus << QStringLiteral("3") << 3 << QStringList{"A", "B", "C"};
}

void MainWindowCommandsTest::deleteRow() {
    QFETCH(int, dataRows);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, status);
    QFETCH(QString, captionRow);
    QFETCH(int, currentRow);
    QFETCH(QStringList, grades);
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    // One Add makes a fourth data row before the grades are written. Both shapes therefore end
    // with RowCount 4, after either a delete or a refusal.
    if (dataRows == 4) Click(form->bb_main_add);
    const QStringList names{"A", "B", "C", "D"};
    for (int r = 1; r <= dataRows; ++r) prop.SetCell(1, r, ui::ToU16(names.at(r - 1)));
    uitest::ClickCell(prop, col, row);
    Click(form->bb_main_del);
    QCOMPARE(form->info->text(), status);
    QCOMPARE(form->bb_main_add->text(), AddCaption(captionRow));
    QCOMPARE(form->bb_main_del->text(), DeleteCaption(captionRow));
    QCOMPARE(prop.Row(), currentRow);
    QCOMPARE(prop.RowCount(), 4);
    QCOMPARE((QStringList{Cell(prop, 1, 1), Cell(prop, 1, 2), Cell(prop, 1, 3)}), grades);
    // The number column is renumbered 1, 2, 3 in every case.
    QCOMPARE((QStringList{Cell(prop, 0, 1), Cell(prop, 0, 2), Cell(prop, 0, 3)}), (QStringList{"1", "2", "3"}));
}

void MainWindowCommandsTest::designCodeSetsFactors() {
    QVERIFY(ShowWindow());
    QRadioButton* vessels = form->RG_Norm->Item(1);
    uitest::ClickRadio(vessels);
    QCOMPARE(form->info->text(), kDesignCodeStatus);
    // Design code 1 writes 1.5 and 2.4 with a point, not with the locale's separator. Typing into
    // the tensile factor then sets that field's status, and code 0 puts 2.6 back.
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.4"));
    uitest::ReplaceText(form->ed_nm, QStringLiteral("3"));
    QCOMPARE(form->info->text(), kTensileStatus);
    QRadioButton* plants = form->RG_Norm->Item(0);
    uitest::ClickRadio(plants);
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.6"));
    QCOMPARE(form->info->text(), kDesignCodeStatus);
    QVERIFY(capture->shown.empty());
}

void MainWindowCommandsTest::badFactorsReported_data() {
    QTest::addColumn<QString>("np");
    QTest::addColumn<QString>("nm");
    // Zero, negative, non-numeric and empty factors must each give exactly one factors message.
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

void MainWindowCommandsTest::badFactorsReported() {
    QFETCH(QString, np);
    QFETCH(QString, nm);
    QVERIFY(ShowWindow());
    Click(form->bb_main_add);
    form->ed_np->SetText(ui::ToU16(Num(np)));
    form->ed_nm->SetText(ui::ToU16(Num(nm)));
    ShowSigmaTab();
    QCOMPARE(capture->Messages(), QStringList{kFactorsMessage});
    // After one Add the sigma table is resized to five rows even though the factors are refused,
    // but column 0 of row 4 stays empty.
    QCOMPARE(form->sg_sigma->RowCount(), 5);
    QCOMPARE(Cell(*form->sg_sigma, 0, 4), QString());  // nothing copied
    // Leaving the tab and showing it again repeats the message, so each showing checks the factors
    // anew.
    ShowPropTab();
    ShowSigmaTab();
    QCOMPARE(capture->Messages(), (QStringList{kFactorsMessage, kFactorsMessage}));
}

void MainWindowCommandsTest::failureHandlerMessages() {
    QVERIFY(ShowWindow());
    // Rows 1 and 3 have their temperatures: the row number -1 is the first fault.
    form->sg_prop->SetCell(2, 1, u"20");
    form->sg_prop->SetCell(2, 3, u"100");
    uitest::ReplaceText(form->CB->lineEdit(), QStringLiteral("-1"));
    Click(form->BitBtn1);
    // The bad index reaches the failure handler rather than the message box, and row 2's yield
    // stays empty.
    QCOMPARE(capture->Failures(), QStringList{QStringLiteral("List index out of bounds (-1)")});
    QCOMPARE(form->info->text(), QStringLiteral("Интерполирование"));
    QCOMPARE(Cell(*form->sg_prop, 3, 2), QString());
    QVERIFY(capture->Messages().isEmpty());

    // Loading a missing file also goes to the failure handler, leaves no current file and keeps
    // the start-up factors.
    window->LoadByMenu(dir.filePath(QStringLiteral("missing.ani")));
    QCOMPARE(capture->Failures().last(), kFileNotFound);
    QVERIFY(CurrentFileName.empty());
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    // The program goes on.
    Click(form->bb_main_add);
    QCOMPARE(form->sg_prop->RowCount(), 5);
}

// A bad input used to start a repair that turned every unparsable or empty
// cell of columns 2 to 4 into "0", typos in rows never read included.
void MainWindowCommandsTest::badInputChangesNoCell() {
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    prop.SetCell(2, 1, u"20");
    prop.SetCell(3, 1, u"abc");
    prop.SetCell(1, 1, u"Ст3");
    prop.SetCell(3, 2, u"26a5");
    uitest::ReplaceText(form->CB_1->lineEdit(), QStringLiteral("x"));
    // The snapshot taken before Interpolate lets every cell be compared after the refusal.
    const auto before = uitest::SnapshotOf(*form);
    Click(form->BitBtn1);
    // The message names only the selector's text, although row 1's yield is abc and row 2's is
    // 26a5.
    QCOMPARE(
        capture->Messages(),
        QStringList{QStringLiteral("Проверьте исходные данные\nНомер строки «Первая»: «x» не является целым числом")});
    QCOMPARE(uitest::SnapshotOf(*form).prop.cells, before.prop.cells);
    QCOMPARE(form->info->text(), QStringLiteral("Интерполирование"));

    // An empty strength is named too, instead of counting as 0.
    form->CB_1->SetText(u"1");
    prop.SetCell(2, 3, u"100");
    prop.SetCell(2, 2, u"50");
    // With CB_1 back at 1, rows 1 and 3 bracket row 2 at 50 degrees. Row 1's yield is emptied, so
    // the empty cell is the fault named.
    prop.SetCell(3, 1, u"");
    Click(form->BitBtn1);
    QCOMPARE(capture->Messages().last(),
             QStringLiteral("Проверьте исходные данные\nСтрока 1, «Предел текучести, МПа»: пустая ячейка"));
    // The refusal leaves row 2's 26a5 exactly as typed.
    QCOMPARE(Cell(prop, 3, 2), QStringLiteral("26a5"));
}

// A result temperature at or outside the other two used to write "0" over
// the result row's strengths: selectors 1, 3, 1 wiped row 1's measured values.
void MainWindowCommandsTest::interpolationOutOfRangeWritesNothing() {
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    const QStringList row1{"09Г2С", "20", Num("245.5"), "440"};
    const QStringList row3{"09Г2С", "100", "235", "430"};
    for (int c = 0; c < 4; ++c) {
        prop.SetCell(c + 1, 1, ui::ToU16(row1.at(c)));
        prop.SetCell(c + 1, 3, ui::ToU16(row3.at(c)));
    }
    // CB names row 1 as the result, and its 20 degrees equal the first row's, so the result is not
    // strictly between 20 and 100. The message then lists each selector's row and temperature.
    form->CB->SetText(u"1");
    const auto before = uitest::SnapshotOf(*form);
    Click(form->BitBtn1);
    QCOMPARE(capture->Messages(),
             QStringList{kOutOfRangeMessage +
                         QStringLiteral(
                             "Первая: строка 1, 20 град; Вторая: строка 3, 100 град; Результат: строка 1, 20 град.")});
    // No strength in row 1 is overwritten, 245.5 included.
    QCOMPARE(uitest::SnapshotOf(*form).prop.cells, before.prop.cells);
    QCOMPARE(form->info->text(), QStringLiteral("Интерполирование"));
}

// Texts typed with the other decimal mark are numbers: a comma where the
// settings give a point and the other way round.
void MainWindowCommandsTest::eitherDecimalMarkIsANumber() {
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    // other is the decimal mark the window does not use, and typed swaps each point in the text
    // for it.
    const QChar other = form->DecimalSeparator() == u'.' ? u',' : u'.';
    const auto typed = [&](const char* pointText) {
        return ui::ToU16(QString::fromLatin1(pointText).replace(u'.', other));
    };
    prop.SetCell(2, 1, u"20");
    prop.SetCell(3, 1, typed("245.0"));
    prop.SetCell(4, 1, u"440");
    prop.SetCell(2, 2, typed("35.0"));
    prop.SetCell(2, 3, u"100");
    prop.SetCell(3, 3, u"235");
    prop.SetCell(4, 3, typed("430.0"));
    Click(form->BitBtn1);
    QVERIFY(capture->shown.empty());
    QCOMPARE(Cell(prop, 3, 2), Num(QStringLiteral("243.12")));  // written with the settings' separator
    QCOMPARE(Cell(prop, 4, 2), Num(QStringLiteral("438.12")));
    // The start-up factors "1.5" and "2.6" are numbers under either separator.
    ShowSigmaTab();
    QVERIFY(capture->shown.empty());
    // 245.0/1.5 = 163.3 again, although the yield was read from a text with the other mark.
    QCOMPARE(Cell(*form->sg_sigma, 3, 1), Num(QStringLiteral("163.3")));
}

// Only Add rebuilds the selectors' lists and resets their texts: Delete keeps
// both, Load sets the texts and keeps the lists.
void MainWindowCommandsTest::onlyAddRebuildsTheSelectors() {
    QVERIFY(ShowWindow());
    Click(form->bb_main_add);
    Click(form->bb_main_add);
    QCOMPARE(form->CB_1->count(), 5);
    // CB is set to 5, the last of five data rows. Delete then leaves each list at five items and
    // keeps the three texts as they were.
    form->CB->SetText(u"5");
    Click(form->bb_main_del);
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) QCOMPARE(selector->count(), 5);
    QCOMPARE((QStringList{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()}), (QStringList{"1", "3", "5"}));

    // After the load the lists still hold five items, while the texts read 1, 3, 2.
    LoadByMenu(PropertyFileWith(QStringLiteral("1.5"), QStringLiteral("2.6"), 5, 7));
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) QCOMPARE(selector->count(), 5);
    QCOMPARE(form->CB_2->itemText(4), QStringLiteral("5"));
    QCOMPARE((QStringList{form->CB_1->Text(), form->CB_2->Text(), form->CB->Text()}), (QStringList{"1", "3", "2"}));
}

// Refused factors clear the stress column: the figures of the factors
// before would stand under the message as results.
void MainWindowCommandsTest::refusedFactorsClearTheOldFigures() {
    QVERIFY(ShowWindow());
    form->sg_prop->SetCell(3, 1, u"240");
    form->sg_prop->SetCell(4, 1, u"450");
    ShowSigmaTab();
    // 240/1.5 = 160 is below 450/2.6 = 173.1.
    QCOMPARE(Cell(*form->sg_sigma, 3, 1), QStringLiteral("160"));
    ShowPropTab();
    form->ed_np->SetText(u"0");
    ShowSigmaTab();
    QCOMPARE(capture->Messages(), QStringList{kFactorsMessage});
    // Rows 1 to 3 lose their stress figures, while the number column keeps its numbering.
    for (int r = 1; r < 4; ++r) QCOMPARE(Cell(*form->sg_sigma, 3, r), QString());
    QCOMPARE(Cell(*form->sg_sigma, 0, 1), QStringLiteral("1"));
}

void MainWindowCommandsTest::aboutAndExit() {
    QVERIFY(ShowWindow());
    form->NAbout->trigger();
    QCOMPARE(capture->Messages(),
             QStringList{QStringLiteral("Интерполирование физико-механических свойств. Версия 1.0. ") + SiteAddress});
    QCOMPARE(form->info->text(), QString());
    form->NExit->trigger();
    QVERIFY(!form->isVisible());
    // The About message is the only thing shown, so Exit hides the window without asking anything.
    QCOMPARE(capture->shown.size(), std::size_t{1});
}

QTEST_MAIN(MainWindowCommandsTest)
#include "MainWindowCommandsTest.moc"
