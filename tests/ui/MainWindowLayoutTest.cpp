// The main window's geometry and drawing: the fresh window, the designed
// layout and its size limits, and how cell texts are drawn.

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
#include "core/PropertyTable.h"
#include "ui/Layout.h"
#include "ui/U_Main.h"

namespace {

using namespace uitest::texts;
namespace pt = core::property_table;

}  // namespace

class MainWindowLayoutTest : public uitest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { Start(); }
    void cleanup() { Stop(); }

    void freshWindow();
    void designedLayout_data();
    void designedLayout();
    void sizeLimits();
    void everyColumnInView();
    void windowGrowsWhileGridIsShort();
    void cellTextsCentred_data();
    void cellTextsCentred();
    void writetextAlignments_data();
    void writetextAlignments();
    void writetextCutsLongTexts();
};

// Checks the window straight after construction, with no show: captions, the default factor texts,
// the selectors, the headings and row numbers of both grids, the tabs, the menu texts and icons,
// and the font. It ends by checking that no message was shown.
void MainWindowLayoutTest::freshWindow() {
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
    QCOMPARE(selectorTexts, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")}));
    // The three selectors show different texts (1, 3, 2), yet each lists the same three entries,
    // the last being "3".
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) {
        QCOMPARE(selector->count(), 3);
        QCOMPARE(selector->itemText(2), QStringLiteral("3"));
    }
    const ui::TextGrid& prop = *form->sg_prop;
    QCOMPARE(prop.RowCount(), 4);
    QCOMPARE(prop.ColCount(), pt::kColumns);
    // Row 0 holds the headings, and its cell in the row-number column stays empty.
    QCOMPARE((QStringList{Cell(prop, 0, 0), Cell(prop, 1, 0), Cell(prop, 2, 0), Cell(prop, 3, 0), Cell(prop, 4, 0)}),
             (QStringList{QString(), QStringLiteral("Марка стали"), QStringLiteral("Температура, град"),
                          QStringLiteral("Предел текучести, МПа"), QStringLiteral("Предел прочности, МПа")}));
    // Each of the pt::kColumns headings must match pt::Heading, so the grid and the table module
    // cannot drift apart.
    for (int c = 0; c < pt::kColumns; ++c) QCOMPARE(Cell(prop, c, 0), ui::ToQString(pt::Heading(c)));
    // Below the headings, column 0 numbers the rows 1 to 3 and the data cells start empty.
    QCOMPARE((QStringList{Cell(prop, 0, 1), Cell(prop, 0, 2), Cell(prop, 0, 3), Cell(prop, 1, 1), Cell(prop, 4, 3)}),
             (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QString(), QString()}));
    // The current cell starts at (1, 1), the first data cell, not in the heading row or the
    // row-number column.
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
    menu.replaceInStrings(QStringLiteral("&"), QString());
    // Nhelp's title and NAbout's text are the same words, so the last two entries repeat.
    QCOMPARE(menu, (QStringList{QStringLiteral("Файл"), QStringLiteral("Загрузить "), QStringLiteral("Сохранить"),
                                QStringLiteral("Сохранить как ..."), QStringLiteral("Выход"),
                                QStringLiteral("О программе"), QStringLiteral("О программе")}));
    // The pictures are there once the menu opens.
    form->NFile->popup(form->mapToGlobal(QPoint(0, 0)));
    // QTRY_VERIFY runs the event loop until the popup is visible, because showing it is not
    // immediate.
    QTRY_VERIFY(form->NFile->isVisible());
    QVERIFY(!form->N2->icon().isNull());
    QVERIFY(!form->N3->icon().isNull());
    QVERIFY(!form->N1->icon().isNull());
    // Of the four File items, only Exit carries no picture.
    QVERIFY(form->NExit->icon().isNull());
    // Hides the popup again so that the open menu does not outlive this test.
    form->NFile->hide();
    QCOMPARE(form->font().pixelSize(), 11);
    QVERIFY(capture->shown.empty());
}

