// Bad input at the window, nothing lost: for every kind of input the window
// refuses (cells and selectors the interpolation cannot read, refused safety
// factors, hostile and truncated property files, targets a save cannot
// write), the exact message, and a snapshot of the whole window (every
// control text, the selector lists, the design code, the status line, the
// captions, the current file and every cell of both grids) that differs from
// the one taken before the command by nothing but what the command may change.

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

#include <memory>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "WindowTexts.h"
#include "bridge/QtText.h"
#include "ui/U_Main.h"

namespace {

using namespace uitest::texts;
using Kind = ui::ShownMessage::Kind;

// A property file of five columns and three data rows whose texts differ from
// a fresh window's: factors 1.4 and 2.4, selectors 7, 8, 9, cell (c, r) "c<c>r<r>"
// beside the row numbers. Line 1 + i is lines[i].
QList<QByteArray> FileLines() {
    return uitest::FileLines({.texts = {"1.4", "2.4", "7", "8", "9"}, .cell = [](int c, int r) {
                                  return c == 0 ? std::to_string(r) : files_test::CellName(c, r);
                              }});
}

QByteArray FileWithLine(int line, const QByteArray& text) {
    QList<QByteArray> lines = FileLines();
    lines[line - 1] = text;
    return uitest::FileBytes(lines);
}

const QStringList kFileTexts{"1.4", "2.4", "7", "8", "9"};

// "c,r=text" entries.
struct CellChange {
    int col;
    int row;
    QString text;
};

QList<CellChange> ParseChanges(const QStringList& entries) {
    QList<CellChange> changes;
    for (const QString& entry : entries) {
        const qsizetype eq = entry.indexOf(u'=');
        const QStringList at = entry.left(eq).split(u',');
        changes.append(CellChange{at.at(0).toInt(), at.at(1).toInt(), entry.mid(eq + 1)});
    }
    return changes;
}

}  // namespace

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unparsableCell_data();
    void unparsableCell();
    void unparsableSelector_data();
    void unparsableSelector();
    void refusedFactors_data();
    void refusedFactors();
    void hostileFile_data();
    void hostileFile();
    void truncatedFile_data();
    void truncatedFile();
    void unwritableTarget_data();
    void unwritableTarget();

private:
    // "{.}" becomes the decimal separator, "{x}" the other decimal mark.
    QString Localized(QString text) const {
        const QChar separator(form->DecimalSeparator());
        const QChar other = separator == u'.' ? QChar(u',') : QChar(u'.');
        return text.replace(QStringLiteral("{.}"), separator).replace(QStringLiteral("{x}"), other);
    }
    void FillWindow();
    // The filled window holds unsaved work: a load asks first (answered Нет).
    void TakeSaveQuestion();
    void ShowTab(int index);
    void TypeInto(QLineEdit* edit, const QString& text);
    QStringList Boxes(Kind kind) const { return capture->Texts(kind); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void ExpectUnchangedBut(const uitest::WindowSnapshot& expected);

    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;                     // window's
    uitest::MessageCapture* capture = nullptr;  // window's
    std::unique_ptr<QTemporaryDir> scratch;
    QDir dir;
};

void BadInputTest::init() {
    scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch->isValid());
    dir = QDir(scratch->path());
    window = std::make_unique<uitest::WindowFixture>();
    form = &window->Form();
    capture = &window->Capture();
    QVERIFY(window->Show());
}

void BadInputTest::cleanup() {
    form = nullptr;
    capture = nullptr;
    window.reset();
    if (scratch) {
        // Read-only leftovers must not keep the folder alive.
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        scratch.reset();
    }
}

void BadInputTest::TakeSaveQuestion() {
    QVERIFY(!capture->shown.empty());
    QCOMPARE(capture->shown.front().kind, Kind::Choice);
    QCOMPARE(capture->shown.front().text, kSaveChangesQuestion);
    capture->shown.erase(capture->shown.begin());
}

void BadInputTest::ShowTab(int index) {
    QTabBar* tabs = form->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    QCOMPARE(form->PageControl1->currentIndex(), index);
}

