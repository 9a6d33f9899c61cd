// The text grid on its own: current-cell notifications for every gesture and
// count change, header mapping, bulk updates, large tables and the default
// drawing of cell texts.

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "UiTestSupport.h"
#include "bridge/QtText.h"
#include "ui/TextGrid.h"

using ui::TextGrid;

namespace {

// A grid position as (col, row) in the grid's own numbering, where column 0 and row 0 are the
// fixed cells shown as headers; operator== lets QCOMPARE match single cells and whole vectors of
// notifications.
struct Cell {
    int col;
    int row;
    bool operator==(const Cell& other) const { return col == other.col && row == other.row; }
};

// QTest finds this overload by argument-dependent lookup in the same namespace, so a failing
// QCOMPARE on a Cell prints it as "(col, row)".
char* toString(const Cell& cell) { return QTest::toString(QStringLiteral("(%1, %2)").arg(cell.col).arg(cell.row)); }

}  // namespace

// Registering Cell and the vector of cells as metatypes lets them be data-table columns that
// QFETCH reads back.
Q_DECLARE_METATYPE(Cell)
Q_DECLARE_METATYPE(std::vector<Cell>)

class TextGridTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAtFirstDataCellWithoutNotification();
    void headersShowFixedRowAndColumn();
    void cellRectanglesExcludeGridLines();
    void clickOnAnotherCellNotifiesOnce();
    void clickOnCurrentCellOpensEditorOnly();
    void clickOnHeadersSelectsNothing();
    void keyboardMoves_data();
    void keyboardMoves();
    void wheelMovesCurrentRowWhileFocused();
    void wheelWithoutFocusOnlyScrolls();
    void settingRowNotifiesOnlyForAnotherRow();
    void shrinkingCountsMovesCurrentCellInside_data();
    void shrinkingCountsMovesCurrentCellInside();
    void countOfOneDropsFixedRowWithoutNotification();
    void countChangesKeepStoredTexts();
    void editingWritesTheStore();
    void typedTextIsInTheCellWhileEditing();
    void escapeBringsBackTheTextBefore();
    void typingRightAfterClickOnCurrentCell();
    void lineBreaksBecomeBlanksInTheEditor_data();
    void lineBreaksBecomeBlanksInTheEditor();
    void programWriteShowsInTheOpenEditor();
    void longTextsStayWhole();
    void longTextPaintsWhatItShows_data();
    void longTextPaintsWhatItShows();
    void bulkUpdateReportsOnce();
    void bulkUpdateReportsAlsoWhenWorkFails();
    void millionRowsStayFast();
    void defaultTextAtTwoTwo_data();
    void defaultTextAtTwoTwo();

private:
    // Appends each OnSelectCell notification in arrival order, so a test can check both how many
    // notifications a gesture sent and which cell each one named.
    void Record(int col, int row) { notified.push_back({col, row}); }

    std::unique_ptr<TextGrid> grid;
    // Reports any breach of the model rules by grid->Model() as a failure of the running test;
    // cleanup resets it before the grid so it never outlives the model it watches.
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Cleared in init and again inside tests after their setup clicks, so that only the gesture
    // under test is counted.
    std::vector<Cell> notified;
};

// Each test gets a fresh grid of 5 columns and 4 rows whose row 0 and column 0 are fixed, which is
// why its model has 4 columns and 3 rows; the wait for an active window and setFocus matter
// because key and wheel handling depend on focus.
void TextGridTest::init() {
    notified.clear();
    grid = std::make_unique<TextGrid>(5, 4);
    tester = std::make_unique<QAbstractItemModelTester>(grid->Model(),
                                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid->SetColWidth(0, 25);
    // The handler is attached before any SetCell or show, so a notification caused by the setup
    // itself would be recorded; startsAtFirstDataCellWithoutNotification checks that none is.
    grid->OnSelectCell = [this](int col, int row) { Record(col, row); };
    // Adding c to the code of '0' gives its digit: c = 2 writes "head2" into cell (2, 0), which
    // the model shows as horizontal header section 1.
    for (int c = 1; c < 5; ++c) grid->SetCell(c, 0, u"head" + std::u16string(1, static_cast<char16_t>(u'0' + c)));
    for (int r = 1; r < 4; ++r) grid->SetCell(0, r, std::u16string(1, static_cast<char16_t>(u'0' + r)));
    grid->resize(680, 200);
    grid->show();
    QVERIFY(QTest::qWaitForWindowActive(grid.get()));
    grid->setFocus();
}

void TextGridTest::cleanup() {
    tester.reset();
    grid.reset();
}

void TextGridTest::startsAtFirstDataCellWithoutNotification() {
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->Row(), 1);
    // The model leaves out the fixed row and column, so grid cell (col, row) is model index (row -
    // 1, col - 1): the current cell (1, 1) is index (0, 0).
    QCOMPARE(grid->currentIndex(), grid->Model()->index(0, 0));
    QVERIFY(notified.empty());
}

