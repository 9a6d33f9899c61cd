// The checks and the data source in the window: "Источник данных…" is one
// undo step and goes with the file; "Интерполировать" marks the row it wrote
// and hints when the line skips a measured row; a faulty cell is marked with
// its hint, which the third tab lists; the units option adds kgf/mm² on the
// tab only; a copy offers an HTML table.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "bridge/QtText.h"
#include "core/DataChecks.h"
#include "core/PropertyTable.h"
#include "ui/DataChecker.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace {

using Page = ui::TemperaturePage;

using uitest::Sep;

// Rows 1..3: 20 °C, an empty 60 °C row, 100 °C; row 4 a 200 °C row.
void Fill(TForm1& form) {
    form.sg_prop->SetRowCount(5);
    form.sg_prop->EditCells([](core::CellStore& cells) {
        core::property_table::Renumber(cells);
        const char16_t* rows[4][3] = {
            {u"20", u"345", u"490"}, {u"60", u"", u""}, {u"100", u"315", u"470"}, {u"200", u"285", u"450"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) cells.SetCell(c + 2, r + 1, rows[r][c]);
    });
}

// Answers the data-source dialog once it is open: the texts, then OK.
void AnswerSourceDialog(const QString& document, const QString& note) {
    QTimer::singleShot(0, [document, note] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || dialog->objectName() != QStringLiteral("DataSourceDialog")) continue;
            dialog->findChild<QLineEdit*>(QStringLiteral("ed_document"))->setText(document);
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("ed_note"))->setPlainText(note);
            dialog->accept();
        }
    });
}

}  // namespace

class DataChecksWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<uitest::WindowFixture>();
        form = &window->Form();
    }
    void cleanup() {
        form = nullptr;
        window.reset();
    }

    void sourceIsOneUndoStepAndGoesWithTheFile();
    void interpolatedRowIsMarkedAndHinted();
    void typedOverMarkComesBackOnlyByUndo();
    void staleMarkIsHintedUntilInterpolatedAgain();
    void faultyCellIsMarkedAndListed();
    void hintsFollowPastedAndMovedRows();
    void unitsOptionChangesTheDisplayOnly();
    void copyOffersAnHtmlTable();

private:
    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;
};

