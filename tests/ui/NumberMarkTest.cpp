// One decimal mark in what the window gives out, run under a point and under
// a comma: numbers typed or pasted into the property table's number columns
// and into the design temperatures are kept with the regional mark (the
// digits as typed); a loaded file keeps its bytes until a cell is edited;
// copies and the report carry the regional mark for every number; a copied
// block arrives in LibreOffice Calc as numbers (where Calc is installed).

#include <QClipboard>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "bridge/QtText.h"
#include "core/PropertyTable.h"
#include "tests/ExternalTool.h"
#include "ui/ReportCommands.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace {

namespace pt = core::property_table;
using Page = ui::TemperaturePage;

// Three data rows written with both marks, as files from other settings come.
files_test::FileContent MixedFile() {
    return {.texts = {"1.5", "2,6", "1", "3", "2"},
            .cell = [](int c, int r) -> std::string {
                static const char* const cells[4][5] = {{},
                                                        {"1", "12X18H10T", "20", "333.3", "440,5"},
                                                        {"2", "08.5", "150,5", "", "420"},
                                                        {"3", "St3", "300.0", "281,25", "1.5E2"}};
                return c < pt::kColumnsOfEveryFile ? cells[r][c] : "";  // the list's later columns empty
            },
            .temperatures = {"37.5", "100,25"}};
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// '#' in a text stands for the regional mark of the run.
QString Marked(QString text, char16_t separator) { return text.replace(u'#', QChar(separator)); }

}  // namespace

class NumberMarkTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typedNumbersTakeTheMark_data();
    void typedNumbersTakeTheMark();
    void pastedNumbersTakeTheMark_data();
    void pastedNumbersTakeTheMark();
    void loadedFileKeepsItsBytesUntilEdited();
    void copiesAndReportCarryTheMark();
    void calcReadsCopiedNumbers();

private:
    // Loads MixedFile and copies its data rows from column left to the last by Ctrl+C.
    void CopyTheMixedFile(int left);
    char16_t Mark() const { return form->DecimalSeparator(); }

    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;
    QTemporaryDir dir;
};

void NumberMarkTest::init() {
    QVERIFY(dir.isValid());
    window = std::make_unique<uitest::WindowFixture>();
    form = &window->Form();
    QVERIFY(window->Show());
    const QChar expected = uitest::ExpectedSeparator();
    if (!expected.isNull()) QCOMPARE(QChar(Mark()), expected);
}

void NumberMarkTest::cleanup() {
    form = nullptr;
    window.reset();
}

void NumberMarkTest::CopyTheMixedFile(int left) {
    window->LoadByMenu(uitest::WriteFileIn(dir, QStringLiteral("mixed.ani"), uitest::FileBytes(MixedFile())));
    ui::TextGrid& grid = *form->sg_prop;
    grid.setFocus();
    uitest::ClickCell(grid, left, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      uitest::CellCentre(grid, pt::kTensileColumn, 3));
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
}

void NumberMarkTest::typedNumbersTakeTheMark_data() {
    QTest::addColumn<bool>("temperatures");  // the design temperatures' list, else the property table
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");  // '#': the regional mark
    // clang-format off
    QTest::newRow("temperature with a point")      << false << pt::kTemperatureColumn << "20.5"     << "20#5";
    QTest::newRow("yield with a comma")            << false << pt::kYieldColumn       << "245,5"    << "245#5";
    QTest::newRow("tensile, digits as typed")      << false << pt::kTensileColumn     << "-0440.50" << "-0440#50";
    QTest::newRow("exponent kept")                 << false << pt::kTensileColumn     << "1.5E3"    << "1#5E3";
    QTest::newRow("integer unchanged")             << false << pt::kYieldColumn       << "245"      << "245";
    QTest::newRow("text with a unit unchanged")    << false << pt::kTemperatureColumn << "150.5 C"  << "150.5 C";
    QTest::newRow("two marks unchanged")           << false << pt::kYieldColumn       << "1,234.5"  << "1,234.5";
    QTest::newRow("grade is not a number column")  << false << pt::kGradeColumn       << "08.5"     << "08.5";
    QTest::newRow("design temperature, point")     << true  << Page::kTemperatureColumn << "37.5"   << "37#5";
    QTest::newRow("design temperature, comma")     << true  << Page::kTemperatureColumn << "37,5"   << "37#5";
    QTest::newRow("design temperature, text")      << true  << Page::kTemperatureColumn << "1.2.3"  << "1.2.3";
    // clang-format on
}