// Header section n shows the fixed cell of grid column or row n + 1: horizontal section 3 is cell
// (4, 0), "head4", and vertical section 2 is cell (0, 3), "3"; the data cell (2, 3) appears at
// model index (2, 1).
void TextGridTest::headersShowFixedRowAndColumn() {
    QCOMPARE(grid->Model()->rowCount(), 3);
    QCOMPARE(grid->Model()->columnCount(), 4);
    QCOMPARE(grid->Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("head1"));
    QCOMPARE(grid->Model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("head4"));
    QCOMPARE(grid->Model()->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("3"));
    grid->SetCell(2, 3, u"x");
    QCOMPARE(grid->Model()->index(2, 1).data().toString(), QStringLiteral("x"));
    QVERIFY(grid->horizontalHeader()->isVisible());
    QVERIFY(grid->verticalHeader()->isVisible());
}

// CellRect leaves out the 1-pixel grid line: data cells are 150 by 20, so neighbours start 151
// apart across and 21 apart down, and column 0, set to 25, makes a vertical header of 25 + 1 = 26.
void TextGridTest::cellRectanglesExcludeGridLines() {
    QCOMPARE(grid->CellRect(1, 1).size(), QSize(150, 20));
    QCOMPARE(grid->CellRect(0, 1).size(), QSize(25, 20));
    QCOMPARE(grid->CellRect(2, 0).size(), QSize(150, 20));
    QCOMPARE(grid->CellRect(2, 1).left() - grid->CellRect(1, 1).left(), 151);
    QCOMPARE(grid->CellRect(1, 2).top() - grid->CellRect(1, 1).top(), 21);
    QCOMPARE(grid->ColWidths(0), 25);
    QCOMPARE(grid->ColWidths(3), 150);
    QCOMPARE(grid->verticalHeader()->width(), 26);
}

// A click on a cell that is not current moves the current cell, sends exactly one notification and
// opens no editor.
void TextGridTest::clickOnAnotherCellNotifiesOnce() {
    uitest::ClickCell(*grid, 3, 2);
    QCOMPARE(notified.size(), std::size_t{1});
    QCOMPARE(notified.front(), (Cell{3, 2}));
    QCOMPARE(grid->Col(), 3);
    QCOMPARE(grid->Row(), 2);
    QVERIFY(!grid->IsEditing());
}

// A click on the current cell opens the editor instead, possibly only after the event loop runs,
// hence QTRY_VERIFY; nothing is notified because the current cell stays the same.
void TextGridTest::clickOnCurrentCellOpensEditorOnly() {
    uitest::ClickCell(*grid, 1, 1);
    QTRY_VERIFY(grid->IsEditing());
    QVERIFY(notified.empty());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    QVERIFY(editor->alignment() & Qt::AlignLeft);
}

// Section 2 of each header is grid column 3 and grid row 3; clicks there neither notify nor move
// the current cell, and the selection still holds only the current cell.
void TextGridTest::clickOnHeadersSelectsNothing() {
    QHeaderView* top = grid->horizontalHeader();
    QHeaderView* left = grid->verticalHeader();
    QTest::mouseClick(top->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(top->sectionViewportPosition(2) + 10, 10));
    QTest::mouseClick(left->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, left->sectionViewportPosition(2) + 10));
    QVERIFY(notified.empty());
    QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->Row(), 1);
}

