// The tab "Свойства при температурах" in the window: its figures against the
// window's own "Интерполировать" and allowable-stress table, updates after
// edits of the table and the factors, its rows, the list in the property file
// and the saved plot. With INTERP_SCREENSHOT_DIR set, the tab is also saved
// there as temperatures.png.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QPrinter>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <memory>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "WindowTexts.h"
#include "bridge/QtText.h"
#include "core/NumberText.h"
#include "tests/ExternalTool.h"
#include "core/PropertyTable.h"
#include "ui/ReportCommands.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace {

using Page = ui::TemperaturePage;

// 09Г2С, rows deliberately out of temperature order, one row with a typo.
struct Row {
    const char* grade;
    const char* temperature;
    const char* yield;
    const char* tensile;
};
const Row kSteel[] = {{"09Г2С", "20", "345", "490"},
                      {"09Г2С", "200", "285", "450"},
                      {"09Г2С", "100", "315", "470"},
                      {"09Г2С", "300", "255", "430"},
                      {"09Г2С", "250", "26a5", "440"}};

using uitest::Sep;

void FillSteel(TForm1& form) {
    const int rows = static_cast<int>(std::size(kSteel)) + 1;
    form.sg_prop->SetRowCount(rows);
    form.sg_prop->EditCells([](core::CellStore& cells) {
        core::property_table::Renumber(cells);
        for (std::size_t i = 0; i < std::size(kSteel); ++i) {
            const int r = static_cast<int>(i) + 1;
            cells.SetCell(1, r, ui::ToU16(QString::fromUtf8(kSteel[i].grade)));
            cells.SetCell(2, r, ui::ToU16(QString::fromUtf8(kSteel[i].temperature)));
            cells.SetCell(3, r, ui::ToU16(QString::fromUtf8(kSteel[i].yield)));
            cells.SetCell(4, r, ui::ToU16(QString::fromUtf8(kSteel[i].tensile)));
        }
    });
}

QString Cell(const ui::TextGrid& grid, int col, int row) { return ui::ToQString(grid.Cells(col, row)); }

}  // namespace

class TemperaturePageTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<uitest::WindowFixture>();
        form = &window->Form();
        capture = &window->Capture();
    }
    void cleanup() {
        tempTester.reset();
        form = nullptr;
        capture = nullptr;
        window.reset();
    }

    void figuresEqualTheWindowsOwnCommands();
    void figuresFollowTableAndFactors();
    void typedTemperatureIsUnsavedWork();
    void outOfRangeBadTextAndSkippedRows();
    void rowsAreAddedAndDeletedLikeThePropertyTable();
    void listIsSavedAndLoadedWithTheFile();
    void plotIsSavedAsPngAndSvg();
    void plotLabelsShowTheReportsFigures();
    void pdfExportShowsTheGridsFigures();
    void exportTakesTheKindFromTheEnding();
    void printerGetsTheSamePages();
    void figuresCentredNotesInTooltips();

private:
    void ShowPage() {
        form->show();
        form->PageControl1->setCurrentWidget(form->TS_Temp);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCoreApplication::processEvents();
        form->TS_Temp->Refresh();
    }

    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;                     // window's
    uitest::MessageCapture* capture = nullptr;  // window's
    std::unique_ptr<QAbstractItemModelTester> tempTester;
};

