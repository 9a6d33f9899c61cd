#pragma once
// Everything the main window shows or keeps, taken at one moment, so that a
// test can say "this changed, and nothing else": take a snapshot, act, edit
// the snapshot by what the action should change, and compare. Differences()
// names every control and cell that disagrees. Also: a fresh window for a
// test.

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "UiTestSupport.h"
#include "bridge/QtText.h"
#include "core/DataSource.h"
#include "core/ReportSignature.h"
#include "core/DesignCodes.h"
#include "core/PropertyTable.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace uitest {

// A fresh main window for one test: Form1 with no current file, its message
// boxes captured, model testers on both grids. The destructor takes it down in
// reverse order and leaves no message sink or dialog script installed, however
// the test ended.
class WindowFixture {
public:
    WindowFixture() {
        CurrentFileName.clear();
        capture_ = std::make_unique<MessageCapture>();
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        constexpr auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        propTester_ = std::make_unique<QAbstractItemModelTester>(form_->sg_prop->Model(), mode);
        sigmaTester_ = std::make_unique<QAbstractItemModelTester>(form_->sg_sigma->Model(), mode);
    }
    ~WindowFixture() {
        Form1 = nullptr;
        propTester_.reset();
        sigmaTester_.reset();
        form_.reset();
        capture_.reset();
        ui::TOpenDialog::TestScript() = nullptr;
        ui::TSaveDialog::TestScript() = nullptr;
        CurrentFileName.clear();
    }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    TForm1& Form() const { return *form_; }
    MessageCapture& Capture() const { return *capture_; }

    // Shows the window and waits until it is the active one.
    [[nodiscard]] bool Show() const {
        form_->show();
        return QTest::qWaitForWindowActive(form_.get());
    }

    // Load and Save as from the menu, the dialog answered with path.
    void LoadByMenu(const QString& path) const {
        DialogAnswers open(ui::TOpenDialog::TestScript(), {path});
        form_->N2->trigger();
    }
    void SaveAsByMenu(const QString& path) const {
        DialogAnswers save(ui::TSaveDialog::TestScript(), {path});
        form_->N1->trigger();
    }

private:
    std::unique_ptr<MessageCapture> capture_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<QAbstractItemModelTester> propTester_;
    std::unique_ptr<QAbstractItemModelTester> sigmaTester_;
};

// Clicks on the two group boxes clear of the controls inside them: the
// factors box below its edit boxes, the row-numbers box right of its selectors.
inline void ClickFactorsBox(const TForm1& form) {
    constexpr int kLeft = 8;
    constexpr int kAboveBottom = 4;
    QTest::mouseClick(form.GroupBox1, Qt::LeftButton, Qt::NoModifier,
                      QPoint(kLeft, form.GroupBox1->height() - kAboveBottom));
}
inline void ClickRowNumbersBox(const TForm1& form) {
    constexpr int kLeftOfRight = 3;
    constexpr int kTop = 76;
    QTest::mouseClick(form.GroupBox2, Qt::LeftButton, Qt::NoModifier,
                      QPoint(form.GroupBox2->width() - kLeftOfRight, kTop));
}

// Where each control's text is in WindowSnapshot::texts and FileContent::texts,
// in the order a property file keeps them.
enum TextIndex : int { kYieldText, kTensileText, kFirstRowText, kLastRowText, kResultRowText };

struct GridSnapshot {
    int colCount = 0;
    int rowCount = 0;
    int fixedCols = 0;
    int fixedRows = 0;
    int col = 0;
    int row = 0;
    // cells[row][col] over the visible table, header row and column included.
    std::vector<QStringList> cells;

    QString Cell(int c, int r) const {
        if (r < 0 || r >= static_cast<int>(cells.size())) return QString();
        const QStringList& line = cells[static_cast<std::size_t>(r)];
        return c >= 0 && c < line.size() ? line.at(c) : QString();
    }
    void SetCell(int c, int r, const QString& text) { cells.at(static_cast<std::size_t>(r))[c] = text; }

    bool operator==(const GridSnapshot&) const = default;
};

inline GridSnapshot SnapshotOf(const ui::TextGrid& grid) {
    GridSnapshot s;
    s.colCount = grid.ColCount();
    s.rowCount = grid.RowCount();
    s.fixedCols = grid.FixedCols();
    s.fixedRows = grid.FixedRows();
    s.col = grid.Col();
    s.row = grid.Row();
    for (int r = 0; r < s.rowCount; ++r) {
        QStringList line;
        for (int c = 0; c < s.colCount; ++c) line << ui::ToQString(grid.Cells(c, r));
        s.cells.push_back(line);
    }
    return s;
}

