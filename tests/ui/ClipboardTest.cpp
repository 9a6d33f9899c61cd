// The clipboard in the main window: a range copied from either grid as the
// text Qt puts on the clipboard; spreadsheet text pasted into the property
// table (rows added as Add adds them, one undo step); a paste onto the
// header row or the row numbers refused; Delete clearing a range. With
// INTERP_SCREENSHOT_DIR set, a copied range and a pasted block are also saved
// there as clipboard-copied.png and clipboard-pasted.png.

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "bridge/QtText.h"
#include "core/PropertyTable.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace {

const QString kRefused =
    QStringLiteral("Вставка возможна только в ячейки данных: выберите ячейку в столбцах 1–4 и строках от 1.");

// Picks the item named text of the popup menu about to open.
void ChooseInNextMenu(const QString& text) {
    QTimer::singleShot(0, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* action : menu->actions())
            if (action->text() == text) action->trigger();
        menu->close();
    });
}

void OpenMenu(QWidget* target, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

void Fill(ui::TextGrid& grid) {
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = 1; c < grid.ColCount(); ++c) grid.SetCell(c, r, ui::ToU16(QStringLiteral("%1.%2").arg(c).arg(r)));
}

void SaveScreenshot(QWidget& window, const QString& name) {
    const QString dir = qEnvironmentVariable("INTERP_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QCoreApplication::processEvents();
    QVERIFY(window.grab().save(dir + u'/' + name));
}

void SelectRange(ui::TextGrid& grid, int left, int top, int right, int bottom) {
    uitest::ClickCell(grid, left, top);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, uitest::CellCentre(grid, right, bottom));
}

}  // namespace

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copiesRange_data();
    void copiesRange();
    void pastesSpreadsheetText_data();
    void pastesSpreadsheetText();
    void refusesPasteOutsideData();
    void deleteClearsRange();
    void addedRowsHoldOnlyWhatTheCommandWrote_data();
    void addedRowsHoldOnlyWhatTheCommandWrote();
    void pasteIntoOpenEditor_data();
    void pasteIntoOpenEditor();
    void temperatureTabPasteAndDelete();
    void cutCopiesThenClears_data();
    void cutCopiesThenClears();

private:
    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;                     // window's
    uitest::MessageCapture* capture = nullptr;  // window's
};

void ClipboardTest::init() {
    window = std::make_unique<uitest::WindowFixture>();
    form = &window->Form();
    capture = &window->Capture();
    QVERIFY(window->Show());
    QGuiApplication::clipboard()->clear();
}

void ClipboardTest::cleanup() {
    form = nullptr;
    capture = nullptr;
    window.reset();
}

void ClipboardTest::copiesRange_data() {
    QTest::addColumn<bool>("sigma");
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<bool>("drag");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("expected");  // '#' stands for the regional mark
    // The cells hold "c.r": copied, a number column's numbers carry the regional mark.
    const QString prop = QStringLiteral("2#1\t3#1\t4#1\n2#2\t3#2\t4#2\n2#3\t3#3\t4#3\n");
    const QString sigma = QStringLiteral("1.1\t2#1\t3#1\n1.2\t2#2\t3#2\n1.3\t2#3\t3#3\n");
    QTest::newRow("property table, Shift+click, Ctrl+C") << false << false << false << 2 << prop;
    QTest::newRow("property table, drag, menu") << false << true << true << 2 << prop;
    QTest::newRow("allowable stresses, drag, Ctrl+C") << true << false << true << 1 << sigma;
    QTest::newRow("allowable stresses, Shift+click, menu") << true << true << false << 1 << sigma;
}