// Each row names a widget by object name and gives its expected geometry inside its parent.
void MainWindowLayoutTest::designedLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");  // an empty size: only the position is fixed
    // The designed widths hold the columns every file has; a later column of
    // the property table widens the window and its panels by its own width.
    const int wide = 667 + ui::layout::kExtraColumnsWidth;
    // The expected button positions come from the same placement function the form uses, for two
    // 200-px buttons in a panel of width wide.
    const ui::layout::ButtonPlacement place = ui::layout::PlaceRowButtons(wide, 200, 200);
    // The panels stack without gaps: Panel1 covers 0 to 81, Panel2 81 to 434 (81 + 353) and Panel3
    // 434 to 496 (434 + 62).
    QTest::newRow("Panel2 width read at creation") << QStringLiteral("Panel2") << QRect(0, 81, wide, 353);
    QTest::newRow("Panel1") << QStringLiteral("Panel1") << QRect(0, 0, wide, 81);
    QTest::newRow("Panel3") << QStringLiteral("Panel3") << QRect(0, 434, wide, 62);
    QTest::newRow("bb_main_del") << QStringLiteral("bb_main_del") << QRect(place.delLeft, 8, 200, 25);
    QTest::newRow("bb_main_add") << QStringLiteral("bb_main_add") << QRect(place.addLeft, 8, 200, 25);
    QTest::newRow("info") << QStringLiteral("info") << QRect(1, 43, wide - 2, 18);
    QTest::newRow("RG_Norm") << QStringLiteral("RG_Norm") << QRect(1, 1, 160, 79);
    // The boxes sit edge to edge: GroupBox1 starts at 161 = 1 + 160, where RG_Norm ends, and
    // GroupBox2 at 377 = 161 + 216.
    QTest::newRow("GroupBox1") << QStringLiteral("GroupBox1") << QRect(161, 1, 216, 79);
    QTest::newRow("GroupBox2") << QStringLiteral("GroupBox2") << QRect(377, 1, wide - 378, 79);
    // A QRect(x, y, 0, 0) is empty, so for labels only the position is checked.
    QTest::newRow("Label1") << QStringLiteral("Label1") << QRect(16, 24, 0, 0);
    // Label2's text is wider than the room between 16 and its box in the
    // window's font: it starts further left (the desktop test checks both
    // labels' gaps before their boxes).
    QTest::newRow("ed_np") << QStringLiteral("ed_np") << QRect(136, 18, 65, 21);
    QTest::newRow("ed_nm") << QStringLiteral("ed_nm") << QRect(136, 44, 65, 21);
    QTest::newRow("Label3") << QStringLiteral("Label3") << QRect(10, 24, 0, 0);
    QTest::newRow("Label4") << QStringLiteral("Label4") << QRect(66, 24, 0, 0);
    QTest::newRow("Label5") << QStringLiteral("Label5") << QRect(119, 24, 0, 0);
    // The selectors step by 56 px, which is their 49-px width plus a 7-px gap: 8, 64, 120.
    QTest::newRow("CB_1") << QStringLiteral("CB_1") << QRect(8, 48, 49, 21);
    QTest::newRow("CB_2") << QStringLiteral("CB_2") << QRect(64, 48, 49, 21);
    QTest::newRow("CB") << QStringLiteral("CB") << QRect(120, 48, 49, 21);
    QTest::newRow("BitBtn1") << QStringLiteral("BitBtn1") << QRect(184, 16, 99, 57);
}

// Before the window is first shown, as FormCreate saw it.
void MainWindowLayoutTest::designedLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    // findChild searches the whole tree by object name. A missing widget fails with its name in
    // the message.
    auto* widget = form->findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    // The panels sit in the page's content area, which starts where the page's
    // margins end.
    if (widget->parentWidget() == form->TS_Prop) geometry.translate(form->TS_Prop->layout()->contentsRect().topLeft());
    // Empty expected rectangles compare the position alone, so the label widths, which depend on
    // the font, are not pinned.
    if (geometry.isEmpty()) {
        QCOMPARE(widget->pos(), geometry.topLeft());
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
    // The client area has its designed size before the first show.
    QCOMPARE(form->centralWidget()->size(), QSize(ui::layout::kClientWidth, ui::layout::kClientHeight));
    // The row-number column is 25 px wide in both grids, and the first text column of each grid is
    // 150 px.
    QCOMPARE(form->sg_prop->ColWidths(0), 25);
    QCOMPARE(form->sg_prop->ColWidths(1), 150);
    QCOMPARE(form->sg_sigma->ColWidths(0), 25);
    QCOMPARE(form->sg_sigma->ColWidths(3), 150);
}

