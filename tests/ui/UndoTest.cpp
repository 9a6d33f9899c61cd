// Undo and redo in the main window, and the question about unsaved work: each
// kind of step undone and redone gives back the exact texts, lists, counts and
// current cell with only the notifications the restored state implies; more
// than a hundred steps; the clean state after undoing back to a load or save;
// "Сохранить изменения?" answered each way on closing and on loading.

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "WindowTexts.h"
#include "bridge/QtText.h"
#include "core/NumberText.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace {

using namespace uitest::texts;

// A file of five data rows "cR" in every column but the numbers, factors 1.4 / 2.2
// and selectors 1, 4, 2.
QByteArray FiveRowFile() {
    return uitest::FileBytes({.texts = {"1.4", "2.2", "1", "4", "2"}, .rowCount = 6, .cell = uitest::NumberedCell});
}

// What a step must give back: everything but the status line, the captions,
// the page and the allowable-stress table (none of them data); the file the
// window is bound to and the temperature list are data.
uitest::WindowSnapshot DataOf(uitest::WindowSnapshot s) {
    s.info.clear();
    s.addCaption.clear();
    s.delCaption.clear();
    s.page = 0;
    s.sigma = {};
    return s;
}

// The menu item's text without its mnemonic mark.
QString Caption(const QAction* action) { return action->text().remove(u'&'); }

struct Notified {
    std::vector<std::pair<int, int>> cells;  // select-cell notifications of sg_prop
    int np = 0;                              // ed_np change
    int nm = 0;                              // ed_nm change
    int selectors = 0;                       // any selector's click or change
    int designCode = 0;                      // RG_Norm click
};

}  // namespace

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editMenu();
    void undoOfLoadGivesBackFileAndList_data();
    void undoOfLoadGivesBackFileAndList();
    void oneHistoryForEveryTab();
    void everyKindOfStep_data();
    void everyKindOfStep();
    void stepsAcrossLoadedTable();
    void moreThanHundredSteps();
    void historyBoundedByMemory();
    void shortcutsUndoAndRedo();
    void cleanStateFollowsUndo();
    void unchangedWindowAsksNothing();
    void closeAsks_data();
    void closeAsks();
    void loadAsks_data();
    void loadAsks();

private:
    QString Num(QString pointText) const { return pointText.replace(u'.', QChar(form->DecimalSeparator())); }
    QString Write(const QString& name, const QByteArray& bytes);
    void Load(const QString& path);
    // Wraps the window's handlers to count what undo and redo raise.
    void Listen();
    void Act(const QString& action);
    void FillForInterpolation();

    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;                     // window's
    uitest::MessageCapture* capture = nullptr;  // window's
    std::unique_ptr<QTemporaryDir> dir;
    Notified notified;
};

void UndoTest::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    window = std::make_unique<uitest::WindowFixture>();
    form = &window->Form();
    capture = &window->Capture();
    QVERIFY(window->Show());
    notified = {};
}

void UndoTest::cleanup() {
    form = nullptr;
    capture = nullptr;
    window.reset();
    dir.reset();
}

QString UndoTest::Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) return QString();
    return path;
}

void UndoTest::Load(const QString& path) { window->LoadByMenu(path); }

void UndoTest::Listen() {
    auto select = form->sg_prop->OnSelectCell;
    form->sg_prop->OnSelectCell = [this, select](int col, int row) {
        notified.cells.emplace_back(col, row);
        select(col, row);
    };
    const auto count = [](ui::Event& event, int& counter) {
        ui::Event next = event;
        event = [next, &counter] {
            ++counter;
            if (next) next();
        };
    };
    count(form->ed_np->OnChange, notified.np);
    count(form->ed_nm->OnChange, notified.nm);
    count(form->RG_Norm->OnClick, notified.designCode);
    for (ui::Selector* selector : {form->CB_1, form->CB_2, form->CB}) {
        count(selector->OnClick, notified.selectors);
        count(selector->OnChange, notified.selectors);
    }
}

void UndoTest::FillForInterpolation() {
    const QStringList texts{"20", "245", "440", "35", "", "", "100", "235", "430"};
    for (int i = 0; i < texts.size(); ++i) form->sg_prop->SetCell(2 + i % 3, 1 + i / 3, ui::ToU16(texts.at(i)));
    form->sg_prop->SetCell(3, 2, u"old");
}