// Each case is a key, its modifiers, the starting cell and the expected current cell; End stays in
// the row (from (1, 2) to (4, 2)), Ctrl+End goes to the last data cell (4, 3), and PageDown from
// (2, 1) stops at row 3, the last data row.
void TextGridTest::keyboardMoves_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Cell>("start");
    QTest::addColumn<Cell>("expected");
    const int none = Qt::NoModifier;
    QTest::newRow("right") << int(Qt::Key_Right) << none << Cell{1, 1} << Cell{2, 1};
    QTest::newRow("down") << int(Qt::Key_Down) << none << Cell{1, 1} << Cell{1, 2};
    QTest::newRow("left") << int(Qt::Key_Left) << none << Cell{3, 2} << Cell{2, 2};
    QTest::newRow("up") << int(Qt::Key_Up) << none << Cell{3, 2} << Cell{3, 1};
    QTest::newRow("end") << int(Qt::Key_End) << none << Cell{1, 2} << Cell{4, 2};
    QTest::newRow("home") << int(Qt::Key_Home) << none << Cell{4, 2} << Cell{1, 2};
    QTest::newRow("ctrl end") << int(Qt::Key_End) << int(Qt::ControlModifier) << Cell{1, 1} << Cell{4, 3};
    QTest::newRow("ctrl home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << Cell{4, 3} << Cell{1, 1};
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << Cell{2, 1} << Cell{2, 3};
    QTest::newRow("page up") << int(Qt::Key_PageUp) << none << Cell{2, 3} << Cell{2, 1};
    QTest::newRow("shift down extends") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << Cell{2, 1} << Cell{2, 2};
}

void TextGridTest::keyboardMoves() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Cell, start);
    QFETCH(Cell, expected);
    // (1, 1) is already current, and a click on it would open the editor rather than select it, so
    // that start is used without a click.
    if (!(start == Cell{1, 1})) uitest::ClickCell(*grid, start.col, start.row);
    notified.clear();
    QTest::keyClick(grid.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(notified.size(), std::size_t{1});
    QCOMPARE(notified.front(), expected);
    QCOMPARE((Cell{grid->Col(), grid->Row()}), expected);
    // Shift+Down from (2, 1) keeps the anchor selected and adds (2, 2), giving two selected
    // indexes.
    if (Qt::KeyboardModifiers(modifiers).testFlag(Qt::ShiftModifier))
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 2);
}

// With focus, each wheel event moves the current row by exactly one whatever its delta (-240 still
// moves one row), keeps the current column 1 rather than taking the column under the pointer, and
// sends nothing at the last row.
void TextGridTest::wheelMovesCurrentRowWhileFocused() {
    QVERIFY(grid->hasFocus());
    const QPoint at = uitest::CellCentre(*grid, 2, 2);
    uitest::TurnWheel(*grid, at, -120);  // towards the user: down
    QCOMPARE(notified.size(), std::size_t{1});
    QCOMPARE(notified.back(), (Cell{1, 2}));
    uitest::TurnWheel(*grid, at, -240);  // two notches, one row left
    QCOMPARE(notified.size(), std::size_t{2});
    QCOMPARE(notified.back(), (Cell{1, 3}));
    uitest::TurnWheel(*grid, at, -120);  // already on the last row
    QCOMPARE(notified.size(), std::size_t{2});
    uitest::TurnWheel(*grid, at, 120);
    QCOMPARE(notified.back(), (Cell{1, 2}));
    QCOMPARE(grid->Row(), 2);
}

void TextGridTest::wheelWithoutFocusOnlyScrolls() {
    // A hundred rows make the view taller than the viewport, so a wheel turn has something to
    // scroll.
    grid->SetRowCount(100);
    QTRY_VERIFY(grid->verticalScrollBar()->maximum() > 0);  // the view lays out after the event loop runs
    grid->clearFocus();
    QVERIFY(!grid->hasFocus());
    uitest::TurnWheel(*grid, uitest::CellCentre(*grid, 1, 2), -120);
    QVERIFY(notified.empty());
    QCOMPARE(grid->Row(), 1);
    QVERIFY(grid->verticalScrollBar()->value() > 0);
}

// SetRow to the current row is silent; SetRow(3) keeps column 1, notifies (1, 3) and sets the
// view's current index to model (2, 0).
void TextGridTest::settingRowNotifiesOnlyForAnotherRow() {
    grid->SetRow(1);
    QVERIFY(notified.empty());
    grid->SetRow(3);
    QCOMPARE(notified.size(), std::size_t{1});
    QCOMPARE(notified.front(), (Cell{1, 3}));
    QCOMPARE(grid->currentIndex(), grid->Model()->index(2, 0));
}

