// The cues while typing: a text in a number column that is no number is
// marked where it was typed, with the reason in its tooltip; an empty stress
// cell of the second tab tells in its tooltip why the row has none; "Добавить
// строку" hands the keys back to the table, on the added row; a click on a
// row number selects nothing; "Сохранить изменения?" names the file.

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <memory>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "WindowTexts.h"
#include "core/AllowableStress.h"
#include "core/PropertyTable.h"
#include "ui/DataChecker.h"
#include "bridge/QtText.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace {

namespace pt = core::property_table;

using uitest::Sep;

// The colour painted just inside the top-right corner of cell (col, row).
QColor CornerColour(ui::TextGrid& grid, int col, int row) {
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.CellRect(col, row);
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(QPoint(cell.right() - 1, cell.top() + 1) * ratio);
}

const QColor kHintColour(200, 30, 30);

}  // namespace

class TypingCuesTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(dir.isValid());
        window = std::make_unique<uitest::WindowFixture>();
        form = &window->Form();
        QVERIFY(window->Show());
    }
    void cleanup() {
        form = nullptr;
        window.reset();
    }

    void notNumberIsHintedWhereTyped_data();
    void notNumberIsHintedWhereTyped();
    void emptyStressTellsWhy();
    void addRowGivesTheKeysToTheAddedRow_data();
    void addRowGivesTheKeysToTheAddedRow();
    void rowNumberClicksSelectNothing_data();
    void rowNumberClicksSelectNothing();
    void saveChangesNamesTheFile();

private:
    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;
    QTemporaryDir dir;
};

void TypingCuesTest::notNumberIsHintedWhereTyped_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    const QString notNumber = QStringLiteral(" не является числом (нужны только цифры, без букв и единиц)");
    // clang-format off
    QTest::newRow("letter for a digit")      << pt::kYieldColumn       << "2l5"     << "Строка 1: предел текучести" + notNumber;
    QTest::newRow("the value's name")        << pt::kYieldColumn       << "Rp0,2"   << "Строка 1: предел текучести" + notNumber;
    QTest::newRow("a strength with its unit") << pt::kTensileColumn    << "245 МПа" << "Строка 1: предел прочности" + notNumber;
    QTest::newRow("a temperature with °C")   << pt::kTemperatureColumn << "20 °C"   << "Строка 1: температура" + notNumber;
    QTest::newRow("beyond the double range") << pt::kYieldColumn       << "1e999"   << "Строка 1: предел текучести вне диапазона чисел";
    // clang-format on
}

// Typed by keyboard, the text gets the red corner and the reason in the
// tooltip; typed over by a number, both go.
void TypingCuesTest::notNumberIsHintedWhereTyped() {
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    ui::TextGrid& grid = *form->sg_prop;
    for (const auto& [c, text] : {std::pair(2, "20"), std::pair(3, "245"), std::pair(4, "410")})
        uitest::TypeIntoCell(grid, c, 1, QString::fromLatin1(text));
    uitest::TypeIntoCell(grid, col, 1, typed);
    QCOMPARE(ui::ToQString(grid.Cells(col, 1)), typed);
    uitest::ClickCell(grid, 1, 2);  // the focus mark away from the cell looked at
    QTRY_COMPARE(grid.MarkOf(col, 1).note, reason);
    QCOMPARE(uitest::ToolTipOver(grid, col, 1), reason);
    QCOMPARE(CornerColour(grid, col, 1), kHintColour);
    // The other cells of the row carry nothing.
    for (int c = pt::kTemperatureColumn; c <= pt::kTensileColumn; ++c)
        if (c != col) QVERIFY2(grid.MarkOf(c, 1).note.isEmpty(), qPrintable(grid.MarkOf(c, 1).note));

    uitest::TypeIntoCell(grid, col, 1, Sep("245.5"));
    uitest::ClickCell(grid, 1, 2);
    QTRY_VERIFY(grid.MarkOf(col, 1).note.isEmpty());
    QCOMPARE(uitest::ToolTipOver(grid, col, 1), QString());
    QVERIFY(CornerColour(grid, col, 1) != kHintColour);
}