void BadInputTest::TypeInto(QLineEdit* edit, const QString& text) {
    uitest::ReplaceText(edit, text);
    QCOMPARE(edit->text(), text);
}

// Four data rows whose numeric cells all parse, factors in the locale's
// notation and a rebuilt allowable-stress table: whatever a refused command
// might touch holds a text of its own.
void BadInputTest::FillWindow() {
    QTest::mouseClick(form->bb_main_add, Qt::LeftButton);
    const QList<QStringList> rows{{"Ст3", "20", "245", "440"},
                                  {"09Г2С", "35", "1", "2"},
                                  {"20К", "100", "235", "430"},
                                  {"Сталь 20", "400", "180{.}5", "360"}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c) form->sg_prop->SetCell(c + 1, r + 1, ui::ToU16(Localized(rows.at(r).at(c))));
    TypeInto(form->ed_np, Localized(QStringLiteral("1{.}5")));
    TypeInto(form->ed_nm, Localized(QStringLiteral("2{.}6")));
    ShowTab(1);
    ShowTab(0);
    QCOMPARE(ui::ToQString(form->sg_sigma->Cells(3, 4)), Localized(QStringLiteral("120{.}3")));
    QVERIFY(capture->shown.empty());
}

void BadInputTest::ExpectUnchangedBut(const uitest::WindowSnapshot& expected) {
    const QStringList differences = uitest::Differences(expected, uitest::SnapshotOf(*form));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("\n"))));
}

// ---- Cells the interpolation cannot read

void BadInputTest::unparsableCell_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fault");        // the message's second line; %1 is the typed text
    QTest::addColumn<QStringList>("changes");  // "c,r=text" besides the status line
    // The selectors read 1, 3, 2: rows 1 and 3 interpolated into row 2. No
    // cell changes: the input repair that turned bad cells into "0" is gone.
    const QString temperature = QStringLiteral("«Температура, град»: «%1» не является числом");
    const QString yield = QStringLiteral("«Предел текучести, МПа»: «%1» не является числом");
    QTest::newRow("letters as the first temperature")
        << 2 << 1 << "abc" << QStringLiteral("Строка 1, ") + temperature << QStringList{};
    QTest::newRow("Cyrillic as the second temperature")
        << 2 << 3 << "сто" << QStringLiteral("Строка 3, ") + temperature << QStringList{};
    QTest::newRow("spaces only as the result temperature")
        << 2 << 2 << "   " << QStringLiteral("Строка 2, ") + temperature << QStringList{};
    QTest::newRow("both decimal marks in a yield strength")
        << 3 << 1 << "24{.}5{x}5" << QStringLiteral("Строка 1, ") + yield << QStringList{};
    QTest::newRow("two signs in a yield strength")
        << 3 << 3 << "--235" << QStringLiteral("Строка 3, ") + yield << QStringList{};
    QTest::newRow("beyond the extended range")
        << 3 << 1 << "1e5000" << QStringLiteral("Строка 1, ") + yield << QStringList{};
    QTest::newRow("thousands blank in a temperature")
        << 2 << 3 << "1 000" << QStringLiteral("Строка 3, ") + temperature << QStringList{};
    QTest::newRow("empty yield strength")
        << 3 << 3 << "" << QStringLiteral("Строка 3, «Предел текучести, МПа»: пустая ячейка") << QStringList{};
    // The yield strength's result is ready when the tensile strength fails:
    // it is not written either.
    QTest::newRow("tensile fails after the yield result")
        << 4 << 3 << "4x0" << QStringLiteral("Строка 3, «Предел прочности, МПа»: «%1» не является числом")
        << QStringList{};
    QTest::newRow("tensile of the first row not a number")
        << 4 << 1 << "x" << QStringLiteral("Строка 1, «Предел прочности, МПа»: «%1» не является числом")
        << QStringList{};
    // A bad cell in a row no selector names is not read; once named, it is.
    QTest::newRow("unread row until a selector names it")
        << 2 << 4 << "x" << QStringLiteral("Строка 4, ") + temperature << QStringList{};
}

