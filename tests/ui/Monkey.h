#pragma once
// The monkey on the main window (see MonkeyTest.cpp): its random source, the
// helpers its gestures share and the class that runs them. The gestures on
// files (Save, Load and the files it opens) are in MonkeyFiles.cpp.

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <utility>

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <set>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "WindowTexts.h"
#include "bridge/QtText.h"
#include "core/CalculationSteps.h"
#include "core/ClipboardText.h"
#include "core/DesignCodes.h"
#include "core/Errors.h"
#include "ui/UserGuide.h"
#include "core/NumberText.h"
#include "core/TemperatureList.h"
#include "files/CodePage.h"
#include "files/FileCommands.h"
#include "files/TableTarget.h"
#include "ui/Desktop.h"
#include "ui/Layout.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace monkey {

// About 25 s of processor time optimised, several times that under the sanitizers.
constexpr int kSteps = 3000;
constexpr quint64 kSeed = 20240611;
// A failure report lists the steps that led to it.
constexpr int kReportedSteps = 12;
// How long a gesture's effect may take to show: anything, and an editor
// opened by a click on a selected cell (after the double-click interval).
constexpr int kWaitMs = 2000;
constexpr int kEditorWaitMs = 200;
constexpr int kDoubleClickMs = 30;

// ---- Texts

using namespace uitest::texts;
using uitest::kFirstRowText;
using uitest::kLastRowText;
using uitest::kResultRowText;
using uitest::kTensileText;
using uitest::kYieldText;
using uitest::Quoted;

inline QString KindName(ui::ShownMessage::Kind kind) {
    switch (kind) {
        case ui::ShownMessage::Kind::Message: return QStringLiteral("message");
        case ui::ShownMessage::Kind::Failure: return QStringLiteral("failure");
        case ui::ShownMessage::Kind::Question: return QStringLiteral("question");
        case ui::ShownMessage::Kind::Choice: return QStringLiteral("three-button question");
    }
    return QString();
}

inline std::string Native(const QString& path) { return ui::ToNativePath(path); }
inline QString FromNative(const std::string& path) { return ui::FromNativePath(path); }
// "Сохранить изменения?" as asked in a window whose current file is currentFile.
inline QString SaveChangesQuestionFor(const std::string& currentFile) {
    return currentFile.empty() ? uitest::texts::kSaveChangesQuestion
                               : uitest::texts::SaveChangesQuestion(QFileInfo(FromNative(currentFile)).fileName());
}

// A name typed without an extension is saved with ".ani".
inline QString WithSuffix(const QString& name) {
    return QFileInfo(name).suffix().isEmpty() && !name.endsWith(u'.') ? name + QStringLiteral(".ani") : name;
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The lines of a property file without their CR LF.
inline QList<QByteArray> LinesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    return lines;
}

inline bool ParsesExtended(const QString& text) { return core::ParseFloatExt(ui::ToU16(text)).has_value(); }

// Whether a factor text is a number above 0 once stored as a double (1e-400
// is stored as 0, 1e400 is none).
inline bool PositiveNumber(const QString& text) {
    try {
        return core::StrToFloat(ui::ToU16(text)) > 0.0;
    } catch (const core::EConvertError&) {
        return false;
    } catch (const core::EOverflow&) {
        return false;
    }
}

// Whether some row's allowable stress (the smaller quotient, or the one of
// the non-zero strength) lies beyond the double range for these factors.
inline bool SomeStressOverflows(const core::CellStore& table, const QString& np, const QString& nm) {
    const long double yieldFactor = core::StrToFloat(ui::ToU16(np));
    const long double tensileFactor = core::StrToFloat(ui::ToU16(nm));
    for (int r = 1; r < table.RowCount(); ++r) {
        try {
            const long double yield = core::StrToFloat(table.Cell(3, r));
            const long double tensile = core::StrToFloat(table.Cell(4, r));
            const long double qy = std::fabs(yield / yieldFactor);
            const long double qt = std::fabs(tensile / tensileFactor);
            const long double stress = yield == 0 ? qt : tensile == 0 ? qy : std::min(qy, qt);
            if (stress > static_cast<long double>(std::numeric_limits<double>::max())) return true;
        } catch (const core::Exception&) {
        }
    }
    return false;
}

inline bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs) {
    if (done()) return true;
    QElapsedTimer timer;
    timer.start();
    do {
        QTest::qWait(2);
        if (done()) return true;
    } while (timer.elapsed() < ms);
    return false;
}

// Sends a click where the pointer is: to the child under it, as the window
// system would (an open cell editor covers its cell).
inline void ClickAt(QWidget* widget, QPoint pos, bool twice = false) {
    QWidget* target = widget;
    QPoint at = pos;
    if (QWidget* child = widget->childAt(pos)) {
        target = child;
        at = child->mapFrom(widget, pos);
    }
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    if (twice) {
        // QTest's double click is the second press alone, as the window
        // system delivers it after a first click.
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
    }
}