// Each row without a stress names the reason in its stress cell's tooltip:
// the strength that is no number, an empty one, or the refused factors.
void TypingCuesTest::emptyStressTellsWhy() {
    ui::TextGrid& prop = *form->sg_prop;
    prop.SetRowCount(6);
    prop.EditCells([](core::CellStore& cells) {
        pt::Renumber(cells);
        const char16_t* rows[5][3] = {{u"20", u"245", u"410"},
                                      {u"100", u"2l5", u"400"},
                                      {u"200", u"206", u""},
                                      {u"", u"", u""},
                                      {u"300", u"", u"x"}};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) cells.SetCell(c + 2, r + 1, rows[r][c]);
    });
    form->PageControl1->setCurrentWidget(form->TS_Sigma);
    ui::TextGrid& sigma = *form->sg_sigma;
    QCOMPARE(sigma.RowCount(), 6);
    QVERIFY(!sigma.Cells(core::kSigmaStressColumn, 1).empty());
    const QString expected[] = {QString(), QStringLiteral("Предел текучести, МПа: «2l5» не является числом"),
                                QStringLiteral("Предел прочности, МПа: пустая ячейка"),
                                QStringLiteral("Предел текучести, МПа: пустая ячейка"),
                                QStringLiteral("Предел текучести, МПа: пустая ячейка")};
    for (int r = 1; r <= 5; ++r) {
        QCOMPARE(uitest::ToolTipOver(sigma, core::kSigmaStressColumn, r), expected[r - 1]);
        // A tooltip, no mark: an empty cell is cue enough.
        QVERIFY(CornerColour(sigma, core::kSigmaStressColumn, r) != kHintColour);
    }
    // The other columns tell nothing.
    QCOMPARE(uitest::ToolTipOver(sigma, 2, 2), QString());

    // Refused factors leave every row without a stress, and say so.
    form->PageControl1->setCurrentWidget(form->TS_Prop);
    uitest::ReplaceText(form->ed_np, QStringLiteral("0"));
    form->PageControl1->setCurrentWidget(form->TS_Sigma);
    QCOMPARE(window->Capture().Messages(), QStringList{uitest::texts::kFactorsMessage});
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(uitest::ToolTipOver(sigma, core::kSigmaStressColumn, r), uitest::texts::kFactorsMessage);

    // Accepted again, the rows with figures show no tooltip.
    form->PageControl1->setCurrentWidget(form->TS_Prop);
    uitest::ReplaceText(form->ed_np, Sep("1.5"));
    form->PageControl1->setCurrentWidget(form->TS_Sigma);
    QCOMPARE(uitest::ToolTipOver(sigma, core::kSigmaStressColumn, 1), QString());
    QCOMPARE(uitest::ToolTipOver(sigma, core::kSigmaStressColumn, 3), expected[2]);
}

void TypingCuesTest::addRowGivesTheKeysToTheAddedRow_data() {
    QTest::addColumn<bool>("temperatures");  // the third tab's button, else the first tab's
    QTest::newRow("property table") << false;
    QTest::newRow("design temperatures") << true;
}

// Clicked by mouse, the button takes the focus; the added row gets it back,
// so the next keys go into the added row's cell.
void TypingCuesTest::addRowGivesTheKeysToTheAddedRow() {
    QFETCH(bool, temperatures);
    ui::TextGrid& grid = temperatures ? *form->TS_Temp->grid : *form->sg_prop;
    QPushButton* add = temperatures ? form->TS_Temp->addButton : form->bb_main_add;
    const int col = temperatures ? ui::TemperaturePage::kTemperatureColumn : pt::kTemperatureColumn;
    form->PageControl1->setCurrentWidget(temperatures ? static_cast<QWidget*>(form->TS_Temp) : form->TS_Prop);
    uitest::TypeIntoCell(grid, col, 1, QStringLiteral("20"));
    const int rows = grid.RowCount();
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(grid.RowCount(), rows + 1);
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(grid.Col(), col);
    QCOMPARE(QApplication::focusWidget(), &grid);
    uitest::TypeText(QStringLiteral("150"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!grid.IsEditing());
    QCOMPARE(ui::ToQString(grid.Cells(col, 2)), QStringLiteral("150"));
    QCOMPARE(ui::ToQString(grid.Cells(col, 1)), QStringLiteral("20"));
    // One undo takes the typing back, the next one the row.
    form->NUndoClick();
    QCOMPARE(ui::ToQString(grid.Cells(col, 2)), QStringLiteral("20"));
    form->NUndoClick();
    QCOMPARE(grid.RowCount(), rows);
}

void TypingCuesTest::rowNumberClicksSelectNothing_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("click") << "click";
    QTest::newRow("shift-click") << "shift";
    QTest::newRow("ctrl-click") << "ctrl";
    QTest::newRow("drag over three numbers") << "drag";
    QTest::newRow("double click") << "double";
}