void UndoTest::Act(const QString& action) {
    ui::TextGrid& prop = *form->sg_prop;
    if (action == QStringLiteral("typed cell")) {
        uitest::TypeIntoCell(prop, 3, 2, QStringLiteral("245"));
    } else if (action == QStringLiteral("interpolate")) {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    } else if (action == QStringLiteral("add")) {
        QTest::mouseClick(form->bb_main_add, Qt::LeftButton);
    } else if (action == QStringLiteral("delete")) {
        QTest::mouseClick(form->bb_main_del, Qt::LeftButton);
    } else if (action == QStringLiteral("load")) {
        Load(Write(QStringLiteral("five.ani"), FiveRowFile()));
    } else if (action == QStringLiteral("typed factor")) {
        uitest::ReplaceText(form->ed_nm, QStringLiteral("3.1"));
    } else if (action == QStringLiteral("typed selector")) {
        uitest::ReplaceText(form->CB_1->lineEdit(), QStringLiteral("57"));
    } else if (action == QStringLiteral("design code")) {
        QRadioButton* vessels = form->RG_Norm->Item(1);
        uitest::ClickRadio(vessels);
    } else if (action == QStringLiteral("paste")) {
        QGuiApplication::clipboard()->setText(QStringLiteral("p1\tp2\np3\tp4\n"));
        QTest::keyClick(&prop, Qt::Key_V, Qt::ControlModifier);
    } else if (action == QStringLiteral("clear")) {
        QTest::keyClick(&prop, Qt::Key_Delete);
    } else if (action.startsWith(QStringLiteral("temperature")) || action == QStringLiteral("typed temperature")) {
        ui::TemperaturePage& page = *form->TS_Temp;
        form->PageControl1->setCurrentWidget(&page);
        ui::TextGrid& temp = *page.grid;
        temp.setFocus();
        if (action == QStringLiteral("typed temperature")) {
            uitest::TypeIntoCell(temp, 1, 1, QStringLiteral("37,5"));
        } else if (action == QStringLiteral("temperature add")) {
            QTest::mouseClick(page.addButton, Qt::LeftButton);
        } else if (action == QStringLiteral("temperature delete")) {
            QTest::mouseClick(page.deleteButton, Qt::LeftButton);
        } else if (action == QStringLiteral("temperature paste")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("100\n200\n300\n"));
            QTest::keyClick(&temp, Qt::Key_V, Qt::ControlModifier);
        } else if (action == QStringLiteral("temperature clear")) {
            QTest::keyClick(&temp, Qt::Key_Delete);
        }
    }
}