class Random {
public:
    explicit Random(quint64 seed) : engine_(seed) {}
    // 0 .. n - 1 (0 for n <= 1).
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<quint64>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Percent(int p) { return Below(100) < p; }
    template <class T>
    const T& Pick(const QList<T>& items) {
        return items.at(Below(static_cast<int>(items.size())));
    }

private:
    std::mt19937_64 engine_;
};

// A cell editor open at the end of a step.
struct OpenEditor {
    QPointer<QLineEdit> widget;
    bool prop = true;  // in sg_prop, else in sg_sigma
    int col = 0;
    int row = 0;
    QString text;    // what the editor shows
    QString cell;    // the cell's stored text when last looked at
    QString opened;  // the cell's text when the editor opened: Escape brings it back
    // The program wrote the cell while the editor stayed open over it.
    bool cellChangedByCode = false;
};

// The cell a typing gesture is about to open an editor on, and its text then.
struct EditStart {
    bool prop = true;
    int col = 0;
    int row = 0;
    QString text;
};

// The selector lists offer 1 .. rowCount - 1.
inline QStringList RowNumbers(int rowCount) {
    QStringList numbers;
    for (int r = 1; r < rowCount; ++r) numbers << QString::number(r);
    return numbers;
}

// After Add: the lists follow the table, the texts are "1", "3", "2".
inline void ResetSelectors(uitest::WindowSnapshot& expected, int rowCount) {
    expected.selectorItems = std::vector<QStringList>(3, RowNumbers(rowCount));
    expected.texts[kFirstRowText] = QStringLiteral("1");
    expected.texts[kLastRowText] = QStringLiteral("3");
    expected.texts[kResultRowText] = QStringLiteral("2");
}

class Monkey {
public:
    using Snapshot = uitest::WindowSnapshot;

    Monkey(TForm1& form, uitest::MessageCapture& capture, const QString& folder, quint64 seed);

    // Chooses one gesture for the page on view, runs it and checks the
    // window; returns what went wrong.
    QStringList Step(int index);
    const QString& Description() const { return description_; }
    QString Statistics() const;

private:
    struct Gesture {
        const char* name;
        int weight;
        bool onProp;
        bool onSigma;
        bool onTemp;
        std::function<void()> run;
    };

    ui::TextGrid& Grid(bool prop) const { return prop ? *form_.sg_prop : *form_.sg_sigma; }
    static uitest::GridSnapshot& GridOf(Snapshot& s, bool prop) { return prop ? s.prop : s.sigma; }
    // One of the three selectors, with the place of its text and the status line it writes.
    struct SelectorRole {
        ui::Selector* box;
        uitest::TextIndex text;
        QString status;
    };
    SelectorRole PickSelector() {
        const SelectorRole roles[] = {{form_.CB_1, kFirstRowText, kSelectorStatus[0]},
                                      {form_.CB_2, kLastRowText, kSelectorStatus[1]},
                                      {form_.CB, kResultRowText, kSelectorStatus[2]}};
        return roles[rng_.Below(3)];
    }
    QString Path(const QString& name) const { return QDir(folder_).filePath(name); }
    char16_t Separator() const { return form_.DecimalSeparator(); }

    void Describe(const QString& text);
    void Fail(const QString& what) { errors_ << what; }
    void Expect(bool ok, const QString& what) {
        if (!ok) errors_ << what;
    }
    void TakeAfter() { after_ = uitest::SnapshotOf(form_); }
    // Everything not named in expected must be as after_ shows it.
    // The checked design code always follows the chosen one and the factor texts.
    void Compare(Snapshot expected) {
        expected.designCode = uitest::DesignCodeOf(expected.chosenCode, expected.texts);
        for (const QString& d : uitest::Differences(expected, after_)) errors_ << d;
    }
    // Message boxes in the order they show.
    using Boxes = QList<QPair<ui::ShownMessage::Kind, QString>>;
    std::vector<ui::ShownMessage> TakeMessages();
    // A change of the data while the stresses tab is in front rebuilds it as
    // showing it does: the tab's texts follow, and refused factors or a
    // strength beyond the double range give their box. Takes those boxes out
    // of shown and the tab's texts into expected.
    void StressesRebuilt(std::vector<ui::ShownMessage>& shown, Snapshot& expected);
    void ExpectMessages(const std::vector<ui::ShownMessage>& shown, const Boxes& expected);

    // What a closing editor leaves in its cell: a changed text as a number
    // column keeps it (the regional mark), an unchanged one as it was.
    QString EnteredText(const OpenEditor& editor) const;
    // before_ with the open editor's text, as entered, in its cell: what the
    // table holds once a gesture has closed the editor.
    Snapshot WithEditorText(Snapshot s) const;
    // The state a gesture that takes the focus starts from: the editor committed.
    Snapshot Committed();
    // Lets the editor that was open commit its text, when after_ shows it did.
    void AllowCommit(Snapshot& expected);
    static void AllowSelection(Snapshot& expected, const Snapshot& after);
    void CheckStaleCommit(const QString& written, const QString& was);