void ClipboardTest::copiesRange() {
    QFETCH(bool, sigma);
    QFETCH(bool, byMenu);
    QFETCH(bool, drag);
    QFETCH(int, left);
    QFETCH(QString, expected);
    expected.replace(u'#', QChar(form->DecimalSeparator()));
    if (sigma) form->PageControl1->setCurrentWidget(form->TS_Sigma);
    QApplication::processEvents();
    ui::TextGrid& grid = sigma ? *form->sg_sigma : *form->sg_prop;
    Fill(grid);
    grid.setFocus();
    if (drag) {
        QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, uitest::CellCentre(grid, left, 1));
        QTest::mouseMove(grid.viewport(), uitest::CellCentre(grid, left + 1, 2));
        QTest::mouseMove(grid.viewport(), uitest::CellCentre(grid, left + 2, 3));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, uitest::CellCentre(grid, left + 2, 3));
    } else {
        SelectRange(grid, left, 1, left + 2, 3);
    }
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 9);
    QVERIFY(!grid.IsEditing());
    if (byMenu) {
        ChooseInNextMenu(QStringLiteral("Копировать"));
        OpenMenu(grid.viewport(), uitest::CellCentre(grid, 3, 2));
    } else {
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    if (!sigma && !drag) SaveScreenshot(*form, QStringLiteral("clipboard-copied.png"));
    // The current cell alone when nothing else is selected.
    uitest::ClickCell(grid, 1, 2);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1.2\n"));
}

void ClipboardTest::pastesSpreadsheetText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byMenu");
    // The block as it lands, clipped to the table; '#' stands for the regional mark.
    QTest::addColumn<QList<QStringList>>("cells");
    using Rows = QList<QStringList>;
    QTest::newRow("LibreOffice Calc, LF, decimal comma")
        << QStringLiteral("20\t245,5\t440\n100\t235\t430\n") << 2 << 1 << false
        << Rows{{"20", "245#5", "440"}, {"100", "235", "430"}};
    QTest::newRow("numbers take the regional mark, texts and grades do not")
        << QStringLiteral("1.5\t20.5\t245,5\t1,234.5\n08,5\t-3.\t1.5E3\t150.5 °C\n") << 1 << 1 << false
        << Rows{{"1.5", "20#5", "245#5", "1,234.5"}, {"08,5", "-3#", "1#5E3", "150.5 °C"}};
    QTest::newRow("Excel, CR LF, empty cell") << QStringLiteral("20\t245\t440\r\n100\t\t430\r\n") << 1 << 2 << true
                                              << Rows{{"20", "245", "440"}, {"100", "", "430"}};
    // One cell more than the data columns: the last one is dropped.
    QStringList wide;
    for (int c = 1; c <= core::property_table::kColumns; ++c) wide << QString::number(c);
    QTest::newRow("no final line end, columns dropped, a row added")
        << wide.join(QLatin1Char('\t')) + QStringLiteral("\r\n6\t7") << 1 << 3 << false
        << Rows{wide.mid(0, wide.size() - 1), {"6", "7"}};
    QTest::newRow("taller than the table, quoted line break")
        << QStringLiteral("20\t\"a\nb\"\n50\t1\n100\t2\n200\t3\n300\t4\n") << 3 << 2 << false
        << Rows{{"20", "a b"}, {"50", "1"}, {"100", "2"}, {"200", "3"}, {"300", "4"}};
    // Thirty rows: the window grows as after thirty Adds.
    QString tall;
    Rows tallCells;
    for (int r = 0; r < 30; ++r) {
        tall += QStringLiteral("%1\t%2\r\n").arg(20 * r).arg(r);
        tallCells << QStringList{QString::number(20 * r), QString::number(r)};
    }
    QTest::newRow("thirty rows") << tall << 1 << 1 << false << tallCells;
    // A final line break ends the block, also when an empty line follows it.
    QTest::newRow("LibreOffice Calc, ends in an empty line")
        << QStringLiteral("X\tY\n\n") << 2 << 1 << false << Rows{{"X", "Y"}};
    QTest::newRow("CR alone ends a line")
        << QStringLiteral("a\tb\rc\td\r") << 2 << 2 << false << Rows{{"a", "b"}, {"c", "d"}};
}

