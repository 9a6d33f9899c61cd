// What the window shows is what the file holds: a file cut inside its last
// value says so, characters the code page lacks are asked about before a save
// and shown as saved, the caption names the file Save writes, a file that is
// no property file is named as such, a row without numbers has no allowable
// stress, and the checked design code is the one whose factors the boxes hold
// (the one chosen while they are its own).

#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "WindowTexts.h"
#include "bridge/QtText.h"
#include "core/DataSource.h"
#include "core/PropertyTable.h"
#include "ui/DataChecker.h"
#include "ui/Desktop.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace {

using namespace uitest::texts;

const QString kCaption = QStringLiteral("Интерполирование физико-механических свойств, версия 1.0");

// A table of two rows whose last value (row 2's tensile strength) is 480,62.
files_test::FileContent TwoRows() {
    return {
        .texts = {"1,5", "2,4", "1", "3", "2"}, .rowCount = 3, .cell = [](int c, int r) -> std::string {
            const char* cells[5][2] = {{"1", "2"}, {"St3", "St3"}, {"20", "100"}, {"240", "230"}, {"450", "480,62"}};
            return cells[c][r - 1];
        }};
}

}  // namespace

class ShownAsSavedTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileCutInsideItsLastValueSaysSo();
    void charactersWithoutAByteAreAskedAboutAndShownAsSaved();
    void interpolatedRowKeepsItsMarkThroughSubstitutes();
    void captionNamesTheFileSaveWrites();
    void notAPropertyFileIsNamedAndNotRemembered_data();
    void notAPropertyFileIsNamedAndNotRemembered();
    void rowWithoutNumbersHasNoStress();
    void checkedDesignCodeFollowsTheFactors();
    void chosenDesignCodeIsKeptByLoadUndoAndNew();

private:
    QString Write(const QString& name, const QByteArray& bytes);
    QString Cell(int col, int row) const { return ui::ToQString(form->sg_prop->Cells(col, row)); }

    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;
    uitest::MessageCapture* capture = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
};

void ShownAsSavedTest::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    ui::RecentFiles::Clear();
    window = std::make_unique<uitest::WindowFixture>();
    form = &window->Form();
    capture = &window->Capture();
}

void ShownAsSavedTest::cleanup() {
    form = nullptr;
    capture = nullptr;
    window.reset();
    dir.reset();
}

QString ShownAsSavedTest::Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) return QString();
    return path;
}

// "head -c" of a whole file: the last value 480,62 becomes "48"; the window
// loads it and names the cell and the text it took.
void ShownAsSavedTest::fileCutInsideItsLastValueSaysSo() {
    const QByteArray whole = uitest::FileBytes(TwoRows());
    const QString path = Write(QStringLiteral("cut.ani"), whole.left(whole.size() - 6));
    form->OpenFile(path);
    QCOMPARE(Cell(4, 2), QStringLiteral("48"));
    QCOMPARE(capture->Messages(),
             QStringList{QStringLiteral("Файл, возможно, обрезан: его последняя строка (18) не закончена. Строка 2, "
                                        "«Предел прочности, МПа»: загружено «48».")});
    QCOMPARE(QString::fromStdString(CurrentFileName), path);
}