inline QStringList ItemsOf(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

// The design code the window checks for these texts (TextIndex) when none
// was chosen: the one whose factors they are, -1 for none.
inline int DesignCodeOf(const QStringList& texts) {
    return core::MatchingDesignCode(ui::ToU16(texts.value(kYieldText)), ui::ToU16(texts.value(kTensileText)))
        .value_or(-1);
}

inline std::optional<int> CodeOrNone(int index) { return index < 0 ? std::nullopt : std::optional<int>(index); }

// The same after the code chosen (-1: none): it while the texts are its factors.
inline int DesignCodeOf(int chosen, const QStringList& texts) {
    return core::DesignCodeInEffect(CodeOrNone(chosen), ui::ToU16(texts.value(kYieldText)),
                                    ui::ToU16(texts.value(kTensileText)))
        .value_or(-1);
}

// The code a file keeps beside the texts for the code chosen (-1: none).
inline int KeptDesignCodeOf(int chosen, const QStringList& texts) {
    return core::DesignCodeToKeep(CodeOrNone(chosen), ui::ToU16(texts.value(kYieldText)),
                                  ui::ToU16(texts.value(kTensileText)))
        .value_or(-1);
}

struct WindowSnapshot {
    // ed_np, ed_nm, CB_1, CB_2, CB: the texts a property file keeps (TextIndex).
    QStringList texts;
    std::vector<QStringList> selectorItems;
    int designCode = 0;
    int chosenCode = -1;  // the code last chosen (TForm1::ChosenDesignCode), -1 for none
    QString info;
    QString addCaption;
    QString delCaption;
    int page = 0;
    std::string currentFile;
    GridSnapshot prop;
    GridSnapshot sigma;
    // The temperature tab's column of typed temperatures, one per row (its
    // other columns are figures computed from the rest).
    QStringList temperatures;
    // "Источник данных": document, table or clause, product, note.
    QStringList source;
    // "Реквизиты отчета": its six fields in file order.
    QStringList signature;

    bool operator==(const WindowSnapshot&) const = default;
};

// The data source's four texts, in the order of WindowSnapshot::source.
inline QStringList SourceTextsOf(const core::DataSource& source) {
    return {ui::ToQString(source.document), ui::ToQString(source.clause), ui::ToQString(source.product),
            ui::ToQString(source.note)};
}

// The report's particulars, in the order of WindowSnapshot::signature.
inline QStringList SignatureTextsOf(const core::ReportSignature& signature) {
    QStringList texts;
    for (const std::u16string* field : core::SignatureFields(signature)) texts << ui::ToQString(*field);
    return texts;
}

inline WindowSnapshot SnapshotOf(const TForm1& form) {
    WindowSnapshot s;
    s.texts = {form.ed_np->text(), form.ed_nm->text(), form.CB_1->Text(), form.CB_2->Text(), form.CB->Text()};
    for (const ui::Selector* selector : {form.CB_1, form.CB_2, form.CB}) s.selectorItems.push_back(ItemsOf(*selector));
    s.designCode = form.RG_Norm->ItemIndex();
    s.chosenCode = form.ChosenDesignCode().value_or(-1);
    s.info = form.info->text();
    s.addCaption = form.bb_main_add->text();
    s.delCaption = form.bb_main_del->text();
    s.page = form.PageControl1->currentIndex();
    s.currentFile = CurrentFileName;
    s.prop = SnapshotOf(*form.sg_prop);
    s.sigma = SnapshotOf(*form.sg_sigma);
    const ui::TextGrid& temp = *form.TS_Temp->grid;
    for (int r = 1; r < temp.RowCount(); ++r)
        s.temperatures << ui::ToQString(temp.Cells(ui::TemperaturePage::kTemperatureColumn, r));
    s.source = SourceTextsOf(form.Source());
    s.signature = SignatureTextsOf(form.Signature());
    return s;
}

namespace detail {

template <class T>
void Compare(QStringList& out, const QString& what, const T& expected, const T& actual) {
    if (expected == actual) return;
    if constexpr (std::is_same_v<T, QString>) {
        out << QStringLiteral("%1: expected %2, got %3").arg(what, Quoted(expected), Quoted(actual));
    } else if constexpr (std::is_same_v<T, QStringList>) {
        out << QStringLiteral("%1: expected [%2], got [%3]")
                   .arg(what, expected.join(QStringLiteral(", ")), actual.join(QStringLiteral(", ")));
    } else {
        out << QStringLiteral("%1: expected %2, got %3").arg(what).arg(expected).arg(actual);
    }
}

inline void CompareGrids(QStringList& out, const QString& name, const GridSnapshot& e, const GridSnapshot& a) {
    Compare(out, name + QStringLiteral(" ColCount"), e.colCount, a.colCount);
    Compare(out, name + QStringLiteral(" RowCount"), e.rowCount, a.rowCount);
    Compare(out, name + QStringLiteral(" FixedCols"), e.fixedCols, a.fixedCols);
    Compare(out, name + QStringLiteral(" FixedRows"), e.fixedRows, a.fixedRows);
    Compare(out, name + QStringLiteral(" Col"), e.col, a.col);
    Compare(out, name + QStringLiteral(" Row"), e.row, a.row);
    const int rows = std::max(e.rowCount, a.rowCount);
    const int cols = std::max(e.colCount, a.colCount);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            Compare(out, QStringLiteral("%1(%2, %3)").arg(name).arg(c).arg(r), e.Cell(c, r), a.Cell(c, r));
}

}  // namespace detail

// One line per difference, empty when the two agree.
inline QStringList Differences(const WindowSnapshot& expected, const WindowSnapshot& actual) {
    using detail::Compare;
    QStringList out;
    const QStringList names{QStringLiteral("ed_np"), QStringLiteral("ed_nm"), QStringLiteral("CB_1"),
                            QStringLiteral("CB_2"), QStringLiteral("CB")};
    for (int i = 0; i < names.size(); ++i) Compare(out, names.at(i), expected.texts.value(i), actual.texts.value(i));
    for (std::size_t i = 0; i < 3; ++i) {
        const QStringList none;
        Compare(out, names.at(static_cast<int>(i) + 2) + QStringLiteral(" list"),
                i < expected.selectorItems.size() ? expected.selectorItems[i] : none,
                i < actual.selectorItems.size() ? actual.selectorItems[i] : none);
    }
    Compare(out, QStringLiteral("RG_Norm"), expected.designCode, actual.designCode);
    Compare(out, QStringLiteral("chosen design code"), expected.chosenCode, actual.chosenCode);
    Compare(out, QStringLiteral("info"), expected.info, actual.info);
    Compare(out, QStringLiteral("bb_main_add"), expected.addCaption, actual.addCaption);
    Compare(out, QStringLiteral("bb_main_del"), expected.delCaption, actual.delCaption);
    Compare(out, QStringLiteral("page"), expected.page, actual.page);
    Compare(out, QStringLiteral("CurrentFileName"), ui::FromNativePath(expected.currentFile),
            ui::FromNativePath(actual.currentFile));
    detail::CompareGrids(out, QStringLiteral("sg_prop"), expected.prop, actual.prop);
    detail::CompareGrids(out, QStringLiteral("sg_sigma"), expected.sigma, actual.sigma);
    Compare(out, QStringLiteral("temperatures"), expected.temperatures, actual.temperatures);
    Compare(out, QStringLiteral("data source"), expected.source, actual.source);
    Compare(out, QStringLiteral("report particulars"), expected.signature, actual.signature);
    return out;
}

// What a property file keeps of a window: the five texts, the property
// table's counts, its cells below the header row, the temperature list, the
// data source and the design code kept beside the factors.
struct FileContent {
    QStringList texts;
    int colCount = 0;
    int rowCount = 0;
    std::vector<QStringList> cells;  // cells[r - 1][c] for data rows r >= 1
    QStringList temperatures;        // without empty rows at the end
    QStringList source;              // the data source's texts (WindowSnapshot::source); empty: none
    QStringList signature;           // the report's particulars (WindowSnapshot::signature); empty: none
    int designCode = -1;             // the code kept (KeptDesignCodeOf); -1: none, the factors say it

    bool operator==(const FileContent&) const = default;
};

// What the window holds after loading a file of this content: the table keeps
// the column list's later columns beside an older file's, empty.
inline FileContent AsLoaded(FileContent content) {
    content.colCount = core::property_table::ColumnsAfterLoad(content.colCount);
    for (QStringList& row : content.cells)
        while (row.size() < content.colCount) row << QString();
    return content;
}

inline FileContent ContentOf(const WindowSnapshot& s) {
    FileContent f;
    f.texts = s.texts;
    f.colCount = s.prop.colCount;
    f.rowCount = s.prop.rowCount;
    for (std::size_t r = 1; r < s.prop.cells.size(); ++r) f.cells.push_back(s.prop.cells[r]);
    f.temperatures = s.temperatures;
    while (!f.temperatures.isEmpty() && f.temperatures.back().isEmpty()) f.temperatures.removeLast();
    // Four empty texts are no block in the file.
    if (std::any_of(s.source.begin(), s.source.end(), [](const QString& t) { return !t.isEmpty(); }))
        f.source = s.source;
    if (std::any_of(s.signature.begin(), s.signature.end(), [](const QString& t) { return !t.isEmpty(); }))
        f.signature = s.signature;
    f.designCode = KeptDesignCodeOf(s.chosenCode, s.texts);
    return f;
}

inline QStringList Differences(const FileContent& expected, const FileContent& actual) {
    using detail::Compare;
    QStringList out;
    Compare(out, QStringLiteral("texts"), expected.texts, actual.texts);
    Compare(out, QStringLiteral("ColCount"), expected.colCount, actual.colCount);
    Compare(out, QStringLiteral("RowCount"), expected.rowCount, actual.rowCount);
    const std::size_t rows = std::max(expected.cells.size(), actual.cells.size());
    for (std::size_t r = 0; r < rows; ++r) {
        const QStringList none;
        Compare(out, QStringLiteral("row %1").arg(r + 1), r < expected.cells.size() ? expected.cells[r] : none,
                r < actual.cells.size() ? actual.cells[r] : none);
    }
    Compare(out, QStringLiteral("temperatures"), expected.temperatures, actual.temperatures);
    Compare(out, QStringLiteral("data source"), expected.source, actual.source);
    Compare(out, QStringLiteral("report particulars"), expected.signature, actual.signature);
    Compare(out, QStringLiteral("design code"), expected.designCode, actual.designCode);
    return out;
}

}  // namespace uitest