void ClipboardTest::pastesSpreadsheetText() {
    QFETCH(QString, text);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, byMenu);
    QFETCH(QList<QStringList>, cells);
    for (QStringList& line : cells)
        for (QString& cell : line) cell.replace(u'#', QChar(form->DecimalSeparator()));
    ui::TextGrid& grid = *form->sg_prop;
    // A short window, so that added rows make it grow.
    form->resize(form->width(), 0);
    QApplication::processEvents();
    Fill(grid);
    uitest::ClickCell(grid, col, row);
    const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
    const int heightBefore = form->height();

    QGuiApplication::clipboard()->setText(text);
    if (byMenu) {
        ChooseInNextMenu(QStringLiteral("Вставить"));
        OpenMenu(grid.viewport(), uitest::CellCentre(grid, col, row));
    } else {
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    }
    QVERIFY(capture->shown.empty());

    uitest::GridSnapshot expected = before.prop;
    const int rows = std::max(before.prop.rowCount, row + static_cast<int>(cells.size()));
    expected.rowCount = rows;
    while (static_cast<int>(expected.cells.size()) < rows) {
        QStringList line(expected.colCount);
        line[0] = QString::number(expected.cells.size());
        expected.cells.push_back(line);
    }
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size(); ++c) expected.SetCell(col + c, row + r, cells[r][c]);
    QCOMPARE(uitest::SnapshotOf(grid), expected);
    // The pasted block shows selected.
    qsizetype width = 0;
    for (const QStringList& line : cells) width = std::max(width, line.size());
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), cells.size() * width);
    if (QTest::currentDataTag() == QByteArrayLiteral("taller than the table, quoted line break"))
        SaveScreenshot(*form, QStringLiteral("clipboard-pasted.png"));
    const uitest::WindowSnapshot pasted = uitest::SnapshotOf(*form);
    const int heightPasted = form->height();

    // One undo step gives back cells, counts and selectors.
    form->NUndo->trigger();
    QCOMPARE(uitest::Differences(before, uitest::SnapshotOf(*form)), QStringList());
    if (rows == before.prop.rowCount) return;
    // Added rows: the selectors and the window as after Add's rows.
    for (int added = before.prop.rowCount; added < rows; ++added) {
        form->bb_main_add->click();
        QApplication::processEvents();
    }
    const uitest::WindowSnapshot added = uitest::SnapshotOf(*form);
    QCOMPARE(pasted.selectorItems, added.selectorItems);
    QCOMPARE(pasted.texts, added.texts);
    QCOMPARE(heightPasted, form->height());
    if (rows > 20) QVERIFY(heightPasted > heightBefore);
}

void ClipboardTest::refusesPasteOutsideData() {
    ui::TextGrid& grid = *form->sg_prop;
    Fill(grid);
    const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
    QVERIFY(form->History().CanUndo());  // the filling
    const int steps = form->History().Count();
    QGuiApplication::clipboard()->setText(QStringLiteral("20\t245\n"));
    // The menu on the header row and on the row numbers.
    QHeaderView* headers[] = {grid.horizontalHeader(), grid.verticalHeader()};
    for (QHeaderView* header : headers) {
        ChooseInNextMenu(QStringLiteral("Вставить"));
        OpenMenu(header->viewport(), QPoint(header->sectionViewportPosition(1) + 5, 5));
    }
    QCOMPARE(capture->Messages(), QStringList({kRefused, kRefused}));
    QCOMPARE(uitest::Differences(before, uitest::SnapshotOf(*form)), QStringList());
    form->History().CanUndo();
    QCOMPARE(form->History().Count(), steps);
}

void ClipboardTest::deleteClearsRange() {
    ui::TextGrid& grid = *form->sg_prop;
    Fill(grid);
    const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
    grid.setFocus();
    SelectRange(grid, 2, 1, 3, 2);
    QTest::keyClick(&grid, Qt::Key_Delete);
    uitest::GridSnapshot expected = before.prop;
    expected.col = 3;
    expected.row = 2;
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 3; ++c) expected.SetCell(c, r, QString());
    QCOMPARE(uitest::SnapshotOf(grid), expected);
    form->NUndo->trigger();
    QCOMPARE(uitest::SnapshotOf(grid).cells, before.prop.cells);

    // In an open cell editor Delete takes a character, not cells.
    uitest::ClickCell(grid, 1, 3);
    grid.setFocus();
    uitest::TypeText(QStringLiteral("abc"));
    QVERIFY(grid.IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!grid.IsEditing());
    QCOMPARE(grid.Cells(1, 3), u"bc");
    QCOMPARE(grid.Cells(2, 3), u"2.3");
}