// For each temperature, the property table gets a row with it; the selectors
// name the two rows the page took, "Интерполировать" fills that row, and the
// allowable-stress tab shows its stress: the page's texts are those texts.
void TemperaturePageTest::figuresEqualTheWindowsOwnCommands() {
    FillSteel(*form);
    tempTester = std::make_unique<QAbstractItemModelTester>(form->TS_Temp->grid->Model(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList temperatures{Sep("35"), Sep("37.5"), Sep("150"), Sep("299.9"), Sep("21")};
    std::vector<std::u16string> texts;
    for (const QString& t : temperatures) texts.push_back(ui::ToU16(t));
    form->TS_Temp->SetTemperatures(texts);
    ShowPage();
    const ui::TextGrid& list = *form->TS_Temp->grid;
    QCOMPARE(list.RowCount(), temperatures.size() + 1);

    // The figures as shown, before the table gets the extra row.
    std::vector<core::TemperatureLine> lines = form->TS_Temp->Figures().lines;
    QStringList shown;
    for (int r = 1; r < list.RowCount(); ++r)
        for (int c = Page::kYieldColumn; c <= Page::kStressColumn; ++c) shown << Cell(list, c, r);

    const int resultRow = form->sg_prop->RowCount();
    form->sg_prop->SetRowCount(resultRow + 1);
    for (int i = 0; i < temperatures.size(); ++i) {
        const core::TemperatureLine& line = lines[static_cast<std::size_t>(i)];
        QCOMPARE(line.figures.status, core::FigureStatus::Interpolated);
        form->sg_prop->SetCell(2, resultRow, ui::ToU16(temperatures[i]));
        form->CB_1->SetText(core::IntToStr(line.figures.lowerRow));
        form->CB_2->SetText(core::IntToStr(line.figures.upperRow));
        form->CB->SetText(core::IntToStr(resultRow));
        form->BitBtn1Click();
        QVERIFY2(capture->Messages().isEmpty(), qPrintable(capture->Messages().join(QLatin1Char('|'))));
        form->TS_SigmaShow();
        const auto at = [&](int c) { return shown[i * 3 + c - Page::kYieldColumn]; };
        QCOMPARE(Cell(list, Page::kTemperatureColumn, i + 1), temperatures[i]);
        QCOMPARE(at(Page::kYieldColumn), Cell(*form->sg_prop, 3, resultRow));
        QCOMPARE(at(Page::kTensileColumn), Cell(*form->sg_prop, 4, resultRow));
        QCOMPARE(at(Page::kStressColumn), Cell(*form->sg_sigma, 3, resultRow));
    }

    // The tab as the engineer sees it, without the extra row.
    if (const QString dir = qEnvironmentVariable("INTERP_SCREENSHOT_DIR"); !dir.isEmpty()) {
        form->sg_prop->SetRowCount(resultRow);
        form->TS_Temp->Refresh();
        QCoreApplication::processEvents();
        QVERIFY(form->grab().save(dir + QStringLiteral("/temperatures.png")));
    }
}

// The columns of ink a cell's text takes in a picture of the grid, inside the
// cell's borders: [first, last], or {-1, -1} for none.
std::pair<int, int> InkColumns(const QImage& image, const QRect& cell) {
    const QRect inside = cell.adjusted(2, 2, -2, -2);
    const QColor background = image.pixelColor(inside.topLeft());
    std::pair<int, int> ink{-1, -1};
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.lightness() - background.lightness()) < 60) continue;
            if (ink.first < 0) ink.first = x;
            ink.second = x;
        }
    return ink;
}