void BadInputTest::unparsableCell() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, fault);
    QFETCH(QStringList, changes);
    FillWindow();
    const QString typed = Localized(text);
    if (typed.isEmpty()) {
        form->sg_prop->SetCell(col, row, u"");
    } else {
        uitest::TypeIntoCell(*form->sg_prop, col, row, typed);
    }
    QCOMPARE(ui::ToQString(form->sg_prop->Cells(col, row)), typed);
    if (row == 4) {
        // Not read: the interpolation goes ahead and reports nothing.
        uitest::WindowSnapshot untouched = uitest::SnapshotOf(*form);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY(capture->shown.empty());
        untouched.info = kInterpolateStatus;
        untouched.prop.SetCell(3, 2, Localized(QStringLiteral("243{.}12")));
        untouched.prop.SetCell(4, 2, Localized(QStringLiteral("438{.}12")));
        ExpectUnchangedBut(untouched);
        // Naming it in a selector makes the failure show.
        TypeInto(form->CB->lineEdit(), QStringLiteral("4"));
    }
    uitest::WindowSnapshot expected = uitest::SnapshotOf(*form);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QCOMPARE(Boxes(Kind::Message), QStringList{kCheckInputMessage + u'\n' + fault.arg(typed)});
    QVERIFY(Boxes(Kind::Failure).isEmpty());
    expected.info = kInterpolateStatus;
    for (const CellChange& change : ParseChanges(changes))
        expected.prop.SetCell(change.col, change.row, Localized(change.text));
    ExpectUnchangedBut(expected);
}

// ---- Selector texts that name no row

void BadInputTest::unparsableSelector_data() {
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("failure");     // the general failure handler, not the message
    QTest::addColumn<QString>("message");  // %1 is the typed text
    const QString first = kCheckInputMessage + QStringLiteral("\nНомер строки «Первая»: «%1» не является целым числом");
    const QString second =
        kCheckInputMessage + QStringLiteral("\nНомер строки «Вторая»: «%1» не является целым числом");
    const QString result =
        kCheckInputMessage + QStringLiteral("\nНомер строки «Результат»: «%1» не является целым числом");
    QTest::newRow("empty first row") << 0 << "" << false << first;
    QTest::newRow("word as the second row") << 1 << "три" << false << second;
    QTest::newRow("trailing blank in the result row") << 2 << "2 " << false << result;
    QTest::newRow("decimal row number") << 0 << "1{.}5" << false << first;
    QTest::newRow("beyond 32 bits") << 1 << "2147483648" << false << second;
    QTest::newRow("hexadecimal prefix without digits") << 2 << "$" << false << result;
    QTest::newRow("header row as the result row")
        << 2 << "0" << false
        << kCheckInputMessage +
               QStringLiteral("\nСтрока 0, «Температура, град»: «Температура, град» не является числом");
    QTest::newRow("negative result row") << 2 << "-1" << true << "List index out of bounds (-1)";
    QTest::newRow("hexadecimal minus one") << 0 << "$FFFFFFFF" << true << "List index out of bounds (-1)";
    QTest::newRow("lowest 32-bit row") << 1 << "-2147483648" << true << "List index out of bounds (-2147483648)";
}

void BadInputTest::unparsableSelector() {
    QFETCH(int, selector);
    QFETCH(QString, text);
    QFETCH(bool, failure);
    QFETCH(QString, message);
    FillWindow();
    ui::Selector* box = selector == 0 ? form->CB_1 : selector == 1 ? form->CB_2 : form->CB;
    TypeInto(box->lineEdit(), Localized(text));
    uitest::WindowSnapshot expected = uitest::SnapshotOf(*form);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QCOMPARE(Boxes(failure ? Kind::Failure : Kind::Message),
             QStringList{failure ? message : message.arg(Localized(text))});
    QCOMPARE(capture->shown.size(), std::size_t{1});
    expected.info = kInterpolateStatus;
    ExpectUnchangedBut(expected);
}

