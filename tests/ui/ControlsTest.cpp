// The controls' events as the window relies on them, the failure text rule
// and the save dialog's confirmations.

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "UiTestSupport.h"
#include "ui/Controls.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

// Each slot runs on fresh widgets built by init, and every handler appends a line such as "click
// 2" or "edit change 1," to events, so a test checks both which handlers ran and their order by
// comparing the whole list.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editBoxChangesForUserAndCode();
    void editBoxClickOnlyByMouse();
    void selectorChoiceRaisesClickThenChange();
    void selectorSameChoiceRaisesNothing();
    void selectorKeyboardChoice();
    void selectorChoiceFollowsTextSetFromCode();
    void selectorTyping_data();
    void selectorTyping();
    void selectorCodeChangesRaiseNothing();
    void selectorFinishingEditChoosesNothing();
    void selectorRowNumbersOfAMillionRows();
    void longTextsStayWhole();
    void groupBoxClickOnlyOnItself();
    void radioGroupClickOnAnotherItem();
    void failureText_data();
    void failureText();
    void guardedHandlerReportsAndGoesOn();
    void saveDialogConfirmations_data();
    void saveDialogConfirmations();
    void openDialogKeepsLastName();

private:
    // Handler log in call order; init clears it, and tests clear it again after steps whose events
    // they do not check.
    QStringList events;
    // Owns every control through the layout's parenting; cleanup resets it, which deletes all the
    // widgets that the raw pointers below refer to.
    std::unique_ptr<QWidget> host;
    // The raw pointers are not owned here; they are valid only between init and cleanup.
    ui::EditBox* edit = nullptr;
    ui::EditBox* other = nullptr;
    ui::Selector* selector = nullptr;
    ui::GroupBox* box = nullptr;
    QLabel* label = nullptr;
    ui::RadioGroup* radios = nullptr;
};

// Builds the host in a fixed order so focus and item positions are predictable. The selector holds
// "1", "2", "3", "12" at indexes 0 to 3 and starts showing "3", which is index 2.
void ControlsTest::init() {
    events.clear();
    host = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(host.get());
    edit = new ui::EditBox;
    other = new ui::EditBox;
    selector = new ui::Selector;
    // "12" comes last, so Down from "3" reaches it, and typing "1" has two entries that begin with
    // it.
    for (const char16_t* item : {u"1", u"2", u"3", u"12"}) selector->AddItem(item);
    // This is set before any handler is attached, so the starting text logs nothing.
    selector->SetText(u"3");
    box = new ui::GroupBox(QStringLiteral("Группа"));
    box->setMinimumSize(200, 80);
    // The label is a child of the group box at (20,30), so a click on it lands on the label and
    // not on the box itself.
    label = new QLabel(QStringLiteral("Метка"), box);
    label->move(20, 30);
    radios = new ui::RadioGroup(QStringLiteral("Нормы"), {QStringLiteral("первая"), QStringLiteral("вторая")});
    // Tab from other must reach selector, which editBoxClickOnlyByMouse checks, so edit, other and
    // selector stay next to each other here.
    for (QWidget* w : std::initializer_list<QWidget*>{edit, other, selector, box, radios}) layout->addWidget(w);
    edit->OnChange = [this] { events << QStringLiteral("edit change ") + edit->text(); };
    edit->OnClick = [this] { events << QStringLiteral("edit click"); };
    selector->OnClick = [this] { events << QStringLiteral("click ") + selector->Text(); };
    selector->OnChange = [this] { events << QStringLiteral("change ") + selector->Text(); };
    box->OnClick = [this] { events << QStringLiteral("box click"); };
    // Logs the index after the click, so a click on the second item reads "radio 1".
    radios->OnClick = [this] { events << QStringLiteral("radio %1").arg(radios->ItemIndex()); };
    host->show();
    // Keyboard focus and synthesized clicks need the window to be active first.
    QVERIFY(QTest::qWaitForWindowActive(host.get()));
}

void ControlsTest::cleanup() { host.reset(); }