// Figures stand in the middle of their cells, as on the other tabs; the
// "Откуда" texts start at the left, and one cut by its column shows whole in
// a tooltip, as does a cut heading.
void TemperaturePageTest::figuresCentredNotesInTooltips() {
    FillSteel(*form);
    form->TS_Temp->SetTemperatures({u"20", u"37.5", u"150"});
    ShowPage();
    ui::TextGrid& list = *form->TS_Temp->grid;
    uitest::ClickCell(list, Page::kNoteColumn, 3);  // the current cell away from the cells looked at
    QCoreApplication::processEvents();
    const QImage image = list.viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const auto cellRect = [&](int col, int row) {
        const QRect r = list.visualRect(list.Model()->IndexOf(col, row));
        return QRectF(QPointF(r.topLeft()) * ratio, QPointF(r.bottomRight()) * ratio).toRect();
    };
    for (int r = 1; r <= 2; ++r) {
        for (int c = Page::kTemperatureColumn; c <= Page::kStressColumn; ++c) {
            const QRect cell = cellRect(c, r);
            const auto [first, last] = InkColumns(image, cell);
            QVERIFY2(first >= 0, qPrintable(QStringLiteral("no text in (%1, %2)").arg(c).arg(r)));
            const qreal off = (first + last) / 2.0 - (cell.left() + cell.right()) / 2.0;
            QVERIFY2(qAbs(off) <= 2 * ratio,
                     qPrintable(QStringLiteral("(%1, %2) %3 px off the middle").arg(c).arg(r).arg(off)));
        }
        const QRect note = cellRect(Page::kNoteColumn, r);
        const int first = InkColumns(image, note).first;
        QVERIFY(first >= 0 && first <= note.left() + 5 * ratio);
    }

    // Too narrow for its text: the tooltip shows it whole.
    list.SetColWidth(Page::kNoteColumn, 30);
    QCoreApplication::processEvents();
    const QString note = Cell(list, Page::kNoteColumn, 2);
    QVERIFY(!note.isEmpty());
    const QPoint at = list.visualRect(list.Model()->IndexOf(Page::kNoteColumn, 2)).center();
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    QCOMPARE(shown.toPlainText(), note);

    // So is a heading: "Откуда" cut, then, its column wide again, whole without one.
    QHeaderView& headings = *list.horizontalHeader();
    const auto hoverHeading = [&] {
        const int section = Page::kNoteColumn - list.FixedCols();
        const QPoint on(headings.sectionViewportPosition(section) + headings.sectionSize(section) / 2,
                        headings.height() / 2);
        QHelpEvent headingHelp(QEvent::ToolTip, on, headings.viewport()->mapToGlobal(on));
        QCoreApplication::sendEvent(headings.viewport(), &headingHelp);
    };
    hoverHeading();
    QTRY_VERIFY(QToolTip::isVisible());
    shown.setHtml(QToolTip::text());
    QCOMPARE(shown.toPlainText(), Cell(list, Page::kNoteColumn, 0));
    list.SetColWidth(Page::kNoteColumn, 140);
    QCoreApplication::processEvents();
    hoverHeading();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TemperaturePageTest::figuresFollowTableAndFactors() {
    FillSteel(*form);
    form->TS_Temp->SetTemperatures({u"100"});
    ShowPage();
    const ui::TextGrid& list = *form->TS_Temp->grid;
    QCOMPARE(Cell(list, Page::kYieldColumn, 1), QStringLiteral("315"));
    QCOMPARE(Cell(list, Page::kStressColumn, 1), Sep("180.8"));

    // A typed cell of the property table, by keyboard.
    uitest::TypeIntoCell(*form->sg_prop, 3, 3, QStringLiteral("300"));
    QTRY_COMPARE(Cell(list, Page::kYieldColumn, 1), QStringLiteral("300"));
    QCOMPARE(Cell(list, Page::kStressColumn, 1), Sep("180.8"));

    // A design code sets the factors: the stress follows (470 / 2.4).
    form->RG_Norm->Item(1)->click();
    QTRY_COMPARE(Cell(list, Page::kStressColumn, 1), Sep("195.8"));
    // Refused factors: no stress, and the note says so.
    form->ed_np->SetText(u"0");
    QTRY_COMPARE(Cell(list, Page::kStressColumn, 1), QStringLiteral("нет коэффициентов"));
    QVERIFY(form->TS_Temp->note->text().contains(QStringLiteral("Проверьте значения коэффициентов запаса!")));
    QCOMPARE(Cell(list, Page::kYieldColumn, 1), QStringLiteral("300"));

    // A typed temperature of the list.
    form->ed_np->SetText(u"1.5");
    uitest::TypeIntoCell(*form->TS_Temp->grid, Page::kTemperatureColumn, 1, QStringLiteral("20"));
    QTRY_COMPARE(Cell(list, Page::kYieldColumn, 1), QStringLiteral("345"));
    QCOMPARE(Cell(list, Page::kNoteColumn, 1), QStringLiteral("строка 1"));
}

// A typed design temperature is unsaved work: closing asks, and after a save
// (or typing it back as it was saved) nothing is asked.
void TemperaturePageTest::typedTemperatureIsUnsavedWork() {
    bool canClose = true;
    form->FormCloseQuery(canClose);
    QVERIFY(canClose);
    QVERIFY(capture->Choices().isEmpty());
    ShowPage();
    uitest::TypeIntoCell(*form->TS_Temp->grid, Page::kTemperatureColumn, 1, QStringLiteral("150"));
    capture->choices.push_back(ui::Answer::Cancel);
    form->FormCloseQuery(canClose);
    QVERIFY(!canClose);
    QCOMPARE(capture->Choices(), QStringList{uitest::texts::kSaveChangesQuestion});
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    form->SavePropertyFile(ui::ToNativePath(dir.filePath(QStringLiteral("t.ani"))));
    form->FormCloseQuery(canClose);
    QVERIFY(canClose);
    QCOMPARE(capture->Choices().size(), 1);
}

void TemperaturePageTest::outOfRangeBadTextAndSkippedRows() {
    FillSteel(*form);
    form->TS_Temp->SetTemperatures({u"10", u"2x0", u"", u"300"});
    ShowPage();
    const ui::TextGrid& list = *form->TS_Temp->grid;
    QCOMPARE(Cell(list, Page::kYieldColumn, 1), QStringLiteral("вне диапазона"));
    QCOMPARE(Cell(list, Page::kStressColumn, 1), QStringLiteral("вне диапазона"));
    QCOMPARE(Cell(list, Page::kYieldColumn, 2), QString());
    QCOMPARE(Cell(list, Page::kNoteColumn, 2), QStringLiteral("«2x0» не является числом"));
    QCOMPARE(Cell(list, Page::kNoteColumn, 3), QString());
    QCOMPARE(Cell(list, Page::kYieldColumn, 4), QStringLiteral("255"));
    QCOMPARE(form->TS_Temp->note->text(),
             QStringLiteral("Пропущена строка 5 (Предел текучести, МПа: «26a5» не является числом)\n"
                            "Замечания к данным:\n"
                            "• Строка 5: предел текучести не является числом (нужны только цифры, без букв и единиц)"));
    // The trailing empty row is not part of the list; the one inside it is.
    QCOMPARE(form->TS_Temp->Temperatures().size(), std::size_t{4});
}

void TemperaturePageTest::rowsAreAddedAndDeletedLikeThePropertyTable() {
    FillSteel(*form);
    form->TS_Temp->SetTemperatures({u"50", u"150"});
    ShowPage();
    ui::TextGrid& list = *form->TS_Temp->grid;
    uitest::ClickCell(list, Page::kTemperatureColumn, 1);
    form->TS_Temp->addButton->click();
    QCOMPARE(list.RowCount(), 4);
    QCOMPARE(list.Row(), 2);
    QCOMPARE(Cell(list, 0, 3), QStringLiteral("3"));
    QCOMPARE(Cell(list, Page::kTemperatureColumn, 2), QStringLiteral("50"));
    QCOMPARE(Cell(list, Page::kTemperatureColumn, 3), QStringLiteral("150"));
    form->TS_Temp->deleteButton->click();
    form->TS_Temp->deleteButton->click();
    QCOMPARE(list.RowCount(), 2);
    form->TS_Temp->deleteButton->click();  // the last row stays
    QCOMPARE(list.RowCount(), 2);
    QCOMPARE(Cell(list, 0, 1), QStringLiteral("1"));
    QCOMPARE(Cell(list, Page::kTemperatureColumn, 1), QStringLiteral("50"));
    QTRY_COMPARE(Cell(list, Page::kYieldColumn, 1), Sep("333.75"));
}

void TemperaturePageTest::listIsSavedAndLoadedWithTheFile() {
    QTemporaryDir dir;
    const std::string plain = ui::ToNativePath(dir.filePath(QStringLiteral("plain.ani")));
    const std::string withList = ui::ToNativePath(dir.filePath(QStringLiteral("list.ani")));
    FillSteel(*form);
    form->SavePropertyFile(plain);
    QFile plainFile(QString::fromStdString(plain));
    QVERIFY(plainFile.open(QIODevice::ReadOnly));
    QVERIFY(!plainFile.readAll().contains("@TEMPERATURES"));

    form->TS_Temp->SetTemperatures({u"20", u"37,5"});
    form->SavePropertyFile(withList);
    form->TS_Temp->SetTemperatures({u"999"});
    QVERIFY(form->LoadPropertyFile(withList).loaded);
    QCOMPARE(form->TS_Temp->Temperatures(), (std::vector<std::u16string>{u"20", u"37,5"}));
    QVERIFY(form->LoadPropertyFile(plain).loaded);
    QVERIFY(form->TS_Temp->Temperatures().empty());
    QCOMPARE(form->TS_Temp->grid->RowCount(), 2);
}

void TemperaturePageTest::plotIsSavedAsPngAndSvg() {
    FillSteel(*form);
    form->TS_Temp->SetTemperatures({u"50", u"150"});
    ShowPage();
    QCOMPARE(form->TS_Temp->plot->Data().points, std::size_t{4});
    QCOMPARE(form->TS_Temp->plot->Data().marks.size(), std::size_t{2});
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("plot.png"));
    const QString svg = dir.filePath(QStringLiteral("plot.svg"));
    {
        uitest::DialogAnswers answers(ui::TSaveDialog::TestScript(), {png});
        form->TS_Temp->savePlotButton->click();
    }
    // Without Qt Svg (the Windows build) an .svg name is refused, not filled with PNG bytes.
    QCOMPARE(form->TS_Temp->SavePlot(svg), ui::TemperaturePage::kSavesSvg);
    QImage image(png);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(1800, 1200));
    // The three series' colours are there.
    int blue = 0, red = 0, green = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            blue += c == QColor(31, 119, 180);
            red += c == QColor(214, 39, 40);
            green += c == QColor(44, 160, 44);
        }
    QVERIFY(blue > 100 && red > 100 && green > 100);
    QFile svgFile(svg);
    if (ui::TemperaturePage::kSavesSvg) {
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        const QByteArray svgText = svgFile.readAll();
        QVERIFY(svgText.startsWith("<?xml"));
        QVERIFY(svgText.contains("<svg"));
    } else {
        QVERIFY(!svgFile.exists());
    }
    QVERIFY(!form->TS_Temp->SavePlot(dir.filePath(QStringLiteral("no/such/folder/plot.png"))));
    QVERIFY(capture->Messages().isEmpty());
}