void MainWindowLayoutTest::sizeLimits() {
    QVERIFY(ShowWindow());
    // The frame width settles only after the window manager has acted, hence the polling compare.
    QTRY_COMPARE(form->frameGeometry().width(), ui::layout::kOuterWidth);
    // The buttons keep the places FormCreate gave them.
    const ui::layout::ButtonPlacement place =
        ui::layout::PlaceRowButtons(667 + ui::layout::kExtraColumnsWidth, 200, 200);
    QCOMPARE(form->bb_main_del->x(), place.delLeft);
    QCOMPARE(form->bb_main_add->x(), place.addLeft);
    // A request for 900 by 200 is clamped: the width snaps back to kOuterWidth, and the height
    // rises to kMinOuterHeight.
    form->resize(900, 200);
    QTRY_COMPARE(form->frameGeometry().width(), ui::layout::kOuterWidth);
    QTRY_COMPARE(form->frameGeometry().height(), ui::layout::kMinOuterHeight);
    form->resize(500, 700);  // a taller window keeps its height
    QTRY_COMPARE(form->frameGeometry().width(), ui::layout::kOuterWidth);
    // A height above the minimum is kept as asked, so a plain compare suffices.
    QCOMPARE(form->height(), 700);
    QVERIFY(capture->shown.empty());
}

// The window is as wide as the property table's columns need: all of them
// stand in view side by side, however many the table has.
void MainWindowLayoutTest::everyColumnInView() {
    QVERIFY(ShowWindow());
    QTRY_COMPARE(form->frameGeometry().width(), ui::layout::kOuterWidth);
    const ui::TextGrid& prop = *form->sg_prop;
    int columns = 0;
    // Sums the widths of all columns, the row-number column included. The sum must fit the
    // viewport, so no column lies beyond the visible area.
    for (int c = 0; c < prop.ColCount(); ++c) columns += prop.ColWidths(c);
    QVERIFY2(columns <= prop.viewport()->width(),
             qPrintable(QStringLiteral("columns %1 px, view %2 px").arg(columns).arg(prop.viewport()->width())));
}

void MainWindowLayoutTest::windowGrowsWhileGridIsShort() {
    QVERIFY(ShowWindow());

    QTRY_COMPARE(form->frameGeometry().width(), ui::layout::kOuterWidth);
    QCOMPARE(form->sg_prop->height(), 351);  // the designed grid: never grows the window
    const int designed = form->height();
    // Fourteen clicks take the fresh grid from 4 rows to 18.
    for (int i = 0; i < 14; ++i) Click(form->bb_main_add);
    QCOMPARE(form->sg_prop->RowCount(), 18);
    // While the grid keeps its designed height, added rows leave the window height alone.
    QCOMPARE(form->height(), designed);

    // The requested 300 px is raised to kMinOuterHeight, which leaves the grid below kGrowthLimit.
    form->resize(form->width(), 300);
    QTRY_COMPARE(form->frameGeometry().height(), ui::layout::kMinOuterHeight);
    const int shortGrid = form->sg_prop->height();
    QVERIFY(shortGrid < ui::layout::kGrowthLimit);
    // 18 rows of kPixelsPerRow exceed the short grid: the next row grows the
    // window until the grid measures 19 rows.
    const int before = form->height();
    Click(form->bb_main_add);
    QTRY_COMPARE(form->sg_prop->height(), 19 * ui::layout::kPixelsPerRow);
    // The window grows by exactly what the grid gains. With, say, a 200-px short grid and 20-px
    // rows, the grid becomes 380 px and the window 180 px taller.
    QCOMPARE(form->height(), before + 19 * ui::layout::kPixelsPerRow - shortGrid);
    // Past kGrowthLimit pixels nothing grows any more.
    const int tall = form->height();
    Click(form->bb_main_add);
    // The height is compared at once, since no growth is expected.
    QCOMPARE(form->height(), tall);
}