// Нет keeps the window and the file as they are; Да saves with substitutes,
// the window then shows them and counts as saved; undo gives the typed
// characters back.
void ShownAsSavedTest::charactersWithoutAByteAreAskedAboutAndShownAsSaved() {
    QVERIFY(window->Show());
    const QString typed = QStringLiteral("AISI 321 ≈ 12Х18Н10Т ★");
    uitest::TypeIntoCell(*form->sg_prop, 1, 1, typed);
    QCOMPARE(Cell(1, 1), typed);
    const QString path = dir->filePath(QStringLiteral("steel.ani"));
    const QString question = QStringLiteral(
        "Этих символов нет в кодировке файла (Windows-1251), в файл они будут записаны заменами (похожими буквами "
        "или «?»):\nСтрока 1, «Марка стали»: «AISI 321 ≈ 12Х18Н10Т ★» — ≈ → ?, ★ → ?\nСохранить с заменами?");

    capture->answers = {true, false};  // create the file; keep the characters
    window->SaveAsByMenu(path);
    QCOMPARE(capture->Questions().last(), question);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(Cell(1, 1), typed);
    QVERIFY(form->Modified());
    QVERIFY(CurrentFileName.empty());

    capture->shown.clear();
    capture->answers = {true, true};
    window->SaveAsByMenu(path);
    QCOMPARE(capture->Questions().last(), question);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(
        file.readAll().contains("AISI 321 ? 12\xD5"
                                "18\xCD"
                                "10\xD2 ?\r\n"));
    QCOMPARE(Cell(1, 1), QStringLiteral("AISI 321 ? 12Х18Н10Т ?"));
    QVERIFY(!form->Modified());

    // The window equals the file: a fresh window loads the same.
    TForm1 fresh;
    QVERIFY(fresh.LoadPropertyFile(path.toStdString()).loaded);
    QCOMPARE(ui::ToQString(fresh.sg_prop->Cells(1, 1)), Cell(1, 1));

    form->NUndo->trigger();
    QCOMPARE(Cell(1, 1), typed);
    QVERIFY(form->Modified());
}

// A row marked as written by "Интерполировать" keeps its mark when the save's
// substitutes change its texts: in the window, after undo and redo of that
// save, and in the saved file. (The command itself writes numbers; a mark
// with such a character is given here through the data source.)
void ShownAsSavedTest::interpolatedRowKeepsItsMarkThroughSubstitutes() {
    namespace pt = core::property_table;
    QVERIFY(window->Show());
    const char16_t* const rows[3][3] = {{u"20", u"240", u"450"}, {u"100 ★", u"230", u"440"}, {u"300", u"200", u"400"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 3; ++c) form->sg_prop->SetCell(pt::kTemperatureColumn + c, r, rows[r - 1][c]);
    core::DataSource source;
    source.interpolated = {core::RowMark(form->sg_prop->Store(), 2)};
    form->SetSource(source);
    const auto marked = [this] {
        form->Checks->Current();
        QList<int> found;
        for (int r = 1; r < form->sg_prop->RowCount(); ++r)
            for (const int c : pt::kStrengthColumns)
                if (form->sg_prop->MarkOf(c, r).note.contains(QStringLiteral("«Интерполировать»"))) found << r * 10 + c;
        return found;
    };
    const QList<int> row2{2 * 10 + pt::kYieldColumn, 2 * 10 + pt::kTensileColumn};
    QCOMPARE(marked(), row2);

    const QString path = dir->filePath(QStringLiteral("marked.ani"));
    capture->answers = {true, true};  // create the file; save with substitutes
    window->SaveAsByMenu(path);
    QCOMPARE(Cell(pt::kTemperatureColumn, 2), QStringLiteral("100 ?"));
    QCOMPARE(marked(), row2);
    form->NUndo->trigger();
    QCOMPARE(Cell(pt::kTemperatureColumn, 2), QStringLiteral("100 ★"));
    QCOMPARE(marked(), row2);
    form->NRedo->trigger();
    QCOMPARE(Cell(pt::kTemperatureColumn, 2), QStringLiteral("100 ?"));
    QCOMPARE(marked(), row2);

    TForm1 fresh;
    QVERIFY(fresh.LoadPropertyFile(path.toStdString()).loaded);
    QVERIFY(fresh.SourceForFile().interpolated == form->SourceForFile().interpolated);
    QCOMPARE(core::InterpolatedRowsOf(fresh.sg_prop->Store(), fresh.Source().interpolated), std::vector<int>{2});
}

// The caption names the file Save writes and marks unsaved changes; without a
// file it is the designed one exactly.
void ShownAsSavedTest::captionNamesTheFileSaveWrites() {
    QCOMPARE(form->windowTitle(), kCaption);
    QVERIFY(!form->isWindowModified());
    QVERIFY(window->Show());
    uitest::TypeIntoCell(*form->sg_prop, 1, 1, QStringLiteral("Ст3"));
    QCOMPARE(form->windowTitle(), kCaption);

    const QString path = dir->filePath(QStringLiteral("ст3.ani"));
    window->SaveAsByMenu(path);
    QCOMPARE(form->windowTitle(), QStringLiteral("ст3.ani[*] — ") + kCaption);
    QCOMPARE(form->windowFilePath(), path);
    QVERIFY(!form->isWindowModified());

    uitest::TypeIntoCell(*form->sg_prop, 1, 2, QStringLiteral("09Г2С"));
    QVERIFY(form->isWindowModified());
    form->NUndo->trigger();
    QVERIFY(!form->isWindowModified());
    form->NRedo->trigger();
    QVERIFY(form->isWindowModified());
    form->N3->trigger();
    QVERIFY(!form->isWindowModified());

    // A design temperature is a change too.
    uitest::TypeIntoCell(*form->TS_Temp->grid, ui::TemperaturePage::kTemperatureColumn, 1, QStringLiteral("50"));
    QVERIFY(form->isWindowModified());

    const QString other = Write(QStringLiteral("other.ani"), uitest::FileBytes(TwoRows()));
    capture->choices = {ui::Answer::No};
    window->LoadByMenu(other);
    QCOMPARE(form->windowTitle(), QStringLiteral("other.ani[*] — ") + kCaption);
    QVERIFY(!form->isWindowModified());
}

void ShownAsSavedTest::notAPropertyFileIsNamedAndNotRemembered_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("version");
    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("cursor") << QByteArray("\0\0\2\0\1\0  \0\0\x0F\0\x10\0", 14) << false;
    QTest::newRow("other version") << uitest::FileBytes({.version = "1.1"}) << true;
}