// The plot's labels show the figures as the report's table does, on the
// screen and in a saved picture: they read "300" and "100" beside the
// report's "300,00" and "100,0" (plot labels padded as the report's).
void TemperaturePageTest::plotLabelsShowTheReportsFigures() {
    FillSteel(*form);
    form->ed_np->setText(QStringLiteral("3"));
    form->TS_Temp->SetTemperatures({u"150", u"20"});
    ShowPage();
    QStringList labels;
    for (const report::PlotMark& mark : form->TS_Temp->plot->Data().marks)
        labels << mark.temperatureText << mark.yieldText << mark.tensileText << mark.stressText;
    // 150 between rows 3 and 2: 300 and 460, 300 / 3 = 100; 20 is row 1 as typed, 345 / 3 = 115.
    const QStringList expected{QStringLiteral("150"), Sep("300.00"),         Sep("460.00"),         Sep("100.0"),
                               QStringLiteral("20"),  QStringLiteral("345"), QStringLiteral("490"), Sep("115.0")};
    QCOMPARE(labels, expected);
    // The report's table (20 first) has the same texts.
    const report::ReportData report = ui::ReportDataOf(*form);
    QCOMPARE(report.temperatures.rows.size(), std::size_t{2});
    QCOMPARE(report.temperatures.rows[0].mid(0, 4), expected.mid(4, 4));
    QCOMPARE(report.temperatures.rows[1].mid(0, 4), expected.mid(0, 4));
    if (!ui::TemperaturePage::kSavesSvg) return;
    // The saved picture paints each value's label whole (the temperatures are no labels).
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("plot.svg"));
    QVERIFY(form->TS_Temp->SavePlot(svg));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString painted = QString::fromUtf8(file.readAll());
    for (const QString& label : expected) {
        if (label == QStringLiteral("150") || label == QStringLiteral("20")) continue;
        QVERIFY2(painted.contains(QLatin1Char('>') + label + QLatin1Char('<')), qPrintable(label));
    }
}