// Each case lists the notifications in order; in "row and column", SetColCount(3) leaves 2 as the
// last data column, moving (4, 3) to (2, 3), then SetRowCount(2) leaves only row 1, moving it to
// (2, 1).
void TextGridTest::shrinkingCountsMovesCurrentCellInside_data() {
    QTest::addColumn<Cell>("start");
    QTest::addColumn<int>("colCount");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<std::vector<Cell>>("expected");  // the notifications, in order
    QTest::addColumn<Cell>("current");
    QTest::newRow("last row dropped") << Cell{2, 3} << 5 << 3 << std::vector<Cell>{{2, 2}} << Cell{2, 2};
    QTest::newRow("current row stays") << Cell{2, 2} << 5 << 3 << std::vector<Cell>{} << Cell{2, 2};
    QTest::newRow("last column dropped") << Cell{4, 2} << 3 << 4 << std::vector<Cell>{{2, 2}} << Cell{2, 2};
    // Columns first, then rows: each count change moves the current cell once.
    QTest::newRow("row and column") << Cell{4, 3} << 3 << 2 << std::vector<Cell>{{2, 3}, {2, 1}} << Cell{2, 1};
    QTest::newRow("growing") << Cell{4, 3} << 7 << 10 << std::vector<Cell>{} << Cell{4, 3};
}

void TextGridTest::shrinkingCountsMovesCurrentCellInside() {
    QFETCH(Cell, start);
    QFETCH(int, colCount);
    QFETCH(int, rowCount);
    QFETCH(std::vector<Cell>, expected);
    QFETCH(Cell, current);
    uitest::ClickCell(*grid, start.col, start.row);
    notified.clear();
    // Columns are set before rows on purpose: the expected notification lists depend on this
    // order.
    grid->SetColCount(colCount);
    grid->SetRowCount(rowCount);
    QCOMPARE(notified, expected);
    QCOMPARE((Cell{grid->Col(), grid->Row()}), current);
    // With one fixed row and one fixed column, the model counts are the grid counts less one, e.g.
    // 3 rows and 5 columns give 2 model rows and 4 model columns.
    QCOMPARE(grid->Model()->rowCount(), rowCount - 1);
    QCOMPARE(grid->Model()->columnCount(), colCount - 1);
    QCOMPARE(grid->currentIndex(), grid->Model()->index(current.row - 1, current.col - 1));
}

// With a count of 1, the single row cannot stay fixed, so row 0 becomes a data row: the current
// cell drops to row 0, the horizontal header hides, and no notification is sent; the same then
// happens for columns.
void TextGridTest::countOfOneDropsFixedRowWithoutNotification() {
    uitest::ClickCell(*grid, 3, 2);
    notified.clear();
    grid->SetRowCount(1);
    QVERIFY(notified.empty());
    QCOMPARE(grid->FixedRows(), 0);
    QCOMPARE(grid->RowCount(), 1);
    QCOMPARE((Cell{grid->Col(), grid->Row()}), (Cell{1, 0}));
    QVERIFY(grid->horizontalHeader()->isHidden());
    // Row 0 is now a data row: its text shows in the model.
    QCOMPARE(grid->Model()->index(0, 1).data().toString(), QStringLiteral("head2"));

    grid->SetColCount(1);
    QVERIFY(notified.empty());
    QCOMPARE(grid->FixedCols(), 0);
    QCOMPARE((Cell{grid->Col(), grid->Row()}), (Cell{0, 0}));
    QVERIFY(grid->verticalHeader()->isHidden());

    // After the fixed row is gone, raising the count to 4 keeps all four rows as data rows, so the
    // model also has 4 rows.
    grid->SetRowCount(4);  // the fixed row does not come back
    QCOMPARE(grid->FixedRows(), 0);
    QCOMPARE(grid->Model()->rowCount(), 4);
    QVERIFY(notified.empty());
}