void NumberMarkTest::typedNumbersTakeTheMark() {
    QFETCH(bool, temperatures);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    if (temperatures) form->PageControl1->setCurrentWidget(form->TS_Temp);
    QApplication::processEvents();
    ui::TextGrid& grid = temperatures ? *form->TS_Temp->grid : *form->sg_prop;
    uitest::TypeIntoCell(grid, col, 1, typed);
    QCOMPARE(ui::ToQString(grid.Cells(col, 1)), Marked(kept, Mark()));
    // The typing and its mark are one undo step (the property table's history).
    if (temperatures) return;
    form->NUndo->trigger();
    QCOMPARE(ui::ToQString(grid.Cells(col, 1)), QString());
}

void NumberMarkTest::pastedNumbersTakeTheMark_data() {
    QTest::addColumn<bool>("temperatures");  // the design temperatures' list, else the property table
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("kept");  // by row, '|' between cells, '#' the regional mark
    // The property table's block goes in at the grade column of row 1.
    QTest::newRow("table, both marks") << false
                                       << QStringLiteral("08.5\t20.5\t245,5\t1.5E3\n12X\t150.5 C\t0333.30\t1,234.5\n")
                                       << QStringList{QStringLiteral("08.5|20#5|245#5|1#5E3"),
                                                      QStringLiteral("12X|150.5 C|0333#30|1,234.5")};
    QTest::newRow("design temperatures, both marks") << true << QStringLiteral("37.5\r\n100,25\r\n-0.50\r\n1.2.3\r\n")
                                                     << QStringList{QStringLiteral("37#5"), QStringLiteral("100#25"),
                                                                    QStringLiteral("-0#50"), QStringLiteral("1.2.3")};
}

// A pasted number keeps its digits with the regional mark; a text that is not
// a number, and a cell outside the number columns, stays as pasted. The paste
// and its marks are one undo step.
void NumberMarkTest::pastedNumbersTakeTheMark() {
    QFETCH(bool, temperatures);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, kept);
    if (temperatures) form->PageControl1->setCurrentWidget(form->TS_Temp);
    QApplication::processEvents();
    ui::TextGrid& grid = temperatures ? *form->TS_Temp->grid : *form->sg_prop;
    const int left = temperatures ? static_cast<int>(Page::kTemperatureColumn) : pt::kGradeColumn;
    uitest::ClickCell(grid, left, 1);
    if (grid.IsEditing()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!grid.IsEditing());
    grid.setFocus();
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    for (int r = 0; r < kept.size(); ++r) {
        const QStringList cells = Marked(kept[r], Mark()).split(u'|');
        for (int c = 0; c < cells.size(); ++c) QCOMPARE(ui::ToQString(grid.Cells(left + c, r + 1)), cells[c]);
    }
    // Copied back, the block is what the cells hold.
    if (!temperatures) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          uitest::CellCentre(grid, pt::kTensileColumn, 2));
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Marked(kept.join(u'\n') + u'\n', Mark()).replace(u'|', u'\t'));
    }
    form->NUndo->trigger();
    for (int r = 1; r <= kept.size(); ++r) QCOMPARE(ui::ToQString(grid.Cells(left, r)), QString());
}

void NumberMarkTest::loadedFileKeepsItsBytesUntilEdited() {
    const files_test::FileContent content = MixedFile();
    const QString loaded = uitest::WriteFileIn(dir, QStringLiteral("mixed.ani"), uitest::FileBytes(content));
    window->LoadByMenu(loaded);
    QVERIFY(window->Capture().shown.empty());

    // Opened in an editor and left unchanged: still the file's bytes.
    uitest::ClickCell(*form->sg_prop, pt::kYieldColumn, 1);
    form->sg_prop->setFocus();
    QTest::keyClick(form->sg_prop, Qt::Key_F2);
    QTRY_VERIFY(form->sg_prop->IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!form->sg_prop->IsEditing());
    const QString same = dir.filePath(QStringLiteral("same.ani"));
    window->SaveAsByMenu(same);
    QCOMPARE(ReadAll(same), ReadAll(loaded));

    // An edited cell alone takes the regional mark.
    uitest::TypeIntoCell(*form->sg_prop, pt::kTensileColumn, 2, QStringLiteral("420.75"));
    const QString edited = dir.filePath(QStringLiteral("edited.ani"));
    window->SaveAsByMenu(edited);
    files_test::FileContent expected = content;
    const auto mark = static_cast<char>(Mark());
    expected.cell = [cell = content.cell, mark](int c, int r) {
        return c == pt::kTensileColumn && r == 2 ? std::string("420") + mark + "75" : cell(c, r);
    };
    QCOMPARE(ReadAll(edited), uitest::FileBytes(expected));
}