void DataChecksWindowTest::sourceIsOneUndoStepAndGoesWithTheFile() {
    QVERIFY(!form->Modified());
    QAction* action = form->findChild<QAction*>(QStringLiteral("NSource"));
    QVERIFY(action);
    AnswerSourceDialog(QStringLiteral("ГОСТ 34233.1-2017"), QStringLiteral("две\nстроки"));
    action->trigger();
    QCOMPARE(ui::ToQString(form->Source().document), QStringLiteral("ГОСТ 34233.1-2017"));
    QCOMPARE(ui::ToQString(form->Source().note), QStringLiteral("две\nстроки"));
    QVERIFY(form->Modified());
    form->NUndoClick();
    QVERIFY(form->Source().Empty());
    QVERIFY(!form->Modified());
    form->NRedoClick();
    QCOMPARE(ui::ToQString(form->Source().document), QStringLiteral("ГОСТ 34233.1-2017"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ani"));
    window->SaveAsByMenu(path);
    QVERIFY(!form->Modified());
    const core::DataSource saved = form->Source();
    uitest::WindowFixture other;
    other.LoadByMenu(path);
    QCOMPARE(other.Form().Source(), saved);
    // Undoing the load takes the source back with the table.
    other.Form().NUndoClick();
    QVERIFY(other.Form().Source().Empty());
}

void DataChecksWindowTest::interpolatedRowIsMarkedAndHinted() {
    Fill(*form);
    // First 1 (20 °C), second 4 (200 °C), result 2 (60 °C): row 3 lies between.
    form->CB_1->SetText(u"1");
    form->CB_2->SetText(u"4");
    form->CB->SetText(u"2");
    form->BitBtn1->click();
    QVERIFY(!form->sg_prop->Cells(3, 2).empty());
    QVERIFY2(form->info->text().contains(QStringLiteral("есть строка 3")), qPrintable(form->info->text()));
    QCOMPARE(form->Checks->Current().interpolatedRows, std::vector<int>{2});
    const ui::TextGrid::CellMark mark = form->sg_prop->MarkOf(3, 2);
    QVERIFY(mark.note.contains(QStringLiteral("Интерполировать")));
    QVERIFY(form->sg_prop->MarkOf(3, 1).note.isEmpty());

    // The third tab names it when it is one of the rows used.
    form->TS_Temp->SetTemperatures({u"40"});
    form->TS_Temp->Refresh();
    QVERIFY2(ui::ToQString(form->TS_Temp->grid->Cells(Page::kNoteColumn, 1))
                 .contains(QStringLiteral("строка 2 интерполирована")),
             qPrintable(ui::ToQString(form->TS_Temp->grid->Cells(Page::kNoteColumn, 1))));

    // Undo takes the values and the mark back (after the design temperature,
    // a step of its own); typing over a value drops the mark.
    form->NUndoClick();
    QCOMPARE(form->TS_Temp->Temperatures(), std::vector<std::u16string>{});
    form->NUndoClick();
    QVERIFY(form->Checks->Current().interpolatedRows.empty());
    form->NRedoClick();
    QCOMPARE(form->Checks->Current().interpolatedRows, std::vector<int>{2});
    form->sg_prop->SetCell(3, 2, u"1");
    QVERIFY(form->Checks->Current().interpolatedRows.empty());
}

// Regression "a mark that comes back by itself": 236.11 typed over with 236
// and typed back is no longer what the command wrote; Save keeps no mark, and
// only undoing the typing brings it back.
void DataChecksWindowTest::typedOverMarkComesBackOnlyByUndo() {
    QVERIFY(window->Show());
    Fill(*form);
    form->BitBtn1->click();  // 1, 3, 2: row 2 at 60 °C
    const QString written = ui::ToQString(form->sg_prop->Cells(3, 2));
    QCOMPARE(written, Sep("330"));
    QCOMPARE(form->Checks->Current().interpolatedRows, std::vector<int>{2});
    uitest::TypeIntoCell(*form->sg_prop, 3, 2, QStringLiteral("236"));
    QVERIFY(form->Checks->Current().interpolatedRows.empty());
    uitest::TypeIntoCell(*form->sg_prop, 3, 2, written);
    QCOMPARE(ui::ToQString(form->sg_prop->Cells(3, 2)), written);
    QVERIFY(form->Checks->Current().interpolatedRows.empty());
    QVERIFY(form->sg_prop->MarkOf(3, 2).note.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("typed.ani"));
    window->SaveAsByMenu(path);
    QVERIFY(!uitest::ReadFile(path).contains("@SOURCE"));
    uitest::WindowFixture other;
    other.LoadByMenu(path);
    QVERIFY(other.Form().Checks->Current().interpolatedRows.empty());

    form->NUndoClick();
    QCOMPARE(ui::ToQString(form->sg_prop->Cells(3, 2)), QStringLiteral("236"));
    QVERIFY(form->Checks->Current().interpolatedRows.empty());
    form->NUndoClick();
    QCOMPARE(ui::ToQString(form->sg_prop->Cells(3, 2)), written);
    QCOMPARE(form->Checks->Current().interpolatedRows, std::vector<int>{2});
    form->NRedoClick();
    QVERIFY(form->Checks->Current().interpolatedRows.empty());
}

// Row 2 interpolated from rows 1 and 3, then row 3's yield retyped: the row's
// cell and the changed one carry the hint, the third tab lists it; a save and
// a load keep it; undo takes it away and redo back; "Интерполировать" again
// clears it.
void DataChecksWindowTest::staleMarkIsHintedUntilInterpolatedAgain() {
    QVERIFY(window->Show());
    Fill(*form);
    form->CB_1->SetText(u"3");  // the two rows the other way round
    form->CB_2->SetText(u"1");
    form->BitBtn1->click();
    QCOMPARE(ui::ToQString(form->sg_prop->Cells(3, 2)), Sep("330"));
    const auto stale = [](TForm1& f) {
        for (const core::DataWarning& w : *f.Checks->Current().warnings)
            if (w.kind == core::CheckKind::StaleInterpolation) return ui::ToQString(w.text);
        return QString();
    };
    QCOMPARE(stale(*form), QString());
    form->sg_prop->SetCell(3, 3, u"305");
    const QString hint =
        Sep("Строка 2 получена интерполированием между строками 3 (100 град) и 1 (20 град), но в строке 3 предел "
            "текучести теперь 305 (был 315): выполните «Интерполировать» заново");
    QCOMPARE(stale(*form), hint);
    QVERIFY(form->sg_prop->MarkOf(3, 2).note.contains(hint));
    QVERIFY(form->sg_prop->MarkOf(3, 3).note.contains(hint));
    form->TS_Temp->Refresh();
    QVERIFY2(form->TS_Temp->note->text().contains(hint), qPrintable(form->TS_Temp->note->text()));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stale.ani"));
    window->SaveAsByMenu(path);
    QVERIFY(uitest::ReadFile(path).contains("@FROM"));
    uitest::WindowFixture other;
    other.LoadByMenu(path);
    QCOMPARE(other.Form().Checks->Current().interpolatedRows, std::vector<int>{2});
    QCOMPARE(stale(other.Form()), hint);

    form->NUndoClick();
    QCOMPARE(stale(*form), QString());
    form->NRedoClick();
    QCOMPARE(stale(*form), hint);
    form->BitBtn1->click();
    QCOMPARE(ui::ToQString(form->sg_prop->Cells(3, 2)), Sep("325"));
    QCOMPARE(stale(*form), QString());
    QCOMPARE(form->Checks->Current().interpolatedRows, std::vector<int>{2});
    form->NUndoClick();
    QCOMPARE(stale(*form), hint);
}

void DataChecksWindowTest::faultyCellIsMarkedAndListed() {
    Fill(*form);
    form->sg_prop->SetCell(3, 3, u"600");  // yield above tensile at 100 °C
    const ui::DataChecker::Result& result = form->Checks->Current();
    QVERIFY(!result.warnings->empty());
    QVERIFY(form->sg_prop->MarkOf(3, 3).note.contains(QStringLiteral("больше предела прочности")));
    QVERIFY(form->sg_prop->MarkOf(4, 3).note.isEmpty());
    form->TS_Temp->Refresh();
    QVERIFY(form->TS_Temp->note->text().contains(QStringLiteral("Замечания к данным")));
    QVERIFY(form->TS_Temp->note->text().contains(QStringLiteral("Строка 3: предел текучести 600")));
    // A hint never changes a cell.
    QCOMPARE(ui::ToQString(form->sg_prop->Cells(3, 3)), QStringLiteral("600"));
}

// A hint follows the cells it is about: a pasted faulty row is marked where
// it lands, deleting a row above it moves the mark with it, and undo and redo
// take the marks back with the cells.
void DataChecksWindowTest::hintsFollowPastedAndMovedRows() {
    Fill(*form);
    ui::TextGrid& grid = *form->sg_prop;
    // The rows whose yield cell carries the yield-above-tensile hint.
    const auto marked = [&] {
        form->Checks->Current();
        std::vector<int> rows;
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.MarkOf(3, r).note.contains(QStringLiteral("больше предела прочности"))) rows.push_back(r);
        return rows;
    };
    QCOMPARE(marked(), std::vector<int>{});
    uitest::ClickCell(grid, 2, 2);
    grid.setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("60\t500\t480\n"));
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ui::ToQString(grid.Cells(3, 2)), QStringLiteral("500"));
    QCOMPARE(marked(), std::vector<int>{2});
    QVERIFY(form->Checks->Current().warnings->front().text.find(u"Строка 2:") == 0);

    uitest::ClickCell(grid, 1, 1);
    form->bb_main_del->click();
    QCOMPARE(ui::ToQString(grid.Cells(2, 1)), QStringLiteral("60"));
    QCOMPARE(marked(), std::vector<int>{1});
    QVERIFY(form->Checks->Current().warnings->front().text.find(u"Строка 1:") == 0);

    form->NUndoClick();
    QCOMPARE(marked(), std::vector<int>{2});
    form->NUndoClick();
    QCOMPARE(marked(), std::vector<int>{});
    form->NRedoClick();
    QCOMPARE(marked(), std::vector<int>{2});
}