// A lowered count keeps the texts it hides (they read as stored), but a
// raised count shows its new rows and columns empty: hidden texts never come
// back into view. Undo gives them back where they were.
void TextGridTest::countChangesKeepStoredTexts() {
    ui::EditHistory history;
    grid->SetHistory(&history);
    grid->SetCell(2, 3, u"kept");
    grid->SetCell(4, 1, u"wide");
    grid->SetRowCount(2);
    grid->SetColCount(3);
    QCOMPARE(grid->Cells(2, 3), std::u16string(u"kept"));
    QCOMPARE(grid->Cells(4, 1), std::u16string(u"wide"));
    {
        // The Step groups the two count changes into one history entry, so the single Undo below
        // reverts both.
        const ui::EditHistory::Step step(history);
        grid->SetRowCount(4);
        grid->SetColCount(5);
    }
    // Model (2, 1) is grid cell (2, 3) and model (0, 3) is grid cell (4, 1), the two cells whose
    // stored texts were hidden by the lowered counts.
    QCOMPARE(grid->Model()->index(2, 1).data().toString(), QString());
    QCOMPARE(grid->Model()->index(0, 3).data().toString(), QString());
    history.Undo();
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->Cells(2, 3), std::u16string(u"kept"));
    QCOMPARE(grid->Cells(4, 1), std::u16string(u"wide"));
    history.Redo();
    QCOMPARE(grid->Cells(2, 3), std::u16string());
    // The history is local to this test while the grid lives until cleanup, so it is detached
    // before the history goes out of scope.
    grid->SetHistory(nullptr);
}

void TextGridTest::editingWritesTheStore() {
    uitest::TypeIntoCell(*grid, 2, 2, QStringLiteral("Ст3"));
    QCOMPARE(grid->Cells(2, 2), std::u16string(u"Ст3"));
    // Typing replaces what the cell held.
    uitest::TypeIntoCell(*grid, 2, 2, QStringLiteral("20"));
    QCOMPARE(grid->Cells(2, 2), std::u16string(u"20"));
}

// While the BulkUpdate object lives, writes raise no dataChanged; when it goes out of scope, one
// signal covers the whole model from (0, 0) to (rows - 2, 3), because 200'001 grid rows minus the
// fixed row leave 200'000 model rows, and 5 columns leave model column 3.
void TextGridTest::bulkUpdateReportsOnce() {
    QSignalSpy changed(grid->Model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(grid->Model(), &QAbstractItemModel::rowsInserted);
    constexpr int rows = 200'001;
    {
        TextGrid::BulkUpdate bulk(*grid);
        grid->SetRowCount(rows);
        for (int c = 0; c < 5; ++c)
            for (int r = 1; r < rows; ++r) grid->SetCell(c, r, u"1.5");
        QCOMPARE(changed.count(), 0);
    }
    QCOMPARE(changed.count(), 1);
    QCOMPARE(inserted.count(), 1);
    const QList<QVariant> args = changed.takeFirst();
    QCOMPARE(args.at(0).toModelIndex(), grid->Model()->index(0, 0));
    QCOMPARE(args.at(1).toModelIndex(), grid->Model()->index(rows - 2, 3));
    QCOMPARE(grid->Model()->index(rows - 2, 3).data().toString(), QStringLiteral("1.5"));
}

// The exception thrown inside EditCells still reaches the caller, but the change is reported once
// and the write made before the throw stays: grid (1, 1) shows at model (0, 0).
void TextGridTest::bulkUpdateReportsAlsoWhenWorkFails() {
    QSignalSpy changed(grid->Model(), &QAbstractItemModel::dataChanged);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, grid->EditCells([](core::CellStore& cells) {
        cells.SetCell(1, 1, u"written");
        throw std::runtime_error("stop");
    }));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(grid->Model()->index(0, 0).data().toString(), QStringLiteral("written"));
    // A later single write is reported at once again.
    grid->SetCell(1, 2, u"next");
    QCOMPARE(changed.count(), 2);
}