// "Файл → Экспорт в PDF…": the report's text holds the figures exactly as
// the tab's grid and the allowable-stress grid show them.
void TemperaturePageTest::pdfExportShowsTheGridsFigures() {
    FillSteel(*form);
    form->TS_Temp->SetTemperatures({ui::ToU16(Sep("37.5")), u"150"});
    ShowPage();
    form->TS_SigmaShow();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QAction* action = form->findChild<QAction*>(QStringLiteral("NPdf"));
    QVERIFY(action);
    QCOMPARE(action->text().remove(u'&'), QStringLiteral("Экспорт в PDF…"));
    QVERIFY(form->findChild<QAction*>(QStringLiteral("NPrint")));
    {
        uitest::DialogAnswers answers(ui::TSaveDialog::TestScript(), {pdf});
        action->trigger();
    }
    QVERIFY2(capture->Messages().isEmpty(), qPrintable(capture->Messages().join(QLatin1Char('|'))));
    const QString report = externaltool::PdfText(pdf);
    const ui::TextGrid& list = *form->TS_Temp->grid;
    for (int r = 1; r < list.RowCount(); ++r)
        for (int c = Page::kTemperatureColumn; c <= Page::kStressColumn; ++c)
            QVERIFY2(report.contains(Cell(list, c, r)), qPrintable(Cell(list, c, r)));
    for (int r = 1; r < form->sg_sigma->RowCount(); ++r)
        QVERIFY2(report.contains(Cell(*form->sg_sigma, 3, r)), qPrintable(Cell(*form->sg_sigma, 3, r)));
    QVERIFY(report.contains(QStringLiteral("338") + uitest::ExpectedSeparator() + QStringLiteral("44")));
}