// The current cell stays and nothing but it shows selected, also where a
// block was selected before; "Удалить строку" deletes that row, the one the
// caption names.
void TypingCuesTest::rowNumberClicksSelectNothing() {
    QFETCH(QString, gesture);
    ui::TextGrid& grid = *form->sg_prop;
    grid.SetRowCount(7);
    grid.EditCells([](core::CellStore& cells) {
        pt::Renumber(cells);
        for (int r = 1; r < 7; ++r) cells.SetCell(pt::kGradeColumn, r, ui::ToU16(QStringLiteral("g%1").arg(r)));
    });
    // A block of three rows selected from the current cell on, as a paste leaves it.
    uitest::ClickCell(grid, pt::kYieldColumn, 2);
    grid.selectionModel()->select(
        QItemSelection(grid.Model()->IndexOf(pt::kYieldColumn, 2), grid.Model()->IndexOf(pt::kTensileColumn, 4)),
        QItemSelectionModel::ClearAndSelect);
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 6);
    QWidget* numbers = grid.verticalHeader()->viewport();
    const auto at = [&](int row) {
        return QPoint(5, grid.verticalHeader()->sectionViewportPosition(row - grid.FixedRows()) + 5);
    };
    if (gesture == QStringLiteral("click")) {
        QTest::mouseClick(numbers, Qt::LeftButton, Qt::NoModifier, at(4));
    } else if (gesture == QStringLiteral("shift")) {
        QTest::mouseClick(numbers, Qt::LeftButton, Qt::NoModifier, at(3));
        QTest::mouseClick(numbers, Qt::LeftButton, Qt::ShiftModifier, at(5));
    } else if (gesture == QStringLiteral("ctrl")) {
        QTest::mouseClick(numbers, Qt::LeftButton, Qt::ControlModifier, at(4));
        QTest::mouseClick(numbers, Qt::LeftButton, Qt::ControlModifier, at(6));
    } else if (gesture == QStringLiteral("drag")) {
        QTest::mousePress(numbers, Qt::LeftButton, Qt::NoModifier, at(3));
        QTest::mouseMove(numbers, at(4));
        QTest::mouseMove(numbers, at(5));
        QTest::mouseRelease(numbers, Qt::LeftButton, Qt::NoModifier, at(5));
    } else {
        QTest::mouseDClick(numbers, Qt::LeftButton, Qt::NoModifier, at(4));
    }
    QCoreApplication::processEvents();
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(grid.Col(), pt::kYieldColumn);
    const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
    QVERIFY2(selected.size() <= 1, qPrintable(QString::number(selected.size())));
    if (!selected.isEmpty()) QCOMPARE(selected.front(), grid.Model()->IndexOf(pt::kYieldColumn, 2));
    QVERIFY(!grid.IsEditing());
    QCOMPARE(form->bb_main_del->text(), QStringLiteral("Удалить строку с номером №2"));
    form->bb_main_del->click();
    QCOMPARE(grid.RowCount(), 6);
    QCOMPARE(ui::ToQString(grid.Cells(pt::kGradeColumn, 2)), QStringLiteral("g3"));
    QCOMPARE(ui::ToQString(grid.Cells(pt::kGradeColumn, 1)), QStringLiteral("g1"));
}

// Without a file the question says the data are in none; with one, it names it.
void TypingCuesTest::saveChangesNamesTheFile() {
    uitest::MessageCapture& capture = window->Capture();
    uitest::TypeIntoCell(*form->sg_prop, pt::kGradeColumn, 1, QStringLiteral("Ст3"));
    capture.choices = {ui::Answer::Cancel};
    QVERIFY(!form->close());
    QCOMPARE(capture.Choices(),
             QStringList{QStringLiteral("Сохранить изменения? Данные ещё не сохранены ни в одном файле.")});

    const QString path = dir.filePath(QStringLiteral("steel.ani"));
    window->SaveAsByMenu(path);
    QVERIFY(!form->Modified());
    uitest::TypeIntoCell(*form->sg_prop, pt::kGradeColumn, 1, QStringLiteral("09Г2С"));
    capture.shown.clear();
    capture.choices = {ui::Answer::Cancel};
    QVERIFY(!form->close());
    QCOMPARE(capture.Choices(), QStringList{QStringLiteral("Сохранить изменения в файле steel.ani?")});
    // Loading over the edits asks the same.
    capture.shown.clear();
    capture.choices = {ui::Answer::Cancel};
    window->LoadByMenu(path);
    QCOMPARE(capture.Choices(), QStringList{QStringLiteral("Сохранить изменения в файле steel.ani?")});
    QCOMPARE(ui::ToQString(form->sg_prop->Cells(pt::kGradeColumn, 1)), QStringLiteral("09Г2С"));
}

QTEST_MAIN(TypingCuesTest)
#include "TypingCuesTest.moc"