// ---- Safety factors the rebuild refuses

void BadInputTest::refusedFactors_data() {
    QTest::addColumn<QString>("np");
    QTest::addColumn<QString>("nm");
    QTest::addColumn<bool>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters on yield") << "abc"
                                      << "2{.}6" << false << kFactorsMessage;
    QTest::newRow("empty tensile factor") << "1{.}5"
                                          << "" << false << kFactorsMessage;
    QTest::newRow("zero on yield") << "0"
                                   << "2{.}6" << false << kFactorsMessage;
    QTest::newRow("negative tensile factor") << "1{.}5"
                                             << "-2{.}4" << false << kFactorsMessage;
    QTest::newRow("both decimal marks") << "1{x}5{.}0"
                                        << "2{.}6" << false << kFactorsMessage;
    QTest::newRow("underflows to zero") << "1e-400"
                                        << "2{.}6" << false << kFactorsMessage;
    // One rule with the other tabs and the command line: refused, not an overflow.
    QTest::newRow("beyond the double range") << "1{.}5"
                                             << "1e400" << false << kFactorsMessage;
    QTest::newRow("stresses beyond the double range") << "1e-308"
                                                      << "1e-308" << false << kFactorsMessage;
}

void BadInputTest::refusedFactors() {
    QFETCH(QString, np);
    QFETCH(QString, nm);
    QFETCH(bool, failure);
    QFETCH(QString, message);
    FillWindow();
    TypeInto(form->ed_np, Localized(np));
    TypeInto(form->ed_nm, Localized(nm));
    // One more row: the rebuild's row count follows even when it refuses.
    QTest::mouseClick(form->bb_main_add, Qt::LeftButton);
    uitest::WindowSnapshot expected = uitest::SnapshotOf(*form);
    ShowTab(1);
    QCOMPARE(Boxes(failure ? Kind::Failure : Kind::Message), QStringList{message});
    QCOMPARE(capture->shown.size(), std::size_t{1});
    expected.page = 1;
    expected.sigma.rowCount = 6;
    expected.sigma.cells.push_back(QStringList{QString(), QString(), QString(), QString()});
    // A refusal clears the figures of the factors before; an overflow leaves them.
    if (!failure)
        for (int r = 1; r < 6; ++r) expected.sigma.SetCell(3, r, QString());
    ExpectUnchangedBut(expected);
}

// ---- Property files the reader refuses or fails on

void BadInputTest::hostileFile_data() {
    QTest::addColumn<QString>("setup");  // "bytes": load.ani holds them
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("failure");
    QTest::addColumn<QString>("message");  // a version message names the first line; "no file": not a property file
    QTest::addColumn<bool>("textsSet");    // the five texts before the failing line
    const QString version = QStringLiteral("version:");
    QTest::newRow("other version") << "bytes" << FileWithLine(1, "2.0") << false << version + "2.0" << false;
    // A first line that is no version (digits and points) is no property file.
    const QString noFile = QStringLiteral("no file");
    QTest::newRow("version with a trailing blank") << "bytes" << FileWithLine(1, "1.0 ") << false << noFile << false;
    QTest::newRow("empty file") << "bytes" << QByteArray() << false << noFile << false;
    QTest::newRow("picture in place of the file")
        << "bytes" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false << noFile << false;
    QTest::newRow("missing file") << "missing" << QByteArray() << true << kFileNotFound << false;
    QTest::newRow("folder in place of the file") << "folder" << QByteArray() << true << kAccessDenied << false;
    QTest::newRow("unreadable file") << "unreadable" << uitest::FileBytes(FileLines()) << true << kAccessDenied
                                     << false;
    // Refused for a count: nothing is set, not even the texts before it, and the message says so.
    const QString refused = kInvalidNumeric + kNothingLoaded;
    QTest::newRow("word as the column count") << "bytes" << FileWithLine(7, "five") << true << refused << false;
    QTest::newRow("hexadecimal count beyond 32 bits")
        << "bytes" << FileWithLine(7, "$100000000") << true << refused << false;
    QTest::newRow("sign alone as the row count") << "bytes" << FileWithLine(8, "-") << true << refused << false;
    QTest::newRow("too many columns") << "bytes" << FileWithLine(7, "65") << true << kTooManyColumns + kNothingLoaded
                                      << false;
    QTest::newRow("too many rows") << "bytes" << FileWithLine(8, "4194305") << true << kTooManyRows + kNothingLoaded
                                   << false;
}