void DataChecksWindowTest::unitsOptionChangesTheDisplayOnly() {
    Fill(*form);
    form->TS_Temp->SetTemperatures({u"20"});
    form->TS_Temp->Refresh();
    QCOMPARE(ui::ToQString(form->TS_Temp->grid->Cells(Page::kYieldColumn, 1)), QStringLiteral("345"));
    form->History().CloseLoose();
    const int steps = form->History().Count();
    form->TS_Temp->units->setCurrentIndex(1);
    form->TS_Temp->Refresh();
    // 345 / 9.80665 = 35.18…
    QCOMPARE(ui::ToQString(form->TS_Temp->grid->Cells(Page::kYieldColumn, 1)), Sep("345 (35.18)"));
    QCOMPARE(form->TS_Temp->Figures().lines.front().yield, u"345");
    QCOMPARE(ui::ToQString(form->sg_prop->Cells(3, 1)), QStringLiteral("345"));
    QCOMPARE(form->History().Count(), steps);  // a view, not an edit
}

void DataChecksWindowTest::copyOffersAnHtmlTable() {
    Fill(*form);
    form->sg_prop->SetCell(1, 1, u"a<b");
    form->sg_prop->setCurrentIndex(form->sg_prop->Model()->IndexOf(1, 1));
    form->sg_prop->selectionModel()->select(
        QItemSelection(form->sg_prop->Model()->IndexOf(1, 1), form->sg_prop->Model()->IndexOf(2, 1)),
        QItemSelectionModel::ClearAndSelect);
    form->sg_prop->CopySelection();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasHtml());
    QVERIFY2(data->html().contains(QStringLiteral("<tr><td>a&lt;b</td><td>20</td></tr>")), qPrintable(data->html()));
    QCOMPARE(data->text(), QStringLiteral("a<b\t20\n"));
}

QTEST_MAIN(DataChecksWindowTest)
#include "DataChecksWindowTest.moc"