void ClipboardTest::addedRowsHoldOnlyWhatTheCommandWrote_data() {
    QTest::addColumn<QString>("before");  // what leaves texts out of sight
    QTest::newRow("a longer file loaded before") << "longer file";
    QTest::newRow("the last row deleted") << "deleted row";
}

// Rows a paste adds show the block's cells, the row numbers and nothing else:
// no text of a longer table loaded before or of a deleted row comes back,
// neither after the paste nor after its undo and redo.
void ClipboardTest::addedRowsHoldOnlyWhatTheCommandWrote() {
    QFETCH(QString, before);
    ui::TextGrid& grid = *form->sg_prop;
    QTemporaryDir dir;
    const auto load = [&](int rows) {
        const QString path = dir.filePath(QStringLiteral("%1.ani").arg(rows));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(uitest::FileBytes({.texts = {"1.5", "2.6", "1", "3", "2"},
                                      .rowCount = rows + 1,
                                      .cell = [](int c, int r) { return uitest::NumberedCell(c, r) + "old"; }}));
        file.close();
        window->LoadByMenu(path);
    };
    if (before == QStringLiteral("longer file")) {
        load(6);
        load(3);
    } else {
        Fill(grid);
        grid.SetCell(1, 3, u"deleted");
        uitest::ClickCell(grid, 1, 3);
        form->bb_main_add->click();
        uitest::ClickCell(grid, 1, 4);
        form->bb_main_del->click();
    }
    QCOMPARE(grid.RowCount(), 4);
    uitest::ClickCell(grid, 3, 3);
    grid.setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("p\nq\nr\n"));
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid.RowCount(), 6);
    const auto check = [&] {
        for (int r = 4; r <= 5; ++r)
            for (int c = 0; c < grid.ColCount(); ++c)
                QCOMPARE(ui::ToQString(grid.Cells(c, r)), c == 0   ? QString::number(r)
                                                          : c == 3 ? QStringLiteral("pqr").mid(r - 3, 1)
                                                                   : QString());
    };
    check();
    form->NUndo->trigger();
    QCOMPARE(grid.RowCount(), 4);
    form->NRedo->trigger();
    check();
}

void ClipboardTest::pasteIntoOpenEditor_data() {
    QTest::addColumn<bool>("temperatures");
    QTest::addColumn<bool>("menu");  // Правка → Вставить instead of Ctrl+V
    QTest::newRow("property table, Ctrl+V") << false << false;
    QTest::newRow("temperature tab, Ctrl+V") << true << false;
    // The menu's paste once put the whole block, tabs and all, into the one cell.
    QTest::newRow("property table, menu paste of a block into one cell") << false << true;
    QTest::newRow("temperature tab, menu paste of a block into one cell") << true << true;
}