void UndoTest::editMenu() {
    const QList<QAction*> bar = form->MainMenu1->actions();
    QCOMPARE(bar.size(), 3);
    // The menu captions with their mnemonic marks taken out.
    QCOMPARE(bar.at(0)->text().remove(u'&'), QStringLiteral("Файл"));
    QCOMPARE(bar.at(1)->text().remove(u'&'), QStringLiteral("Правка"));
    QCOMPARE(bar.at(1)->menu(), form->NEdit);
    QList<QAction*> edit = form->NEdit->actions();
    edit.removeIf([](const QAction* item) { return item->isSeparator(); });
    QCOMPARE(edit.size(), 7);  // then "Источник данных…" and "Реквизиты отчета…"
    QCOMPARE(edit.mid(0, 5), (QList<QAction*>{form->NUndo, form->NRedo, form->NCut, form->NCopy, form->NPaste}));
    QCOMPARE(edit.at(5)->objectName(), QStringLiteral("NSource"));
    QCOMPARE(edit.at(6)->objectName(), QStringLiteral("NSignature"));
    QCOMPARE(form->NUndo->text().remove(u'&'), QStringLiteral("Отменить"));
    QCOMPARE(form->NRedo->text().remove(u'&'), QStringLiteral("Повторить"));
    QCOMPARE(form->NUndo->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    // Nothing to take yet: both disabled.
    QVERIFY(!form->NUndo->isEnabled());
    QVERIFY(!form->NRedo->isEnabled());
    QCOMPARE(form->NRedo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                                            QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
}

void UndoTest::undoOfLoadGivesBackFileAndList_data() {
    QTest::addColumn<bool>("editA");  // A's state changed before B was loaded (not saved)
    QTest::newRow("A as loaded") << false;
    QTest::newRow("A changed, not saved") << true;
}

// Load A (with a list), load B (with another), undo: the window is A's again,
// bound to A.ani, with A's list; Save then writes A.ani, never B.ani, and only
// A's unsaved state changes A.ani's bytes. Redo binds B again.
void UndoTest::undoOfLoadGivesBackFileAndList() {
    QFETCH(bool, editA);
    const QByteArray aBytes = uitest::FileBytes({.texts = {"1.4", "2.2", "1", "4", "2"},
                                                 .rowCount = 6,
                                                 .cell = uitest::NumberedCell,
                                                 .temperatures = {"20", "150"}});
    const QByteArray bBytes = uitest::FileBytes(
        {.texts = {"1.5", "2.4", "1", "3", "2"}, .rowCount = 4, .cell = uitest::NumberedCell, .temperatures = {"300"}});
    const QString a = Write(QStringLiteral("a.ani"), aBytes);
    const QString b = Write(QStringLiteral("b.ani"), bBytes);
    Load(a);
    QCOMPARE(uitest::SnapshotOf(*form).temperatures, (QStringList{"20", "150"}));
    if (editA) uitest::TypeIntoCell(*form->sg_prop, 1, 2, QStringLiteral("edited"));
    const uitest::WindowSnapshot stateA = uitest::SnapshotOf(*form);
    Load(b);  // asked about A's changes: Нет
    QCOMPARE(CurrentFileName, ui::ToNativePath(b));
    const uitest::WindowSnapshot stateB = uitest::SnapshotOf(*form);
    QCOMPARE(stateB.temperatures, QStringList{"300"});

    form->NUndo->trigger();
    for (const QString& d : uitest::Differences(DataOf(stateA), DataOf(uitest::SnapshotOf(*form))))
        QFAIL(qPrintable(d));
    QCOMPARE(form->Modified(), editA);
    form->N3->trigger();
    QVERIFY(capture->Failures().isEmpty());
    QCOMPARE(uitest::ReadFile(b), bBytes);
    if (!editA) QCOMPARE(uitest::ReadFile(a), aBytes);
    TForm1 fresh;
    QVERIFY(fresh.LoadPropertyFile(ui::ToNativePath(a)).loaded);
    QCOMPARE(uitest::ContentOf(uitest::SnapshotOf(fresh)), uitest::ContentOf(stateA));
    QVERIFY(!form->Modified());

    form->NRedo->trigger();
    for (const QString& d : uitest::Differences(DataOf(stateB), DataOf(uitest::SnapshotOf(*form))))
        QFAIL(qPrintable(d));
    QVERIFY(!form->Modified());

    // Saved under another name, the state stays bound to it through undo and redo.
    const QString c = dir->filePath(QStringLiteral("c.ani"));
    window->SaveAsByMenu(c);
    QCOMPARE(CurrentFileName, ui::ToNativePath(c));
    form->NUndo->trigger();
    QCOMPARE(CurrentFileName, ui::ToNativePath(a));
    form->NRedo->trigger();
    QCOMPARE(CurrentFileName, ui::ToNativePath(c));
    QVERIFY(!form->Modified());
}

// A typed temperature, then Ctrl+Z on the temperature tab: the temperature
// goes, the first tab's typing stays; the next Ctrl+Z takes that and shows the
// first tab. The menu names each step and is disabled at the ends.
void UndoTest::oneHistoryForEveryTab() {
    ui::TextGrid& prop = *form->sg_prop;
    uitest::TypeIntoCell(prop, 2, 1, QStringLiteral("20"));
    form->PageControl1->setCurrentWidget(form->TS_Temp);
    ui::TextGrid& temp = *form->TS_Temp->grid;
    temp.setFocus();
    uitest::TypeIntoCell(temp, 1, 1, QStringLiteral("150"));
    QCOMPARE(Caption(form->NUndo), QStringLiteral("Отменить: ввод"));
    QTest::keyClick(&temp, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(temp.Cells(1, 1), u"");
    QCOMPARE(prop.Cells(2, 1), u"20");
    QCOMPARE(form->PageControl1->currentWidget(), form->TS_Temp);
    QCOMPARE(Caption(form->NRedo), QStringLiteral("Повторить: ввод"));
    QTest::keyClick(&temp, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(prop.Cells(2, 1), u"");
    QCOMPARE(form->PageControl1->currentWidget(), form->TS_Prop);
    QVERIFY(!form->NUndo->isEnabled());
    QCOMPARE(Caption(form->NUndo), QStringLiteral("Отменить"));
    form->NRedo->trigger();
    form->NRedo->trigger();
    QCOMPARE(prop.Cells(2, 1), u"20");
    QCOMPARE(temp.Cells(1, 1), u"150");
    QCOMPARE(form->PageControl1->currentWidget(), form->TS_Temp);
    QVERIFY(!form->NRedo->isEnabled());
    QCOMPARE(Caption(form->NRedo), QStringLiteral("Повторить"));
}

void UndoTest::everyKindOfStep_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("startRows");   // data rows before (added with the Add button)
    QTest::addColumn<int>("currentRow");  // made current before the action
    // The select-cell notifications undo raises (rows), then redo.
    QTest::addColumn<QList<int>>("undoSelects");
    QTest::addColumn<QList<int>>("redoSelects");
    QTest::addColumn<int>("undoNm");  // ed_nm change notifications on undo
    QTest::addColumn<int>("undoNp");
    QTest::addColumn<QString>("name");  // of the step, in "Отменить: …"
    using L = QList<int>;
    const QString typed = QStringLiteral("ввод");
    QTest::newRow("typed cell") << "typed cell" << 3 << 2 << L{} << L{} << 0 << 0 << typed;
    QTest::newRow("interpolate") << "interpolate" << 3 << 1 << L{} << L{} << 0 << 0 << "интерполирование";
    QTest::newRow("add after row 1") << "add" << 3 << 1 << L{1} << L{2} << 0 << 0 << "добавление строки";
    QTest::newRow("add after the last row") << "add" << 4 << 4 << L{4} << L{5} << 0 << 0 << "добавление строки";
    QTest::newRow("delete a middle row") << "delete" << 5 << 2 << L{} << L{} << 0 << 0 << "удаление строки";
    QTest::newRow("delete the last row") << "delete" << 5 << 5 << L{5} << L{4} << 0 << 0 << "удаление строки";
    QTest::newRow("refused delete") << "delete" << 3 << 2 << L{} << L{} << 0 << 0 << "";
    QTest::newRow("load a longer file") << "load" << 3 << 3 << L{} << L{} << 1 << 1 << "загрузка";
    QTest::newRow("load over the current row") << "load" << 7 << 7 << L{7} << L{5} << 1 << 1 << "загрузка";
    QTest::newRow("design code") << "design code" << 3 << 1 << L{} << L{} << 1 << 0 << "выбор норм расчета";
    QTest::newRow("typed factor") << "typed factor" << 3 << 1 << L{} << L{} << 1 << 0 << typed;
    QTest::newRow("typed selector") << "typed selector" << 3 << 1 << L{} << L{} << 0 << 0 << typed;
    QTest::newRow("paste") << "paste" << 3 << 2 << L{} << L{} << 0 << 0 << "вставка";
    QTest::newRow("paste adding rows") << "paste" << 3 << 3 << L{} << L{} << 0 << 0 << "вставка";
    QTest::newRow("Delete key") << "clear" << 3 << 2 << L{} << L{} << 0 << 0 << "очистка";
    // The temperature tab's edits are steps of the same history.
    QTest::newRow("typed temperature") << "typed temperature" << 3 << 1 << L{} << L{} << 0 << 0 << typed;
    QTest::newRow("temperature added") << "temperature add" << 3 << 1 << L{} << L{} << 0 << 0 << "добавление строки";
    QTest::newRow("temperature deleted") << "temperature delete" << 3 << 1 << L{} << L{} << 0 << 0 << "удаление строки";
    QTest::newRow("temperatures pasted") << "temperature paste" << 3 << 1 << L{} << L{} << 0 << 0 << "вставка";
    QTest::newRow("temperature cleared") << "temperature clear" << 3 << 1 << L{} << L{} << 0 << 0 << "очистка";
}

void UndoTest::everyKindOfStep() {
    QFETCH(QString, action);
    QFETCH(int, startRows);
    QFETCH(int, currentRow);
    QFETCH(QList<int>, undoSelects);
    QFETCH(QList<int>, redoSelects);
    QFETCH(int, undoNm);
    QFETCH(int, undoNp);
    QFETCH(QString, name);
    ui::TextGrid& prop = *form->sg_prop;
    while (prop.RowCount() - 1 < startRows) QTest::mouseClick(form->bb_main_add, Qt::LeftButton);
    // A list of two temperatures, the second one current.
    ui::TextGrid& temp = *form->TS_Temp->grid;
    form->TS_Temp->addButton->click();
    temp.SetCell(1, 1, u"20");
    temp.SetCell(1, 2, u"150");
    // Every cell holds a text of its own, the selectors texts typed by hand.
    for (int r = 1; r < prop.RowCount(); ++r)
        for (int c = 1; c < 5; ++c) prop.SetCell(c, r, ui::ToU16(QStringLiteral("t%1%2").arg(c).arg(r)));
    if (action == QStringLiteral("interpolate")) FillForInterpolation();
    uitest::ReplaceText(form->CB->lineEdit(), QStringLiteral("2"));
    uitest::ReplaceText(form->CB_2->lineEdit(), QStringLiteral("3"));
    uitest::ClickCell(prop, 3, currentRow);
    prop.setFocus();
    const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
    static_cast<void>(form->History().CanUndo());  // the setup's writes are a step of their own
    const int steps = form->History().Count();

    Act(action);
    const uitest::WindowSnapshot after = uitest::SnapshotOf(*form);
    // A load over unsaved work asks first (answered Нет).
    if (action == QStringLiteral("load")) QCOMPARE(capture->Choices(), QStringList{kSaveChangesQuestion});
    QCOMPARE(capture->shown.size(), action == QStringLiteral("load") ? std::size_t{1} : std::size_t{0});
    capture->shown.clear();
    static_cast<void>(form->History().CanUndo());
    if (DataOf(after) == DataOf(before)) {
        // A step that changed nothing is not kept.
        QCOMPARE(form->History().Count(), steps);
        return;
    }
    QCOMPARE(form->History().Count(), steps + 1);
    QCOMPARE(Caption(form->NUndo), QStringLiteral("Отменить: ") + name);
    QVERIFY(form->NUndo->isEnabled());
    QVERIFY(!form->NRedo->isEnabled());

    // Undo and redo bring the tab of the change to front.
    const bool onTemperatures =
        action.startsWith(QStringLiteral("typed temperature")) || action.startsWith(QStringLiteral("temperature"));
    QWidget* changed = onTemperatures ? static_cast<QWidget*>(form->TS_Temp) : form->TS_Prop;
    QWidget* other = onTemperatures ? form->TS_Prop : form->TS_Temp;
    // A load changes both tabs (it empties the list): from a third one, the first comes to front.
    if (action == QStringLiteral("load")) other = form->TS_Sigma;
    form->PageControl1->setCurrentWidget(other);
    Listen();
    form->NUndo->trigger();
    QCOMPARE(form->PageControl1->currentWidget(), changed);
    QCOMPARE(Caption(form->NRedo), QStringLiteral("Повторить: ") + name);
    const uitest::WindowSnapshot undone = uitest::SnapshotOf(*form);
    for (const QString& d : uitest::Differences(DataOf(before), DataOf(undone))) QFAIL(qPrintable("undo: " + d));
    QList<int> rows;
    for (const auto& [col, row] : notified.cells) {
        QCOMPARE(col, 3);
        rows << row;
    }
    QCOMPARE(rows, undoSelects);
    QCOMPARE(notified.nm, undoNm);
    QCOMPARE(notified.np, undoNp);
    QCOMPARE(notified.selectors, 0);
    QCOMPARE(notified.designCode, 0);
    if (!undoSelects.isEmpty()) QCOMPARE(undone.addCaption, AddCaption(QString::number(undoSelects.back())));
    // Of the factors, the yield one comes back last.
    if (undoNp > 0) {
        QCOMPARE(undone.info, kYieldStatus);
    } else if (undoNm > 0) {
        QCOMPARE(undone.info, kTensileStatus);
    }

    notified = {};
    form->PageControl1->setCurrentWidget(other);
    form->NRedo->trigger();
    QCOMPARE(form->PageControl1->currentWidget(), changed);
    const uitest::WindowSnapshot redone = uitest::SnapshotOf(*form);
    for (const QString& d : uitest::Differences(DataOf(after), DataOf(redone))) QFAIL(qPrintable("redo: " + d));
    rows.clear();
    for (const auto& [col, row] : notified.cells) rows << row;
    QCOMPARE(rows, redoSelects);
    QCOMPARE(notified.selectors, 0);
    QCOMPARE(notified.designCode, 0);
    QVERIFY(capture->shown.empty());
}

// After a load over a wider, longer table the step keeps the old rows: texts
// beyond the new counts, the header row and every cell come back; a delete and
// an add on the loaded table undo in turn.
void UndoTest::stepsAcrossLoadedTable() {
    ui::TextGrid& prop = *form->sg_prop;
    for (int i = 0; i < 6; ++i) QTest::mouseClick(form->bb_main_add, Qt::LeftButton);
    for (int r = 1; r < prop.RowCount(); ++r)
        for (int c = 1; c < 5; ++c) prop.SetCell(c, r, ui::ToU16(QStringLiteral("old%1%2").arg(c).arg(r)));
    prop.SetCell(0, 4, u"four");  // a number the user replaced
    prop.SetCell(2, 20, u"beyond");
    const uitest::WindowSnapshot start = uitest::SnapshotOf(*form);
    Load(Write(QStringLiteral("five.ani"), FiveRowFile()));
    QCOMPARE(prop.RowCount(), 6);
    QCOMPARE(ui::ToQString(prop.Cells(2, 3)), QStringLiteral("23"));
    const uitest::WindowSnapshot loaded = uitest::SnapshotOf(*form);
    uitest::ClickCell(prop, 1, 2);
    QTest::mouseClick(form->bb_main_del, Qt::LeftButton);
    const uitest::WindowSnapshot deleted = uitest::SnapshotOf(*form);
    QTest::mouseClick(form->bb_main_add, Qt::LeftButton);
    QCOMPARE(prop.RowCount(), 6);

    form->NUndo->trigger();
    for (const QString& d : uitest::Differences(DataOf(deleted), DataOf(uitest::SnapshotOf(*form))))
        QFAIL(qPrintable(d));
    form->NUndo->trigger();
    uitest::WindowSnapshot back = DataOf(loaded);
    back.prop.col = 1;
    back.prop.row = 2;  // the click after the load is no step
    for (const QString& d : uitest::Differences(back, DataOf(uitest::SnapshotOf(*form)))) QFAIL(qPrintable(d));
    form->NUndo->trigger();
    // The load had moved the current cell into its shorter table: it comes back too.
    for (const QString& d : uitest::Differences(DataOf(start), DataOf(uitest::SnapshotOf(*form)))) QFAIL(qPrintable(d));
    QCOMPARE(ui::ToQString(prop.Cells(2, 20)), QStringLiteral("beyond"));
    QCOMPARE(ui::ToQString(prop.Cells(0, 4)), QStringLiteral("four"));
    for (int i = 0; i < 3; ++i) form->NRedo->trigger();
    QCOMPARE(prop.RowCount(), 6);
    // Row 2 deleted, then row 3 added as a copy of the row that moved up.
    QCOMPARE(ui::ToQString(prop.Cells(1, 2)), QStringLiteral("13"));
    QCOMPARE(ui::ToQString(prop.Cells(1, 3)), QStringLiteral("13"));
    QCOMPARE(ui::ToQString(prop.Cells(1, 4)), QStringLiteral("14"));
    QCOMPARE(capture->Choices(), QStringList{kSaveChangesQuestion});  // the load over the edits
    QCOMPARE(capture->shown.size(), std::size_t{1});
}

// 120 edits, each its own step: the last hundred undo one by one, each giving
// back the text before it; redo brings them all back.
void UndoTest::moreThanHundredSteps() {
    ui::TextGrid& prop = *form->sg_prop;
    constexpr int kSteps = 120;
    for (int i = 1; i <= kSteps; ++i) {
        const ui::EditHistory::Step step(form->History());
        prop.SetCell(2, 1 + i % 3, core::IntToStr(i));
    }
    const auto expected = [](int last, int row) {
        // The text of row after steps 1 .. last.
        for (int i = last; i >= 1; --i)
            if (1 + i % 3 == row) return QString::number(i);
        return QString();
    };
    for (int undone = 1; undone <= ui::EditHistory::kStepLimit; ++undone) {
        QVERIFY(form->History().CanUndo());
        form->NUndo->trigger();
        const int last = kSteps - undone;
        for (int row = 1; row <= 3; ++row) QCOMPARE(ui::ToQString(prop.Cells(2, row)), expected(last, row));
    }
    QVERIFY(ui::EditHistory::kStepLimit >= 100);
    for (int i = 0; i < ui::EditHistory::kStepLimit; ++i) form->NRedo->trigger();
    for (int row = 1; row <= 3; ++row) QCOMPARE(ui::ToQString(prop.Cells(2, row)), expected(kSteps, row));
}

// The oldest steps go while the kept ones hold more than the budget: 1 GiB,
// or 4 times the data in use when that is more. The newest step always stays.
void UndoTest::historyBoundedByMemory() {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // A change that says it holds bytes (it holds none) and counts its undos.
    struct Weight final : ui::Change {
        Weight(std::size_t b, int& u) : bytes(b), undone(u) {}
        void Undo() override { ++undone; }
        void Redo() override {}
        std::size_t Bytes() const override { return bytes; }
        std::size_t bytes;
        int& undone;
    };
    ui::EditHistory history;
    int undone = 0;
    const auto step = [&](std::size_t bytes) {
        const ui::EditHistory::Step open(history, u"шаг");
        history.Record(&history, std::make_unique<Weight>(bytes, undone));
    };
    for (int i = 0; i < 5; ++i) step(300 * kMiB);
    QCOMPARE(history.Count(), 3);  // 900 MiB; a fourth would pass 1 GiB
    QVERIFY(history.KeptBytes() <= ui::EditHistory::kMinBudgetBytes);
    history.MemoryInUse = [&] { return 400 * kMiB; };  // 4 x 400 MiB = 1600 MiB
    for (int i = 0; i < 3; ++i) step(300 * kMiB);
    QCOMPARE(history.Count(), 5);
    QCOMPARE(history.MemoryBudget(), 1600 * kMiB);
    step(2048 * kMiB);
    QCOMPARE(history.Count(), 1);
    while (history.CanUndo()) history.Undo();
    QCOMPARE(undone, 1);
    // Small steps: the step limit holds.
    for (int i = 0; i < 150; ++i) step(1);
    QCOMPARE(history.Count(), ui::EditHistory::kStepLimit);
}

// Ctrl+Z in the grid undoes the last step; while a cell editor is open the
// keys edit its text instead; Ctrl+Y and Ctrl+Shift+Z redo.
void UndoTest::shortcutsUndoAndRedo() {
    ui::TextGrid& prop = *form->sg_prop;
    uitest::TypeIntoCell(prop, 2, 1, QStringLiteral("20"));
    uitest::TypeIntoCell(prop, 2, 2, QStringLiteral("30"));
    prop.setFocus();
    QTest::keyClick(&prop, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ui::ToQString(prop.Cells(2, 2)), QString());
    QCOMPARE(ui::ToQString(prop.Cells(2, 1)), QStringLiteral("20"));
    QTest::keyClick(&prop, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(ui::ToQString(prop.Cells(2, 2)), QStringLiteral("30"));
    QTest::keyClick(&prop, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&prop, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ui::ToQString(prop.Cells(2, 2)), QStringLiteral("30"));

    // In the open editor: its own undo, and the edit stays one step.
    uitest::ClickCell(prop, 2, 3);
    prop.setFocus();
    uitest::TypeText(QStringLiteral("45"));
    QVERIFY(prop.IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(prop.IsEditing());
    QCOMPARE(ui::ToQString(prop.Cells(2, 3)), qobject_cast<QLineEdit*>(QApplication::focusWidget())->text());
    QVERIFY(prop.Cells(2, 3) != u"45");
    QCOMPARE(ui::ToQString(prop.Cells(2, 2)), QStringLiteral("30"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    uitest::TypeText(QStringLiteral("6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!prop.IsEditing());
    form->NUndo->trigger();
    QCOMPARE(ui::ToQString(prop.Cells(2, 3)), QString());
    QCOMPARE(ui::ToQString(prop.Cells(2, 2)), QStringLiteral("30"));
    // The menu while the editor is open: the edit ends and is undone.
    uitest::ClickCell(prop, 2, 2);
    prop.setFocus();
    uitest::TypeText(QStringLiteral("77"));
    QVERIFY(prop.IsEditing());
    form->NUndo->trigger();
    QVERIFY(!prop.IsEditing());
    QCOMPARE(ui::ToQString(prop.Cells(2, 2)), QStringLiteral("30"));
}

void UndoTest::cleanStateFollowsUndo() {
    QVERIFY(!form->Modified());
    uitest::TypeIntoCell(*form->sg_prop, 1, 1, QStringLiteral("Ст3"));
    QVERIFY(form->Modified());
    form->NUndo->trigger();
    QVERIFY(!form->Modified());
    form->NRedo->trigger();
    QVERIFY(form->Modified());
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {dir->filePath(QStringLiteral("a.ani"))});
        form->N3->trigger();
    }
    QVERIFY(!form->Modified());
    form->NUndo->trigger();
    QVERIFY(form->Modified());
    form->NRedo->trigger();
    QVERIFY(!form->Modified());
    // A factor typed by hand is a step of its own; undoing it is back to the saved state.
    uitest::ReplaceText(form->ed_np, QStringLiteral("1.7"));
    QVERIFY(form->Modified());
    form->sg_prop->setFocus();
    form->NUndo->trigger();
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    QCOMPARE(ui::ToQString(form->sg_prop->Cells(1, 1)), QStringLiteral("Ст3"));
    QVERIFY(!form->Modified());
    Load(Write(QStringLiteral("five.ani"), FiveRowFile()));
    QCOMPARE(capture->Choices(), QStringList());
    QVERIFY(!form->Modified());
    // Undoing the load binds the window to a.ani again, in the state saved there.
    form->NUndo->trigger();
    QCOMPARE(CurrentFileName, ui::ToNativePath(dir->filePath(QStringLiteral("a.ani"))));
    QVERIFY(!form->Modified());
    QCOMPARE(form->ed_np->text(), QStringLiteral("1.5"));
    form->NUndo->trigger();  // the typed grade, saved in a.ani
    QVERIFY(form->Modified());
    QCOMPARE(capture->Choices(), QStringList());
}

void UndoTest::unchangedWindowAsksNothing() {
    Load(Write(QStringLiteral("five.ani"), FiveRowFile()));
    QCOMPARE(form->sg_prop->RowCount(), 6);
    Load(Write(QStringLiteral("five.ani"), FiveRowFile()));
    uitest::ClickCell(*form->sg_prop, 2, 3);  // moving around changes nothing
    form->NExit->trigger();
    QVERIFY(!form->isVisible());
    QVERIFY(capture->shown.empty());
}

void UndoTest::closeAsks_data() {
    QTest::addColumn<int>("answer");      // ui::Answer
    QTest::addColumn<QString>("saveAs");  // the save dialog's answer; empty cancels
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("failure");
    QTest::newRow("Да, saved") << int(ui::Answer::Yes) << "kept.ani" << true << true << QString();
    QTest::newRow("Да, dialog cancelled") << int(ui::Answer::Yes) << "" << false << false << QString();
    QTest::newRow("Да, save fails") << int(ui::Answer::Yes) << "нет/kept.ani" << false << false << kPathNotFound;
    QTest::newRow("Нет") << int(ui::Answer::No) << "" << true << false << QString();
    QTest::newRow("Отмена") << int(ui::Answer::Cancel) << "" << false << false << QString();
}

void UndoTest::closeAsks() {
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    QFETCH(QString, failure);
    for (const bool byMenu : {false, true}) {
        cleanup();
        init();
        uitest::TypeIntoCell(*form->sg_prop, 2, 1, QStringLiteral("20"));
        QTest::mouseClick(form->bb_main_add, Qt::LeftButton);
        const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
        capture->choices = {static_cast<ui::Answer>(answer)};
        const QString path = saveAs.isEmpty() ? QString() : dir->filePath(saveAs);
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {path});
        if (byMenu) {
            form->NExit->trigger();
        } else {
            QCOMPARE(form->close(), closes);
        }
        QCOMPARE(capture->Choices(), QStringList{kSaveChangesQuestion});
        QCOMPARE(!form->isVisible(), closes);
        QCOMPARE(QFile::exists(path), written);
        QCOMPARE(capture->Failures(), failure.isEmpty() ? QStringList() : QStringList{failure});
        if (written) {
            TForm1 fresh;
            QVERIFY(fresh.LoadPropertyFile(ui::ToNativePath(path)).loaded);
            QCOMPARE(uitest::ContentOf(uitest::SnapshotOf(fresh)), uitest::ContentOf(before));
        }
        if (!closes) {
            // A save that failed keeps the name chosen for it: the window is bound to it, unsaved.
            uitest::WindowSnapshot expected = DataOf(before);
            if (!failure.isEmpty()) expected.currentFile = ui::ToNativePath(path);
            QCOMPARE(DataOf(uitest::SnapshotOf(*form)), expected);
            QVERIFY(form->Modified());
        }
    }
}

void UndoTest::loadAsks_data() { closeAsks_data(); }

// The question comes before the open dialog; Да saves first, then loads.
void UndoTest::loadAsks() {
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    QFETCH(QString, failure);
    const bool loads = closes;
    uitest::TypeIntoCell(*form->sg_prop, 2, 1, QStringLiteral("20"));
    const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
    capture->choices = {static_cast<ui::Answer>(answer)};
    const QString file = Write(QStringLiteral("five.ani"), FiveRowFile());
    const QString path = saveAs.isEmpty() ? QString() : dir->filePath(saveAs);
    uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {path});
    uitest::DialogAnswers open(ui::TOpenDialog::TestScript(), {file});
    form->N2->trigger();
    QCOMPARE(capture->Choices(), QStringList{kSaveChangesQuestion});
    QCOMPARE(open.offered.size(), loads ? 1 : 0);
    QCOMPARE(QFile::exists(path), written);
    QCOMPARE(capture->Failures(), failure.isEmpty() ? QStringList() : QStringList{failure});
    if (loads) {
        QCOMPARE(form->sg_prop->RowCount(), 6);
        QCOMPARE(CurrentFileName, ui::ToNativePath(file));
        QVERIFY(!form->Modified());
    } else {
        uitest::WindowSnapshot expected = DataOf(before);
        if (!failure.isEmpty()) expected.currentFile = ui::ToNativePath(path);
        QCOMPARE(DataOf(uitest::SnapshotOf(*form)), expected);
        QVERIFY(form->Modified());
    }
    if (written) {
        TForm1 fresh;
        QVERIFY(fresh.LoadPropertyFile(ui::ToNativePath(path)).loaded);
        QCOMPARE(uitest::ContentOf(uitest::SnapshotOf(fresh)), uitest::ContentOf(before));
    }
}

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