void BadInputTest::hostileFile() {
    QFETCH(QString, setup);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, failure);
    QFETCH(QString, message);
    QFETCH(bool, textsSet);
#ifdef Q_OS_WIN
    if (setup == QStringLiteral("unreadable")) QSKIP("a file's attributes cannot take the right to read away");
#else
    if (setup == QStringLiteral("unreadable") && geteuid() == 0) QSKIP("root reads any file");
#endif
    FillWindow();
    // A current file that a refused or failed load must not replace.
    const QString current = Path(QStringLiteral("current.ani"));
    window->SaveAsByMenu(current);
    capture->shown.clear();
    const QString path = Path(QStringLiteral("load.ani"));
    if (setup == QStringLiteral("folder")) {
        QVERIFY(dir.mkdir(QStringLiteral("load.ani")));
    } else if (setup != QStringLiteral("missing")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        if (setup == QStringLiteral("unreadable")) QVERIFY(file.setPermissions(QFile::WriteOwner));
    }
    uitest::WindowSnapshot expected = uitest::SnapshotOf(*form);
    window->LoadByMenu(path);
    // Saved just before: nothing to ask.
    if (message.startsWith(QStringLiteral("version:"))) message = VersionMessage(message.mid(8));
    if (message == QStringLiteral("no file")) message = NotPropertyFileMessage(path);
    QCOMPARE(Boxes(failure ? Kind::Failure : Kind::Message), QStringList{message});
    QCOMPARE(capture->shown.size(), std::size_t{1});
    if (textsSet) {
        // Each text was set once its line was read; the table kept its counts and cells.
        expected.texts = kFileTexts;
        expected.info = kTensileStatus;
        expected.designCode = uitest::DesignCodeOf(expected.texts);
    }
    ExpectUnchangedBut(expected);
}

// ---- Property files that end early: what they hold is loaded, the message says where the file ended,
// nothing else changes

void BadInputTest::truncatedFile_data() {
    QTest::addColumn<int>("lines");    // whole lines kept
    QTest::addColumn<int>("partial");  // bytes of the next line kept, -1 none
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("cells");  // the non-empty data cells, "c,r=text"
    const QStringList rowNumbers{"0,1=1", "0,2=2", "0,3=3"};
    QTest::newRow("ends inside the grade column")
        << 13 << -1 << kFileTexts << 5 << 4 << (rowNumbers + QStringList{"1,1=c1r1", "1,2=c1r2"});
    QTest::newRow("ends inside a cell") << 12 << 2 << kFileTexts << 5 << 4
                                        << (rowNumbers + QStringList{"1,1=c1r1", "1,2=c1"});
    QTest::newRow("ends after the counts") << 8 << -1 << kFileTexts << 5 << 4 << QStringList();
    QTest::newRow("ends after the selector texts") << 6 << -1 << kFileTexts << 1 << 1 << QStringList();
    QTest::newRow("ends after the yield factor")
        << 2 << -1 << QStringList{"1.4", "", "", "", ""} << 1 << 1 << QStringList();
}