// Every load by name (the command line, a drop, the recent files) says the
// same, keeps the table and leaves the recent files as they were.
void ShownAsSavedTest::notAPropertyFileIsNamedAndNotRemembered() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, version);
    const QString path = Write(QStringLiteral("picture.ani"), bytes);
    const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
    form->OpenFile(path);
    QCOMPARE(capture->Messages(),
             QStringList{version ? VersionMessage(QStringLiteral("1.1")) : NotPropertyFileMessage(path)});
    QCOMPARE(uitest::Differences(before, uitest::SnapshotOf(*form)), QStringList());
    QVERIFY(!ui::RecentFiles::Files().contains(path));
    QVERIFY(CurrentFileName.empty());
}

// A typo or an empty cell gives no stress (not 0); rows with numbers keep the
// rule, a strength of 0 included.
void ShownAsSavedTest::rowWithoutNumbersHasNoStress() {
    QVERIFY(window->Show());
    ui::TextGrid& prop = *form->sg_prop;
    uitest::TypeIntoCell(prop, 3, 1, QStringLiteral("21l"));
    uitest::TypeIntoCell(prop, 4, 1, QStringLiteral("450"));
    uitest::TypeIntoCell(prop, 3, 2, QStringLiteral("0"));
    uitest::TypeIntoCell(prop, 4, 2, QStringLiteral("0"));
    QTabBar* tabs = form->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QCOMPARE(ui::ToQString(form->sg_sigma->Cells(3, 1)), QString());
    QCOMPARE(ui::ToQString(form->sg_sigma->Cells(3, 2)), QStringLiteral("0"));
    QCOMPARE(ui::ToQString(form->sg_sigma->Cells(3, 3)), QString());
    QVERIFY(capture->shown.empty());
}