// The name's ending decides the kind, as on the command line: "x.docx"
// typed in the PDF export writes nothing and says which endings are known;
// "x.pdf" typed in the ODT export writes a PDF.
void TemperaturePageTest::exportTakesTheKindFromTheEnding() {
    FillSteel(*form);
    QTemporaryDir dir;
    const QString docx = dir.filePath(QStringLiteral("x.docx"));
    {
        uitest::DialogAnswers answers(ui::TSaveDialog::TestScript(), {docx});
        form->findChild<QAction*>(QStringLiteral("NPdf"))->trigger();
    }
    QCOMPARE(capture->Messages().size(), 1);
    QVERIFY2(capture->Messages().front().contains(QStringLiteral("Неизвестный вид отчета")) &&
                 capture->Messages().front().contains(QStringLiteral(".pdf, .odt")),
             qPrintable(capture->Messages().front()));
    QVERIFY(!QFileInfo::exists(docx));
    capture->shown.clear();
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    {
        uitest::DialogAnswers answers(ui::TSaveDialog::TestScript(), {pdf});
        form->findChild<QAction*>(QStringLiteral("NOdt"))->trigger();
    }
    QVERIFY(capture->Messages().isEmpty());
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(4) == "%PDF");
}

// What "Печать…" paints into the printer (here one that writes PDF) is the
// report of the window's data, on A4.
void TemperaturePageTest::printerGetsTheSamePages() {
    FillSteel(*form);
    form->TS_Temp->SetTemperatures({u"150"});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QCOMPARE(report::PaintReport(printer, ui::ReportDataOf(*form)), 2);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    const QString printed = externaltool::PdfText(pdf);
    QVERIFY(printed.contains(QStringLiteral("176") + uitest::ExpectedSeparator() + QStringLiteral("9")));
    QVERIFY(printed.contains(QStringLiteral("Страница 2 из 2")));
}

QTEST_MAIN(TemperaturePageTest)
#include "TemperaturePageTest.moc"