void BadInputTest::truncatedFile() {
    QFETCH(int, lines);
    QFETCH(int, partial);
    QFETCH(QStringList, texts);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QStringList, cells);
    FillWindow();
    QByteArray bytes = uitest::FileBytes(FileLines().mid(0, lines));
    if (partial >= 0) bytes += FileLines().at(lines).left(partial);
    const QString path = Path(QStringLiteral("cut.ani"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    const uitest::WindowSnapshot before = uitest::SnapshotOf(*form);
    uitest::WindowSnapshot expected = before;
    window->LoadByMenu(path);
    TakeSaveQuestion();
    // The file ended on the line after the last one kept whole.
    QCOMPARE(Boxes(Kind::Message), QStringList{EndedEarlyMessage(lines + 1)});
    QCOMPARE(capture->shown.size(), std::size_t{1});
    const uitest::WindowSnapshot after = uitest::SnapshotOf(*form);
    uitest::FileContent content;
    content.texts = texts;
    content.colCount = cols;
    content.rowCount = rows;
    for (int r = 1; r < rows; ++r) content.cells.push_back(QStringList(cols, QString()));
    for (const CellChange& change : ParseChanges(cells))
        content.cells[static_cast<std::size_t>(change.row - 1)][change.col] = change.text;
    const QStringList loaded = uitest::Differences(content, uitest::ContentOf(after));
    QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(QStringLiteral("\n"))));
    // Besides the texts and the table the window is as it was: the second tab,
    // the design code but that it follows the factors, the selector lists (a load rebuilds none); the status
    // line and captions follow the factor texts and the current cell.
    expected.texts = texts;
    expected.designCode = uitest::DesignCodeOf(texts);
    expected.prop = after.prop;
    expected.info = after.info;
    expected.addCaption = after.addCaption;
    expected.delCaption = after.delCaption;
    expected.currentFile = ui::ToNativePath(path);
    ExpectUnchangedBut(expected);
    // The header row is not in the file and keeps its texts.
    for (int c = 0; c < cols; ++c) QCOMPARE(after.prop.Cell(c, 0), before.prop.Cell(c, 0));
}

// ---- Targets a save cannot write

void BadInputTest::unwritableTarget_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only file") << "read-only"
                                    << "ro.ani" << kAccessDenied;
    QTest::newRow("folder in place of the file") << "folder"
                                                 << "dir.ani" << kAccessDenied;
    QTest::newRow("missing folder") << ""
                                    << "none/x.ani" << kPathNotFound;
    QTest::newRow("file in place of a folder") << "file"
                                               << "file/x.ani" << kPathNotFound;
    QTest::newRow("folder without write right") << "locked"
                                                << "locked/x.ani" << kAccessDenied;
}

void BadInputTest::unwritableTarget() {
    QFETCH(QString, setup);
    QFETCH(QString, name);
    QFETCH(QString, message);
#ifdef Q_OS_WIN
    if (setup == QStringLiteral("locked")) QSKIP("a folder's attributes cannot take the right to write away");
#else
    if (setup == QStringLiteral("locked") && geteuid() == 0) QSKIP("root writes into any folder");
#endif
    FillWindow();
    const QString target = Path(name);
    const QByteArray old("old content\r\n");
    if (setup == QStringLiteral("read-only")) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (setup == QStringLiteral("folder")) {
        QVERIFY(dir.mkdir(name));
    } else if (setup == QStringLiteral("file")) {
        QFile file(Path(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
    } else if (setup == QStringLiteral("locked")) {
        QVERIFY(dir.mkdir(QStringLiteral("locked")));
        QVERIFY(QFile::setPermissions(Path(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner));
    }
    const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    uitest::WindowSnapshot expected = uitest::SnapshotOf(*form);
    window->SaveAsByMenu(target);
    QCOMPARE(Boxes(Kind::Failure), QStringList{message});
    QVERIFY(Boxes(Kind::Message).isEmpty());
    // A failed save keeps the name chosen for it as the current file; nothing else changed.
    expected.currentFile = ui::ToNativePath(target);
    ExpectUnchangedBut(expected);
    // Save tries that name again, without a dialog, and fails the same way; no file appeared.
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {});
        form->N3->trigger();
        QVERIFY(save.offered.isEmpty());
    }
    QCOMPARE(Boxes(Kind::Failure), (QStringList{message, message}));
    ExpectUnchangedBut(expected);
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (setup == QStringLiteral("read-only")) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }
}

QTEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