    void GlobalChecks();
    void CheckGrid(const ui::TextGrid& grid, const QString& name);
    void ExpectRowNumbers();
    void TrackEditor();

    // Texts the user types.
    QString NumberText();
    QString CellText();
    QString SelectorText();
    QString FactorText();

    // Gestures.
    struct CellClick {
        bool wasCurrent;
        bool intoEditor;  // an open editor covered the point (it widens for long texts)
    };
    CellClick ClickDataCell(ui::TextGrid& grid, int col, int row, bool twice);
    void ClickCell(bool prop, bool twice);
    void ClickHeader(bool prop);
    // Hovering a cell: its tooltip tells why a number cell holds no number
    // (property table) or why a row has no stress (the second tab).
    void HoverCell(bool prop);
    // Whether a strength of the property table is a number beyond the double range.
    bool StrengthBeyondRange() const;
    void TypeIntoCell(bool prop);
    void TypeIntoCellAt(bool prop, int col, int row, const QString& text, bool finish);
    void PressKey(bool prop);
    void TurnWheel(bool prop);
    void TypeIntoSelector();
    void TypeIntoSelectorAt(const SelectorRole& role, const QString& text);
    void ChooseSelectorEntry();
    void TypeIntoFactor();
    void ClickEditBox();
    void ClickGroupBox();
    void ChooseDesignCode();
    void AddRow();
    void DeleteRow();
    void Interpolate();
    void RetypeInterpolationSource();
    void ShowSigmaTab();
    void ShowPropTab();
    void Save(bool as);
    // How a file is opened: the menu's dialog, "Последние файлы", a drop.
    enum class OpenBy { Menu, Recent, Drop };
    void Load(OpenBy by = OpenBy::Menu);
    void Paste();
    void DeleteKey();
    void ShowTempTab();
    void TypeTemperature();
    void AddTemperatureRow();
    void DeleteTemperatureRow();
    void PasteTemperatures();
    void ClearTemperature();
    // A block of cell texts as a spreadsheet puts it on the clipboard, with
    // one of the line ends it may use.
    QString ClipboardBlock(int rows, int cols);
    // Every text a gesture wrote into a cell (typed, pasted, loaded, computed).
    void Wrote(const QString& text) { written_.insert(text); }
    void WroteContent(const uitest::FileContent& content);
    void CheckWrittenTexts();
    void NewFile();
    void Cut();
    void CutTemperatures();

    // The files Load opens, each made from a saved one (the source): the
    // step's description, the name the dialog answers (none: it is
    // cancelled), the boxes the load shows and what the window holds after it.
    struct SourceFile {
        QString path;
        uitest::FileContent held;
        QList<QByteArray> lines;
    };
    struct LoadCase {
        QString what;
        QString path;
        Boxes boxes;
        std::optional<uitest::FileContent> loads;  // the whole content
    };
    LoadCase Cancelled(const SourceFile& source);
    LoadCase SavedFile(const SourceFile& source);
    LoadCase MissingFile(const SourceFile& source);
    LoadCase OtherVersion(const SourceFile& source);
    LoadCase TruncatedFile(const SourceFile& source);
    LoadCase ReshapedFile(const SourceFile& source);
    LoadCase BadCountFile(const SourceFile& source);
    // Writes the one file of hostile bytes (no longer a saved file); returns its path.
    QString WriteHostile(const QByteArray& bytes);
    void About();
    // F1 where the focus is: the guide's first page to the browser seam, nothing else changed.
    void OpenGuide();
    void Resize();
    void UndoAndRedo();
    void EditSource();
    void EditSignature();
    void UndoAndRedoDialog(const Snapshot& base, Snapshot expected);
    void ChooseUnits();
    void ExportOdt();

    TForm1& form_;
    uitest::MessageCapture& capture_;
    QString folder_;
    quint64 seed_;
    Random rng_;
    std::vector<Gesture> gestures_;
    // The gesture the next step runs instead of a random one.
    std::optional<QString> forcedNext_;
    std::map<QString, int> counts_;

    int step_ = 0;
    QString description_;
    QStringList errors_;
    Snapshot before_;
    Snapshot after_;
    std::optional<OpenEditor> editor_;
    std::optional<OpenEditor> editorBefore_;
    std::optional<EditStart> editStart_;
    int heightBefore_ = 0;
    bool mayShrink_ = false;
    std::size_t messagesSeen_ = 0;
    std::size_t messagesTaken_ = 0;
    int maxRows_ = 0;

    // Saved files: name -> what the file holds.
    QStringList saveNames_;
    QString readOnlyFile_;
    QString missingFolderFile_;
    std::map<QString, uitest::FileContent> saved_;
    // What the window held at the last successful load or save.
    uitest::FileContent clean_;
    std::set<QString> written_;
    // The window as it was created (what "Новый" gives back).
    Snapshot fresh_;
};

}  // namespace monkey