// Typing "1," logs one change per key. Setting the held text from code logs nothing. Setting "2.4"
// logs once, and Backspace logs the shortened "2.".
void ControlsTest::editBoxChangesForUserAndCode() {
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("1,"));
    QCOMPARE(events, (QStringList{QStringLiteral("edit change 1"), QStringLiteral("edit change 1,")}));
    events.clear();
    edit->SetText(u"1,");  // the text it holds
    QVERIFY(events.isEmpty());
    edit->SetText(u"2.4");
    QCOMPARE(events, QStringList{QStringLiteral("edit change 2.4")});
    events.clear();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(events, QStringList{QStringLiteral("edit change 2.")});
}

// Focus that arrives by keyboard is no click: Tab goes from other to selector, and two Backtabs
// come back through other to edit, all without a log line. Only the mouse click logs "edit click".
void ControlsTest::editBoxClickOnlyByMouse() {
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(selector));
    // Keys go to the current focus widget because focus may sit inside the selector's child editor
    // rather than on the selector.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(events.isEmpty());
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(events, QStringList{QStringLiteral("edit click")});
}

// A mouse choice of row 1 must log the click before the change, and both handlers already see the
// new text "2".
void ControlsTest::selectorChoiceRaisesClickThenChange() {
    selector->showPopup();
    auto* view = qobject_cast<QListView*>(selector->view());
    QVERIFY(view != nullptr);
    // The popup appears asynchronously, so the test polls until the view is visible before
    // clicking into it.
    QTRY_VERIFY(view->isVisible());
    const QRect item = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QCOMPARE(events, (QStringList{QStringLiteral("click 2"), QStringLiteral("change 2")}));
    QCOMPARE(selector->Text(), QStringLiteral("2"));
    QCOMPARE(selector->ChosenIndex(), 1);
}

// The first pick of row 2 sets the remembered choice, and whatever it logged is cleared; picking
// row 2 again must then log nothing.
void ControlsTest::selectorSameChoiceRaisesNothing() {
    selector->showPopup();
    QTRY_VERIFY(selector->view()->isVisible());
    QAbstractItemView* view = selector->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(2, 0)).center());
    events.clear();
    selector->showPopup();
    QTRY_VERIFY(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(2, 0)).center());
    QVERIFY(events.isEmpty());
}

// Down goes on from the entry the text shows, also when the text was set
// from code: from "3" to "12" (it used to go from the first entry to "2").
void ControlsTest::selectorKeyboardChoice() {
    selector->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(events, (QStringList{QStringLiteral("click 12"), QStringLiteral("change 12")}));
}

// After a text set from code, choosing the entry chosen before is a new
// choice: the remembered choice follows the text.
void ControlsTest::selectorChoiceFollowsTextSetFromCode() {
    // Traced: choosing row 1 gives "2", and SetText("3") moves both the remembered and the current
    // index to 2. Choosing row 1 again therefore logs a full click and change, and a text with no
    // matching entry gives ChosenIndex -1 while keeping the text.
    QAbstractItemView* view = selector->view();
    const auto choose = [&](int row) {
        selector->showPopup();
        QTRY_VERIFY(view->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(view->model()->index(row, 0)).center());
    };
    choose(1);
    QCOMPARE(selector->Text(), QStringLiteral("2"));
    selector->SetText(u"3");
    QCOMPARE(selector->ChosenIndex(), 2);
    QCOMPARE(selector->currentIndex(), 2);
    events.clear();
    choose(1);
    QCOMPARE(events, (QStringList{QStringLiteral("click 2"), QStringLiteral("change 2")}));
    selector->SetText(u"7");  // no entry reads like it
    QCOMPARE(selector->ChosenIndex(), -1);
    QCOMPARE(selector->Text(), QStringLiteral("7"));
}