void MainWindowLayoutTest::cellTextsCentred_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("state");
    QTest::newRow("plain data cell") << 2 << 2 << "plain";
    QTest::newRow("selected data cell") << 2 << 2 << "selected";
    // The cell stays current after focus leaves the grid. It is still expected in highlight
    // colours.
    QTest::newRow("current cell of an unfocused grid") << 2 << 2 << "unfocused current";
    QTest::newRow("header cell") << 2 << 0 << "header";
    // The row-number column is drawn by the vertical header, so its cell counts as a header cell.
    QTest::newRow("row number") << 0 << 2 << "header";
}

void MainWindowLayoutTest::cellTextsCentred() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, state);
    QVERIFY(ShowWindow());
    ui::TextGrid& prop = *form->sg_prop;
    // Only data cells get a sample text. Header cells keep their heading or row number.
    if (row > 0 && col > 0) prop.SetCell(col, row, u"245,75 МПа");
    prop.setFocus();
    if (state == QStringLiteral("selected")) {
        uitest::ClickCell(prop, col, row);
        QTest::keyClick(&prop, Qt::Key_Right, Qt::ShiftModifier);  // (col,row) stays selected, not current
    } else if (state == QStringLiteral("unfocused current")) {
        uitest::ClickCell(prop, col, row);
        // Moving focus to ed_np leaves (col, row) current in a grid without focus.
        form->ed_np->setFocus();
    } else {
        // For the other states, the click lands on (4, 3), so the cell under test is neither
        // current nor selected.
        uitest::ClickCell(prop, 4, 3);
    }
    const bool header = state == QStringLiteral("header");
    const bool highlighted = state == QStringLiteral("selected") || state == QStringLiteral("unfocused current");
    // Headings are painted on the horizontal header's viewport, row numbers on the vertical
    // header's viewport, and data cells on the table's own viewport. Each is grabbed from the
    // surface that paints it.
    QWidget* surface = header ? (row == 0 ? static_cast<QWidget*>(prop.horizontalHeader()->viewport())
                                          : static_cast<QWidget*>(prop.verticalHeader()->viewport()))
                              : prop.viewport();
    const QRect cell = prop.CellRect(col, row);
    const QImage image = surface->grab().toImage();
    const QPalette& palette = prop.palette();
    // Colours come from the Active group even for the unfocused case, so a current cell in an
    // unfocused grid must look like a selected one.
    const QColor background = palette.color(QPalette::Active, header        ? QPalette::Button
                                                              : highlighted ? QPalette::Highlight
                                                                            : QPalette::Base);
    const QColor pen = palette.color(QPalette::Active, header        ? QPalette::WindowText
                                                       : highlighted ? QPalette::HighlightedText
                                                                     : QPalette::Text);
    const QString text = Cell(prop, col, row);
    const QFontMetrics metrics(prop.font());
    // x is half the spare width of the cell. A 100-px cell holding a 60-px text gives x = 20.
    const int x = (cell.width() - metrics.horizontalAdvance(text)) / 2;
    // Away from the edges (the header's raised edges are drawn over the cell).
    const QRect inner = cell.adjusted(2, 1, -2, -2);
    // The bottom-left inner pixel proves that the background fill has the expected colour.
    QCOMPARE(image.pixelColor(inner.left(), inner.bottom()), background);
    const QRect ink = uitest::InkBox(image, inner, background);
    // The reference is drawn at (x, 2) in an image of the cell's size, moved to the cell's place
    // and clipped to the inner area, exactly as the ink is measured.
    const QRect expected =
        uitest::ReferenceInk(prop.font(), text, QPoint(x, 2), cell.size(), background, pen).translated(cell.topLeft()) &
        inner;
    QCOMPARE(ink, expected);
    // The ink agrees with the font's own measure of the text, to a pixel.
    const QRect bounds = metrics.tightBoundingRect(text);
    // The 1-px tolerance absorbs rounding between the font's tight bounds and the rendered glyphs.
    QVERIFY(qAbs(ink.left() - (cell.left() + x + bounds.left())) <= 1);
    QVERIFY(qAbs(ink.top() - (cell.top() + 2 + metrics.ascent() + bounds.top())) <= 1);
}