// Clicking the current cell opens its editor; Ctrl+V or Правка → Вставить
// there with a block of several cells pastes the block at the cell, a single
// text goes into the editor.
void ClipboardTest::pasteIntoOpenEditor() {
    QFETCH(bool, temperatures);
    QFETCH(bool, menu);
    const auto paste = [this, menu] {
        if (menu)
            form->NPaste->trigger();
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    };
    if (temperatures) form->PageControl1->setCurrentWidget(form->TS_Temp);
    QApplication::processEvents();
    ui::TextGrid& grid = temperatures ? *form->TS_Temp->grid : *form->sg_prop;
    grid.setFocus();
    uitest::ClickCell(grid, 1, 1);  // the current cell at start-up: the editor opens
    QTRY_VERIFY(grid.IsEditing());
    QGuiApplication::clipboard()->setText(QStringLiteral("20\t245\n100\t235\n"));
    paste();
    QTRY_VERIFY(!grid.IsEditing());
    QCOMPARE(grid.Cells(1, 1), u"20");
    QCOMPARE(grid.Cells(1, 2), u"100");
    if (!temperatures) QCOMPARE(grid.Cells(2, 2), u"235");
    form->NUndo->trigger();
    QCOMPARE(grid.Cells(1, 1), u"");
    QCOMPARE(grid.Cells(1, 2), u"");

    uitest::ClickCell(grid, 1, 1);
    QTRY_VERIFY(grid.IsEditing());
    uitest::TypeText(QStringLiteral("1"));
    QGuiApplication::clipboard()->setText(QStringLiteral("50"));
    paste();
    QVERIFY(grid.IsEditing());
    QCOMPARE(grid.Cells(1, 1), u"150");
    QCOMPARE(grid.Cells(1, 2), u"");
}

// The temperature tab: Ctrl+V puts a column of temperatures from the current
// row on (rows added), Delete empties the selected ones; each one undo step.
void ClipboardTest::temperatureTabPasteAndDelete() {
    form->PageControl1->setCurrentWidget(form->TS_Temp);
    QApplication::processEvents();
    ui::TextGrid& grid = *form->TS_Temp->grid;
    const uitest::WindowSnapshot start = uitest::SnapshotOf(*form);
    grid.setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("20\tx\n150\n300\n"));
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(uitest::SnapshotOf(*form).temperatures, (QStringList{"20", "150", "300"}));
    const uitest::WindowSnapshot pasted = uitest::SnapshotOf(*form);
    // Selected by keys from the current cell (1, 1).
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(uitest::SnapshotOf(*form).temperatures, (QStringList{"", "", "300"}));
    // Copy as on the other tabs.
    QTest::keyClick(&grid, Qt::Key_Left);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\n300\n"));
    form->NUndo->trigger();
    QCOMPARE(uitest::SnapshotOf(*form).temperatures, pasted.temperatures);
    form->NUndo->trigger();
    QCOMPARE(uitest::Differences(start, uitest::SnapshotOf(*form)), QStringList());
    QVERIFY(capture->shown.empty());
}

void ClipboardTest::cutCopiesThenClears_data() {
    QTest::addColumn<int>("way");  // 0 Ctrl+X, 1 "Правка → Вырезать", 2 the grid's menu
    QTest::newRow("Ctrl+X") << 0;
    QTest::newRow("Правка → Вырезать") << 1;
    QTest::newRow("the grid's menu") << 2;
}

void ClipboardTest::cutCopiesThenClears() {
    QFETCH(int, way);
    ui::TextGrid& grid = *form->sg_prop;
    Fill(grid);
    const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
    QVERIFY(form->History().CanUndo());  // the filling, its step closed
    const int steps = form->History().Count();
    grid.setFocus();
    SelectRange(grid, 1, 2, 2, 3);
    if (way == 0) {
        QTest::keyClick(&grid, Qt::Key_X, Qt::ControlModifier);
    } else if (way == 1) {
        form->NCut->trigger();
    } else {
        ChooseInNextMenu(QStringLiteral("Вырезать"));
        OpenMenu(grid.viewport(), uitest::CellCentre(grid, 2, 3));
    }
    // As Ctrl+C copies: the grade as it is, the temperature with the regional mark.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("1.2\t2#2\n1.3\t2#3\n").replace(u'#', QChar(form->DecimalSeparator())));
    for (int r = 2; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) QCOMPARE(grid.Cells(c, r), u"");
    QCOMPARE(grid.Cells(3, 2), u"3.2");
    // One step takes the cut back.
    QCOMPARE(form->History().Count(), steps + 1);
    QCOMPARE(form->History().UndoName(), QStringLiteral("вырезание"));
    form->NUndo->trigger();
    QCOMPARE(uitest::SnapshotOf(grid).cells, before.prop.cells);
}

QTEST_MAIN(ClipboardTest)
#include "ClipboardTest.moc"