// Expected events per typed string. "1" matches both "1" and "12" and stays "1". "12" logs a click
// and change for each step. "7" and "ab" match no entry, so they log a change per key and no
// click.
void ControlsTest::selectorTyping_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The box starts with "3", all of it selected, as after Tab.
    QTest::newRow("completes to an entry") << QStringLiteral("2") << QStringLiteral("2")
                                           << QStringList{QStringLiteral("click 2"), QStringLiteral("change 2")};
    QTest::newRow("completes a prefix") << QStringLiteral("1") << QStringLiteral("1")
                                        << QStringList{QStringLiteral("click 1"), QStringLiteral("change 1")};
    QTest::newRow("second character completes on")
        << QStringLiteral("12") << QStringLiteral("12")
        << QStringList{QStringLiteral("click 1"), QStringLiteral("change 1"), QStringLiteral("click 12"),
                       QStringLiteral("change 12")};
    QTest::newRow("no entry: change only")
        << QStringLiteral("7") << QStringLiteral("7") << QStringList{QStringLiteral("change 7")};
    QTest::newRow("word") << QStringLiteral("ab") << QStringLiteral("ab")
                          << QStringList{QStringLiteral("change a"), QStringLiteral("change ab")};
}

// selectAll makes the first typed key replace the "3", so the text is exactly what was typed.
void ControlsTest::selectorTyping() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    selector->setFocus();
    selector->lineEdit()->selectAll();
    QTest::keyClicks(selector->lineEdit(), typed);
    QCOMPARE(events, expected);
    QCOMPARE(selector->Text(), text);
}

// Clearing removes both the text and every entry. A text set while the list is empty survives
// later AddItem calls, and none of these code calls logs anything.
void ControlsTest::selectorCodeChangesRaiseNothing() {
    selector->SetText(u"7");
    selector->Clear();
    QCOMPARE(selector->Text(), QString());
    QCOMPARE(selector->count(), 0);
    selector->SetText(u"5");
    selector->AddItem(u"1");
    selector->AddItem(u"2");
    QCOMPARE(selector->Text(), QStringLiteral("5"));
    QCOMPARE(selector->count(), 2);
    QVERIFY(events.isEmpty());
}

// Qt itself picks the entry that matches the text when editing finishes;
// that is no choice of the user's.
void ControlsTest::selectorFinishingEditChoosesNothing() {
    // The focus goes away and comes back, then Return is pressed. Both finish the edit, and
    // neither may count as a choice or change the text "2".
    selector->SetText(u"2");
    selector->setFocus();
    other->setFocus();
    // QTRY waits until the focus change has really arrived, so the edit is finished before focus
    // comes back.
    QTRY_VERIFY(other->hasFocus());
    selector->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(events.isEmpty());
    QCOMPARE(selector->Text(), QStringLiteral("2"));
}

// A click on the child label is not the box's click. A click 5 px inside the box's bottom-right
// corner, away from the label, logs one "box click".
void ControlsTest::groupBoxClickOnlyOnItself() {
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(events.isEmpty());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 5, box->height() - 5));
    QCOMPARE(events, QStringList{QStringLiteral("box click")});
}

// The group starts on item 0. Clicking the item that is already checked logs nothing, and clicking
// the other item logs "radio 1" and checks it.
void ControlsTest::radioGroupClickOnAnotherItem() {
    QCOMPARE(radios->ItemIndex(), 0);
    // On the indicator: the button's click area ends with its text.
    const auto indicator = [](QRadioButton* b) { return QPoint(8, b->height() / 2); };
    QTest::mouseClick(radios->Item(0), Qt::LeftButton, Qt::NoModifier, indicator(radios->Item(0)));
    QVERIFY(events.isEmpty());
    QTest::mouseClick(radios->Item(1), Qt::LeftButton, Qt::NoModifier, indicator(radios->Item(1)));
    QCOMPARE(events, QStringList{QStringLiteral("radio 1")});
    QVERIFY(radios->Item(1)->isChecked());
}