// After a load, every typed change and an undo, the checked button is the
// code whose factors the boxes hold, none for other factors; the factor texts
// stay as they are (no click).
void ShownAsSavedTest::checkedDesignCodeFollowsTheFactors() {
    QVERIFY(window->Show());
    const auto checked = [this] {
        int index = -1;
        for (int i = 0; i < 2; ++i)
            if (form->RG_Norm->Item(i)->isChecked()) index = i;
        return index;
    };
    form->OpenFile(Write(QStringLiteral("vessels.ani"), uitest::FileBytes(TwoRows())));
    QCOMPARE(form->RG_Norm->ItemIndex(), 1);
    QCOMPARE(checked(), 1);
    QCOMPARE(form->ed_np->text(), QStringLiteral("1,5"));
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2,4"));

    uitest::ReplaceText(form->ed_nm, QStringLiteral("2.5"));
    QCOMPARE(form->RG_Norm->ItemIndex(), -1);
    QCOMPARE(checked(), -1);
    uitest::ReplaceText(form->ed_nm, QStringLiteral("2.60"));
    QCOMPARE(form->RG_Norm->ItemIndex(), 0);
    QCOMPARE(checked(), 0);
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.60"));

    // The typing in one box is one step.
    form->NUndo->trigger();
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2,4"));
    QCOMPARE(checked(), 1);
    form->NRedo->trigger();
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.60"));
    QCOMPARE(checked(), 0);

    // With none checked, a click on a code sets its factors.
    uitest::ReplaceText(form->ed_np, QStringLiteral("3"));
    QCOMPARE(checked(), -1);
    uitest::ClickRadio(form->RG_Norm->Item(1));
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    QCOMPARE(form->ed_nm->text(), QStringLiteral("2.4"));
    QCOMPARE(checked(), 1);
    QVERIFY(capture->shown.empty());
}

// The code a file keeps (its "@NORM" block) is the chosen one: checked while
// the factors are its own, kept while they are not, so typing them back
// checks it again. Undo of the load, a click and "Новый" take the choice
// with them; a block that names no code is said and the factors decide.
void ShownAsSavedTest::chosenDesignCodeIsKeptByLoadUndoAndNew() {
    QVERIFY(window->Show());
    files_test::FileContent plants;  // the factors of the first code
    const QByteArray kept = uitest::FileBytes(plants) + "@NORM\r\n\xC3\xCE\xD1\xD2 14249-89\r\n";
    form->OpenFile(Write(QStringLiteral("kept.ani"), kept));
    QVERIFY(capture->shown.empty());
    QCOMPARE(form->ChosenDesignCode(), std::optional<int>(1));
    QCOMPARE(form->RG_Norm->ItemIndex(), 0);
    uitest::ReplaceText(form->ed_nm, QStringLiteral("2,4"));
    QCOMPARE(form->RG_Norm->ItemIndex(), 1);
    QCOMPARE(form->ChosenDesignCode(), std::optional<int>(1));

    form->NUndo->trigger();  // the typing
    form->NUndo->trigger();  // the load
    QCOMPARE(form->ChosenDesignCode(), std::nullopt);
    QCOMPARE(form->RG_Norm->ItemIndex(), 0);
    form->NRedo->trigger();
    QCOMPARE(form->ChosenDesignCode(), std::optional<int>(1));
    QCOMPARE(form->RG_Norm->ItemIndex(), 0);
    form->NRedo->trigger();
    QCOMPARE(form->RG_Norm->ItemIndex(), 1);

    uitest::ClickRadio(form->RG_Norm->Item(0));
    QCOMPARE(form->ChosenDesignCode(), std::optional<int>(0));
    form->NUndo->trigger();
    QCOMPARE(form->ChosenDesignCode(), std::optional<int>(1));
    QCOMPARE(form->RG_Norm->ItemIndex(), 1);
    form->NRedo->trigger();
    QCOMPARE(form->ChosenDesignCode(), std::optional<int>(0));
    QCOMPARE(form->RG_Norm->ItemIndex(), 0);

    form->NNew->trigger();
    capture->shown.clear();  // the unsaved-changes question
    QCOMPARE(form->ChosenDesignCode(), std::nullopt);

    form->OpenFile(Write(QStringLiteral("unknown.ani"), uitest::FileBytes(plants) + "@NORM\r\nX\r\n"));
    QCOMPARE(capture->Messages(),
             QStringList{QStringLiteral("Нормы расчета в файле повреждены: неизвестные нормы «X»; нормы выбраны по "
                                        "коэффициентам запаса.")});
    capture->shown.clear();
    QCOMPARE(form->ChosenDesignCode(), std::nullopt);
    QCOMPARE(form->RG_Norm->ItemIndex(), 0);
}

QTEST_MAIN(ShownAsSavedTest)
#include "ShownAsSavedTest.moc"