void TextGridTest::millionRowsStayFast() {
    tester.reset();  // the tester's full checks would dominate the timing
    QElapsedTimer timer;
    timer.start();
    // 1'000'001 grid rows make 1'000'000 model rows; cell (3, 1'000'000) is model (999'999, 2),
    // and SetRow(1'000'000) keeps column 1 in its notification.
    grid->SetRowCount(1'000'001);
    grid->SetCell(3, 1'000'000, u"last");
    grid->SetRow(1'000'000);
    QCOMPARE(grid->Model()->rowCount(), 1'000'000);
    QCOMPARE(notified.back(), (Cell{1, 1'000'000}));
    grid->repaint();
    QCOMPARE(grid->Model()->index(999'999, 2).data().toString(), QStringLiteral("last"));
    // Shrinking to 4 rows moves the current row onto the last data row, 3.
    grid->SetRowCount(4);
    QCOMPARE(grid->Row(), 3);
    // Generous enough for sanitizer builds; a cost per row per change would take minutes.
    QVERIFY2(timer.elapsed() < 15000, qPrintable(QStringLiteral("took %1 ms").arg(timer.elapsed())));
}

void TextGridTest::defaultTextAtTwoTwo_data() {
    QTest::addColumn<bool>("selected");
    QTest::newRow("plain cell") << false;
    QTest::newRow("selected cell") << true;
}

// Without a draw-cell handler the grid's own text starts at (Left + 2, Top + 2).
void TextGridTest::defaultTextAtTwoTwo() {
    QFETCH(bool, selected);
    grid->SetCell(1, 2, u"Wq7");
    if (selected) {
        uitest::ClickCell(*grid, 1, 2);
        QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);  // (1,2)..(2,2), current (2,2)
    } else {
        uitest::ClickCell(*grid, 3, 3);
    }
    QCOMPARE(grid->selectionModel()->isSelected(grid->Model()->index(1, 0)), selected);
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->CellRect(1, 2);
    const QPalette& palette = grid->palette();
    const QColor background = palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    const QColor pen = palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    // A pixel near the bottom-left corner, clear of the text, must be the selected or the plain
    // background.
    QCOMPARE(image.pixelColor(cell.left() + 1, cell.bottom() - 1), background);
    const QRect ink = uitest::InkBox(image, cell, background);
    // The reference drawing puts the same text at (2, 2) in an image of the cell's size, then
    // shifts its ink box to the cell's position so it compares with the ink found in the grab.
    const QRect expected =
        uitest::ReferenceInk(grid->font(), QStringLiteral("Wq7"), QPoint(2, 2), cell.size(), background, pen)
            .translated(cell.topLeft());
    QCOMPARE(ink, expected);
}

// The cell holds the text as it is typed: a command that runs while the
// editor is open (a menu command does not take the focus) sees it.
void TextGridTest::typedTextIsInTheCellWhileEditing() {
    // The click notifies and moves the current cell, and the typing itself opens the editor; the
    // cell holds "35" before any Return.
    uitest::ClickCell(*grid, 2, 2);
    grid->setFocus();
    uitest::TypeText(QStringLiteral("35"));
    QVERIFY(grid->IsEditing());
    QCOMPARE(grid->Cells(2, 2), std::u16string(u"35"));
    // Typing in the middle keeps the cursor where it is.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    // With the cursor between "3" and "5", typing "0" gives "305" and leaves the cursor after the
    // inserted character, at 2.
    editor->setCursorPosition(1);
    uitest::TypeText(QStringLiteral("0"));
    QCOMPARE(grid->Cells(2, 2), std::u16string(u"305"));
    QCOMPARE(editor->cursorPosition(), 2);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid->IsEditing());
    QCOMPARE(grid->Cells(2, 2), std::u16string(u"305"));
}

void TextGridTest::escapeBringsBackTheTextBefore() {
    // TypeIntoCell commits "245"; typing "9" then starts a new edit that replaces it while
    // editing, and Escape gives back the text the cell had when that edit began.
    uitest::TypeIntoCell(*grid, 3, 1, QStringLiteral("245"));
    uitest::TypeText(QStringLiteral("9"));  // a new edit replaces the text
    QCOMPARE(grid->Cells(3, 1), std::u16string(u"9"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!grid->IsEditing());
    QCOMPARE(grid->Cells(3, 1), std::u16string(u"245"));
}

// Keys typed at once after a click on the current cell (no time for the
// double-click interval) all reach the cell, none is lost to a delayed editor.
void TextGridTest::typingRightAfterClickOnCurrentCell() {
    grid->SetCell(3, 1, u"50");
    // The first click makes (3, 1) current and the second, on the current cell, opens the editor,
    // so typing at once replaces "50" with "70".
    uitest::ClickCell(*grid, 3, 1);
    uitest::ClickCell(*grid, 3, 1);
    uitest::TypeText(QStringLiteral("70"));
    QCOMPARE(grid->Cells(3, 1), std::u16string(u"70"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!grid->IsEditing());
    // Nothing reopens the editor later on the old text.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QVERIFY(!grid->IsEditing());
    QCOMPARE(grid->Cells(3, 1), std::u16string(u"70"));
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(grid->Col(), 3);
}

// Each pasted text is appended after "12": in "240\r\n5", the CR and the LF each become a blank,
// giving "12240  5" with two blanks, and a trailing LF becomes a trailing blank.
void TextGridTest::lineBreaksBecomeBlanksInTheEditor_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("cell");
    QTest::newRow("CR LF") << QStringLiteral("240\r\n5") << QStringLiteral("12240  5");
    QTest::newRow("LF, CR and trailing") << QStringLiteral("a\nb\rc\n") << QStringLiteral("12a b c ");
    QTest::newRow("none") << QStringLiteral("7.5") << QStringLiteral("127.5");
}

// A paste goes into the editor with each CR and LF made a blank, at the cursor.
void TextGridTest::lineBreaksBecomeBlanksInTheEditor() {
    QFETCH(QString, pasted);
    QFETCH(QString, cell);
    grid->SetCell(2, 2, u"12");
    uitest::ClickCell(*grid, 2, 2);
    grid->setFocus();
    // F2 opens the editor on the existing text "12", and End puts the cursor after it so the paste
    // is appended.
    QTest::keyClick(grid.get(), Qt::Key_F2);
    QVERIFY(grid->IsEditing());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    QApplication::clipboard()->setText(pasted);
    QCOMPARE(QApplication::clipboard()->text(), pasted);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), cell);
    QCOMPARE(editor->cursorPosition(), cell.size());
    // The store already holds the pasted text before Return is pressed, and Return then keeps it.
    QCOMPARE(ui::ToQString(grid->Cells(2, 2)), cell);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid->IsEditing());
    QCOMPARE(ui::ToQString(grid->Cells(2, 2)), cell);
}