void NumberMarkTest::copiesAndReportCarryTheMark() {
    const ui::TextGrid& grid = *form->sg_prop;
    CopyTheMixedFile(pt::kGradeColumn);
    QCOMPARE(
        QGuiApplication::clipboard()->text(),
        Marked(QStringLiteral("12X18H10T\t20\t333#3\t440#5\n08.5\t150#5\t\t420\nSt3\t300#0\t281#25\t1#5E2\n"), Mark()));
    // The cells themselves are the file's.
    QCOMPARE(grid.Cells(pt::kYieldColumn, 1), u"333.3");

    const report::ReportData data = ui::ReportDataOf(*form);
    QCOMPARE(data.yieldFactor, Marked(QStringLiteral("1#5"), Mark()));
    QCOMPARE(data.tensileFactor, Marked(QStringLiteral("2#6"), Mark()));
    QCOMPARE(data.properties.rows.at(2).mid(0, pt::kColumnsOfEveryFile),
             Marked(QStringLiteral("3|St3|300#0|281#25|1#5E2"), Mark()).split(u'|'));
    QCOMPARE(data.properties.rows.at(1).at(1), QStringLiteral("08.5"));
    QCOMPARE(data.stresses.rows.at(1).at(2), Marked(QStringLiteral("150#5"), Mark()));
    QCOMPARE(data.temperatures.rows.at(0).at(0), Marked(QStringLiteral("37#5"), Mark()));
    QCOMPARE(data.temperatures.rows.at(1).at(0), Marked(QStringLiteral("100#25"), Mark()));
    // Not one number in the report's tables carries the other mark.
    const QChar other = Mark() == u'.' ? QChar(u',') : QChar(u'.');
    const QRegularExpression otherMarkNumber(QStringLiteral("^ *[-+]?\\d*\\%1\\d*(E[-+]?\\d+)? *$").arg(other));
    for (const report::ReportTable* table : {&data.properties, &data.temperatures, &data.stresses})
        for (const QStringList& row : table->rows)
            for (int c = 0; c < row.size(); ++c)
                if (table == &data.temperatures || c != pt::kGradeColumn)
                    QVERIFY2(!otherMarkNumber.match(row.at(c)).hasMatch(), qPrintable(row.join(u'|')));
}

// The copied block through Calc's own text import, in the language of the
// run's settings: every number must arrive as a number, not as text.
void NumberMarkTest::calcReadsCopiedNumbers() {
    if (QStringLiteral(INTERP_SOFFICE).isEmpty())
        QSKIP("LibreOffice Calc is not installed (package libreoffice-calc-nogui)");
    CopyTheMixedFile(pt::kTemperatureColumn);
    const QString pasted =
        uitest::WriteFileIn(dir, QStringLiteral("pasted.txt"), QGuiApplication::clipboard()->text().toUtf8());

    // Text import options: tab, quote, UTF-8, from line 1, standard cells,
    // the language (Russian under a comma, English (US) under a point).
    const QString language = Mark() == u',' ? QStringLiteral("1049") : QStringLiteral("1033");
    using externaltool::ToolPath;
    const externaltool::ToolRun convert = externaltool::RunTool(
        QStringLiteral(INTERP_SOFFICE),
        {QStringLiteral("-env:UserInstallation=file://") + ToolPath(dir.filePath(QStringLiteral("profile"))),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--infilter=Text - txt - csv (StarCalc):9,34,76,1,,") + language,
         QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"), ToolPath(dir.path()),
         ToolPath(pasted)},
        180000);
    QVERIFY(convert.finished);
    const QByteArray sheet = ReadAll(dir.filePath(QStringLiteral("pasted.fods")));
    QVERIFY2(!sheet.isEmpty(), (convert.out + convert.err).constData());

    // The value type and value of every non-empty cell, row by row.
    const QRegularExpression cell(
        QStringLiteral("<table:table-cell[^>]*office:value-type=\"(\\w+)\"(?:[^>]*"
                       "office:value=\"([^\"]*)\")?"));
    QStringList cells;
    for (auto it = cell.globalMatch(QString::fromUtf8(sheet)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        cells << m.captured(1) + QLatin1Char(':') + m.captured(2);
    }
    QCOMPARE(cells,
             (QStringList{QStringLiteral("float:20"), QStringLiteral("float:333.3"), QStringLiteral("float:440.5"),
                          QStringLiteral("float:150.5"), QStringLiteral("float:420"), QStringLiteral("float:300"),
                          QStringLiteral("float:281.25"), QStringLiteral("float:150")}));
}

QTEST_MAIN(NumberMarkTest)
#include "NumberMarkTest.moc"