// The shown cases of the rule: a stop is added after a letter, a digit, a slash or a Cyrillic
// letter. A text ending in ")", "." or "-" is kept as is, and an empty text stays empty.
void ControlsTest::failureText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("word") << QStringLiteral("File not found") << QStringLiteral("File not found.");
    QTest::newRow("closing parenthesis") << QStringLiteral("List index out of bounds (-1)")
                                         << QStringLiteral("List index out of bounds (-1)");
    QTest::newRow("full stop") << QStringLiteral("Done.") << QStringLiteral("Done.");
    QTest::newRow("digit") << QStringLiteral("I/O error 32") << QStringLiteral("I/O error 32.");
    QTest::newRow("slash, code 47") << QStringLiteral("a/") << QStringLiteral("a/.");
    QTest::newRow("hyphen, code 45") << QStringLiteral("a-") << QStringLiteral("a-");
    QTest::newRow("Cyrillic") << QStringLiteral("Ошибка") << QStringLiteral("Ошибка.");
    QTest::newRow("empty") << QString() << QString();
}

void ControlsTest::failureText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ui::FailureText(message), shown);
}

// The first action throws, and its what() text is reported once through the failure path with a
// stop added. The next guarded action still runs.
void ControlsTest::guardedHandlerReportsAndGoesOn() {
    // Collects the shown messages instead of opening boxes, for as long as it lives.
    uitest::MessageCapture capture;
    bool after = false;
    ui::RunGuarded([] { throw std::runtime_error("Переполнение"); });
    ui::RunGuarded([&] { after = true; });
    QCOMPARE(capture.Failures(), QStringList{QStringLiteral("Переполнение.")});
    QVERIFY(after);
}

// Each row scripts one save. names gives the dialog's result for each showing, where an empty name
// means Cancel. answers are given to the questions in order, and showings counts how often the
// dialog opened.
void ControlsTest::saveDialogConfirmations_data() {
    QTest::addColumn<QStringList>("names");    // answers of the dialog, one per showing
    QTest::addColumn<QList<bool>>("answers");  // answers to the confirmations
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("showings");
    QTest::newRow("new file, create confirmed")
        << QStringList{QStringLiteral("new.ani")} << QList<bool>{true} << true << QStringLiteral("new.ani") << 1;
    // The create question is declined, so the dialog opens again with "other.ani". That name is
    // confirmed, which makes two showings and two questions.
    QTest::newRow("create declined returns to the dialog")
        << QStringList{QStringLiteral("new.ani"), QStringLiteral("other.ani")} << QList<bool>{false, true} << true
        << QStringLiteral("other.ani") << 2;
    // old.ani exists, so the replace question is asked and declined. The second showing is
    // cancelled, so Execute returns false and FileName keeps "start".
    QTest::newRow("replace declined, then cancel")
        << QStringList{QStringLiteral("old.ani"), QString()} << QList<bool>{false} << false << QString() << 2;
    QTest::newRow("replace confirmed") << QStringList{QStringLiteral("old.ani")} << QList<bool>{true} << true
                                       << QStringLiteral("old.ani") << 1;
    // "plain" has no suffix, so ".ani" is appended before the create question is asked and before
    // FileName is set.
    QTest::newRow("extension appended") << QStringList{QStringLiteral("plain")} << QList<bool>{true} << true
                                        << QStringLiteral("plain.ani") << 1;
    QTest::newRow("cancelled") << QStringList{QString()} << QList<bool>{} << false << QString() << 1;
}

void ControlsTest::saveDialogConfirmations() {
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, confirmed);
    QFETCH(QString, fileName);
    QFETCH(int, showings);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        // An empty old.ani makes the replace case possible; the file closes at the end of the
        // block.
        QFile old(dir.filePath(QStringLiteral("old.ani")));
        QVERIFY(old.open(QIODevice::WriteOnly));
    }
    // Non-empty names become paths inside the temporary folder, and empty ones keep meaning
    // Cancel.
    for (QString& name : names)
        if (!name.isEmpty()) name = dir.filePath(name);
    uitest::MessageCapture capture;
    capture.answers.assign(answers.begin(), answers.end());
    // Hands the scripted names to the dialog one per showing and records the name each showing was
    // offered.
    uitest::DialogAnswers dialog(ui::TSaveDialog::TestScript(), names);
    ui::TSaveDialog save;
    save.CreatePrompt = true;  // as the property file's dialog
    save.FileName = QStringLiteral("start");
    QCOMPARE(save.Execute(nullptr), confirmed);
    QCOMPARE(dialog.offered.size(), showings);
    // The first showing is offered the FileName set before Execute.
    QCOMPARE(dialog.offered.front(), QStringLiteral("start"));
    // FileName changes only on confirmation, and then it is the full path with any appended
    // suffix.
    QCOMPARE(save.FileName, confirmed ? dir.filePath(fileName) : QStringLiteral("start"));
    QCOMPARE(capture.Questions().size(), answers.size());
    if (!answers.isEmpty()) {
        // The first question depends on the first name: the replace question for old.ani,
        // otherwise the create question about the name with ".ani" added when it has no suffix.
        const QString first = QFileInfo(names.front()).fileName() == QStringLiteral("old.ani")
                                  ? ui::TSaveDialog::OverwriteQuestion(names.front())
                                  : ui::TSaveDialog::CreateQuestion(QFileInfo(names.front()).suffix().isEmpty()
                                                                        ? names.front() + QStringLiteral(".ani")
                                                                        : names.front());
        QCOMPARE(capture.Questions().front(), first);
    }
}