// A cell the program writes while it is being edited (a loaded file, a
// result) shows the new text, and closing the editor keeps it.
void TextGridTest::programWriteShowsInTheOpenEditor() {
    uitest::ClickCell(*grid, 1, 3);
    grid->setFocus();
    uitest::TypeText(QStringLiteral("old"));
    QVERIFY(grid->IsEditing());
    // The program writes the cell while the editor holds the typed "old"; the editor takes the new
    // text, so Return commits "loaded".
    grid->EditCells([](core::CellStore& cells) { cells.SetCell(1, 3, u"loaded"); });
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QStringLiteral("loaded"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid->IsEditing());
    QCOMPARE(grid->Cells(1, 3), std::u16string(u"loaded"));
}

void TextGridTest::longTextsStayWhole() {
    // The 40'000 characters are edited at their end; a length of 40'001 ending in '8' shows that
    // nothing was cut off while editing or storing.
    const std::u16string text(40'000, u'7');
    grid->SetCell(1, 2, text);
    uitest::ClickCell(*grid, 1, 2);
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_F2);
    QVERIFY(grid->IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    uitest::TypeText(QStringLiteral("8"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!grid->IsEditing());
    QCOMPARE(grid->Cells(1, 2).size(), text.size() + 1);
    QCOMPARE(grid->Cells(1, 2).back(), u'8');
}

// A cell of a million characters paints the picture that its start alone
// paints (once, every repaint laid out the whole text: 2.2 s for 5 MB), and
// only its start is laid out.
void TextGridTest::longTextPaintsWhatItShows_data() {
    QTest::addColumn<QString>("unit");
    QTest::newRow("wide letters") << QStringLiteral("W");
    QTest::newRow("narrow letters") << QStringLiteral("il");
    QTest::newRow("Cyrillic and a surrogate pair") << QStringLiteral("Ж\U0001F600");
}

void TextGridTest::longTextPaintsWhatItShows() {
    QFETCH(QString, unit);
    // QString::size counts UTF-16 units, so "il" is repeated 500'000 times and the third unit, one
    // letter and a surrogate pair making three units, 333'333 times.
    const QString whole = unit.repeated(1'000'000 / static_cast<int>(unit.size()));
    const QString start = whole.left(200);
    grid->SetCell(1, 2, ui::ToU16(start));
    // The grab made with only the first 200 units is the picture that the whole text must
    // reproduce exactly.
    const QImage expected = grid->viewport()->grab().toImage();
    grid->SetCell(1, 2, ui::ToU16(whole));
    QCOMPARE(grid->viewport()->grab().toImage(), expected);
    // LeadingPart gives the part of the text laid out for the cell's width; fewer than 1000 units
    // show that only the start of the million is measured.
    QCOMPARE(ui::LeadingPart(whole, grid->fontMetrics(), grid->CellRect(1, 2).width()).size() < 1000, true);
}

QTEST_MAIN(TextGridTest)
#include "TextGridTest.moc"