// The row names fix the alignment codes: 0 is left at the offset, 1 is centred, 2 is
// right-aligned, and 3 draws nothing.
void MainWindowLayoutTest::writetextAlignments_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("xOffset");
    QTest::addColumn<QString>("text");
    QTest::newRow("left at Left + x offset") << 0 << 7 << "Марка";
    QTest::newRow("centred ignores the offset") << 1 << 40 << "Марка";
    QTest::newRow("right ends 3 before Right") << 2 << 40 << "Марка";
    // Thirty 'Ш' are wider than the 150-px rectangle, so the centred start goes negative and the
    // ink is clipped at both sides.
    QTest::newRow("centred, wider than the cell") << 1 << 2 << QString(30, u'Ш');
    QTest::newRow("code 3 draws nothing") << 3 << 2 << "Марка";
}

void MainWindowLayoutTest::writetextAlignments() {
    QFETCH(int, align);
    QFETCH(int, xOffset);
    QFETCH(QString, text);
    const QColor background(Qt::yellow);
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    const QRect rect(10, 5, 150, 20);
    QPainter painter(&image);
    painter.setFont(form->font());
    painter.setBackground(background);
    painter.setPen(Qt::black);
    // Draws with a y offset of 3 inside the 150 x 20 rectangle at (10, 5).
    form->writetext(painter, rect, xOffset, 3, ui::ToU16(text), static_cast<std::uint16_t>(align));
    painter.end();
    if (align == 3) {
        // For code 3 the centre stays blue: not even the background is filled.
        QCOMPARE(image.pixelColor(rect.center()), QColor(Qt::blue));
        return;
    }
    // The fill covers the rectangle and nothing else.
    QCOMPARE(image.pixelColor(rect.topLeft()), background);
    QCOMPARE(image.pixelColor(rect.bottomRight()), background);
    // The first pixel past the right edge is still blue, which shows the fill does not spill over.
    QCOMPARE(image.pixelColor(rect.right() + 1, rect.top()), QColor(Qt::blue));
    const int width = QFontMetrics(form->font()).horizontalAdvance(text);
    // A 50-px text gives left = 7 for code 0 with offset 7, (150 - 50) / 2 = 50 for code 1, and
    // 150 - 50 - 3 = 97 for code 2.
    const int left = align == 0 ? xOffset : align == 1 ? (150 - width) / 2 : 150 - width - 3;
    const QRect expected = uitest::ReferenceInk(form->font(), text, QPoint(left, 3), rect.size(), background, Qt::black)
                               .translated(rect.topLeft());
    // Both boxes are clipped to the rectangle, since writetext paints nothing outside it.
    QCOMPARE(uitest::InkBox(image, rect, background), expected & rect);
}

void MainWindowLayoutTest::writetextCutsLongTexts() {
    const auto draw = [this](const QString& text) {
        QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(form->font());
        painter.setBackground(Qt::white);
        painter.setPen(Qt::black);
        form->writetext(painter, QRect(0, 0, 200, 30), 2, 2, ui::ToU16(text), 1);
        return image;
    };
    QString text;
    // Builds 300 letters cycling a to z, so that different lengths give different centred images.
    for (int i = 0; i < 300; ++i) text += QChar(u'a' + i % 26);
    const QImage cut = draw(text.left(255));
    // The 300-letter text and its first 255 letters give the same image, so writetext draws at
    // most 255 characters.
    QCOMPARE(draw(text), cut);
    // Exactly 256 letters are cut to 255 as well.
    QVERIFY(draw(text.left(256)) == cut);
    QVERIFY(draw(text.left(254)) != cut);  // centring moves with the length
}

QTEST_MAIN(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