// The first showing is offered no name. The second is offered the file chosen before, and a
// cancelled showing leaves that name in FileName.
void ControlsTest::openDialogKeepsLastName() {
    uitest::DialogAnswers dialog(ui::TOpenDialog::TestScript(), {QStringLiteral("/tmp/a.ani"), QString()});
    ui::TOpenDialog open;
    QVERIFY(open.Execute(nullptr));
    QCOMPARE(open.FileName, QStringLiteral("/tmp/a.ani"));
    QVERIFY(!open.Execute(nullptr));  // cancelled: the name stays
    QCOMPARE(open.FileName, QStringLiteral("/tmp/a.ani"));
    QCOMPARE(dialog.offered, (QStringList{QString(), QStringLiteral("/tmp/a.ani")}));
}

// The list of row numbers after adding a row to a table of a million rows:
// filled at once, read and completed like any list, raising nothing.
void ControlsTest::selectorRowNumbersOfAMillionRows() {
    // The earlier text and all entries are cleared, then "3" is set while the list is empty, so
    // the fill must not replace the text.
    selector->SetText(u"2");
    selector->Clear();
    selector->SetText(u"3");
    QElapsedTimer timer;
    timer.start();
    // Appends "1" through "1000000" as entries 0 to 999999.
    selector->AddRowNumbers(1'000'000);
    QVERIFY2(timer.elapsed() < 500, qPrintable(QStringLiteral("filling took %1 ms").arg(timer.elapsed())));
    QCOMPARE(selector->count(), 1'000'000);
    QCOMPARE(selector->itemText(0), QStringLiteral("1"));
    QCOMPARE(selector->itemText(999'999), QStringLiteral("1000000"));
    QCOMPARE(selector->Text(), QStringLiteral("3"));
    QVERIFY(events.isEmpty());
    // Entries added after the numbers follow them; a second fill appends.
    selector->AddItem(u"x");
    QCOMPARE(selector->itemText(1'000'000), QStringLiteral("x"));
    // A second fill appends "1" and "2" after "x", giving 1,000,003 entries with "2" last at
    // 1,000,002.
    selector->AddRowNumbers(2);
    QCOMPARE(selector->count(), 1'000'003);
    QCOMPARE(selector->itemText(1'000'002), QStringLiteral("2"));
    // Typing completes against the numbers.
    selector->setFocus();
    selector->lineEdit()->selectAll();
    QTest::keyClicks(selector->lineEdit(), QStringLiteral("99999"));
    QCOMPARE(events.last(), QStringLiteral("change 99999"));
    // Entry "99999" sits at index 99998 because numbering starts with "1" at index 0.
    QCOMPARE(selector->ChosenIndex(), 99'998);
}

// A text loaded from a file may be of any length; the boxes keep it whole.
void ControlsTest::longTextsStayWhole() {
    // This is 40,000 copies of '5'; both boxes must hand back all of them.
    const std::u16string text(40'000, u'5');
    edit->SetText(text);
    selector->SetText(text);
    QCOMPARE(edit->text().size(), qsizetype{40'000});
    QCOMPARE(selector->Text().size(), qsizetype{40'000});
}

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
