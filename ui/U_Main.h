#pragma once
// The main window. All data lives as text in the controls: sg_prop holds the
// property rows, ed_np/ed_nm the safety factors, CB_1/CB_2/CB the row numbers.
// Each handler: what it reads -> what it writes; what that raises.
//   FormCreate        -> caption (ShowFileInTitle), row button places, both grids' headings, widths and row numbers
//   FormResize        window size -> outer width held at layout::kOuterWidth, height at least kMinOuterHeight
//   RG_NormClick      design code -> the chosen code (ChooseDesignCode) and its factor texts (core::kDesignCodes),
//                     raising ed_npChange, ed_nmChange
//   BitBtn1Click      selectors, sg_prop -> columns 3-4 of the result row (core::Interpolate), the row marked
//                     interpolated in the data source, a status hint when the line skips a row; a box if refused
//   bb_main_addClick  current row -> its copy below it, renumbered; raises sg_propSelectCell; selectors reset
//   bb_main_delClick  current row -> removed (from 5 rows on), renumbered; may raise sg_propSelectCell; selectors kept
//   sg_propPaste      clipboard -> a block from the cell on, rows added as Add adds them (selectors reset)
//   sg_propClear      selected range -> its data cells emptied
//   sg_propSelectCell the new cell of either grid -> row button captions, status line
//   sg_*DrawCell      the cell's text -> drawn centred (writetext)
//   TS_SigmaShow      sg_prop, factors -> sg_sigma (core::RebuildAllowableStresses), and why a row has no
//                     stress for its cell's tooltip; its row count may raise sg_propSelectCell; a box if the
//                     factors are refused. Also run, while its tab is shown, by a load, Новый, undo and redo
//                     (ShowStressesIfShown)
//   N2Click, OpenFile a file -> every control (files::PropertyFileTarget): factors raise their Change handlers,
//                     counts may raise sg_propSelectCell, selector texts and cells raise nothing, no list is
//                     rebuilt; a file refused midway changes nothing (LoadInStep)
//   N3Click, N1Click  every control -> the current file or a chosen one (files::SaveCommand, SaveAsCommand);
//                     a failed save leaves the window bound to the name chosen for it
//   NNewClick         -> every control as a fresh window has it, no current file; one undo step
//   NCut/Copy/PasteClick the focused cell editor or edit box, else the grid in focus or on the current page
//   FormCloseQuery    unsaved work -> "Сохранить изменения в файле <name>?", or that there is no file yet
//                     (also before N2Click and OpenFile load)
//   NUndoClick/Redo   history_ -> one step back or forward, after the cell editors close; the tab of
//                     the change comes to front; the items name the step they take (ui/HistoryActions.h)
//   NAboutClick       -> a box with the version and the site; F1 opens the user guide (ui/UserGuide.h)
//   ed_n*Change       factor texts -> the checked design code (core::DesignCodeInEffect, raising nothing), info
//   the rest          (GroupBox*Click, ed_n*Click, CB*Change/Click) -> the status line info only
// The command handlers also write their status text in info. A load or save that succeeds puts its file first in
// ui::RecentFiles. OpenFile takes names from outside (the command line, a drop anywhere on the window,
// "Последние файлы"). Every handler runs through ui::RunGuarded: a failure it lets through ends in the general
// failure handler. Numbers use the decimal separator of the system locale.
//
// Undo: every handler that changes data opens one named step of history_ with
// one line; sg_prop and the temperature tab's grid (their stores and counts),
// the factor boxes, the selectors and RG_Norm record into it what they change
// (ui/EditHistory.h). A load or save binds the history to CurrentFileName
// (MarkSaved): undoing or redoing a load sets CurrentFileName back, and
// Modified() compares with the state last loaded or saved for that file.

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DataSource.h"
#include "core/ReportSignature.h"
#include "files/FileCommands.h"
#include "files/PropertyFile.h"
#include "ui/Controls.h"
#include "ui/EditHistory.h"
#include "ui/FileDialogs.h"
#include "ui/TextGrid.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
namespace ui {
class ClipboardRouting;
class DataChecker;
class FileDrop;
class RecentFilesMenu;
class TemperaturePage;
}  // namespace ui

// The version at the end of the caption and on the first line of every file.
extern const QString ProgramVersion;
// The maker's site, named by the About text and the version-mismatch message.
extern const QString SiteAddress;
// The file Save writes to; empty until a file is loaded or a save name chosen.
extern std::string CurrentFileName;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QMenuBar* MainMenu1;
    QMenu* NFile;
    QAction* NNew;   // Файл → "Новый" (Ctrl+N): NNewClick
    QAction* N2;     // Файл → "Загрузить " (Ctrl+O): N2Click
    QAction* N3;     // Файл → "Сохранить" (Ctrl+S): N3Click
    QAction* N1;     // Файл → "Сохранить как ..." (Ctrl+Shift+S): N1Click
    QMenu* NRecent;  // "Последние файлы", filled when it opens
    QAction* NExit;
    QMenu* NEdit;
    QAction* NUndo;
    QAction* NRedo;
    QAction* NCut;    // Правка → "Вырезать" (Ctrl+X): NCutClick
    QAction* NCopy;   // Правка → "Копировать" (Ctrl+C): NCopyClick
    QAction* NPaste;  // Правка → "Вставить" (Ctrl+V): NPasteClick
    QMenu* Nhelp;
    QAction* NAbout;
    ui::PageControl* PageControl1;
    QWidget* TS_Sigma;
    QWidget* TS_Prop;
    ui::Panel* Panel1;  // the property tab's top strip: RG_Norm, GroupBox1, GroupBox2; no handler
    ui::Panel* Panel2;  // the property tab's middle, holding sg_prop; no handler
    ui::Panel* Panel3;  // the property tab's bottom strip: info and the row buttons; no handler
    ui::RadioGroup* RG_Norm;
    ui::GroupBox* GroupBox1;  // "Коэффициенты запаса" around ed_np, ed_nm: GroupBox1Click
    QLabel* Label1;           // "По пределу теучести" before ed_np; no handler
    QLabel* Label2;           // "По пределу прочности" before ed_nm; no handler
    ui::EditBox* ed_np;
    ui::EditBox* ed_nm;
    ui::GroupBox* GroupBox2;  // "Номера строк для интерполирования" around the selectors: GroupBox2Click
    QLabel* Label3;      // "Первая" over CB_1; no handler
    QLabel* Label4;      // "Вторая" over CB_2; no handler
    QLabel* Label5;      // "Результат" over CB; no handler
    ui::Selector* CB_1;  // the first row's number (start values): CB_1Click
    ui::Selector* CB_2;  // the second row's number (end values): CB_2Change, CB_2Click
    ui::Selector* CB;    // the result row's number: CBChange, CBClick
    ui::TextGrid* sg_prop;
    QLabel* info;
    QPushButton* bb_main_del;
    QPushButton* bb_main_add;
    QPushButton* BitBtn1;
    ui::TextGrid* sg_sigma;
    ui::TemperaturePage* TS_Temp;
    ui::TSaveDialog SaveDialog1;
    ui::TOpenDialog OpenDialog1;

    void FormCreate();
    void FormResize();
    void RG_NormClick();
    void GroupBox1Click();
    void ed_npChange();
    void ed_npClick();
    void ed_nmChange();
    void ed_nmClick();
    void GroupBox2Click();
    void CB_1Click();
    void CB_2Change();
    void CB_2Click();
    void CBChange();
    void CBClick();
    void BitBtn1Click();
    void sg_propSelectCell(int ACol, int ARow, bool& CanSelect);
    void sg_propDrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect);
    void bb_main_delClick();
    void bb_main_addClick();
    void sg_propPaste(int col, int row);
    void sg_propClear();
    void TS_SigmaShow();
    void sg_sigmaDrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect);
    void NNewClick();
    void N2Click();
    void N3Click();
    void N1Click();
    void NExitClick();
    void NAboutClick();
    void NUndoClick();
    void NRedoClick();
    void NCutClick();
    void NCopyClick();
    void NPasteClick();
    void FormCloseQuery(bool& CanClose);

    // Loads a file named from outside (command line, a drop, the recent files)
    // exactly as Load does after its dialog; failures go to the failure handler.
    void OpenFile(const QString& path);
    // The same with the file's absolute name as the files layer takes it (a
    // name that is no text in the system's encoding opens too).
    void OpenNativeFile(const std::string& fileName);

    // Draws text in rect with the painter's font, pen and background colour:
    // align 0 left (at Left + xOffset), 1 centred, 2 right (3 pixels before
    // Right), any other draws nothing; the top is at Top + yOffset.
    void writetext(QPainter& canvas, const QRect& rect, int xOffset, int yOffset, const std::u16string& text,
                   std::uint16_t align);

    // The file's reader and writer with this window as their target.
    void SavePropertyFile(const std::string& path);
    files::LoadResult LoadPropertyFile(const std::string& path);

    // The decimal separator every number conversion uses.
    char16_t DecimalSeparator() const { return separator_; }

    // The undo steps of the window's data.
    ui::EditHistory& History() { return history_; }
    // Whether anything changed since the last successful load or save.
    bool Modified();
    // The caption from CurrentFileName and the unsaved changes: "<file name>[*] — "
    // and the designed caption with a file (Qt's windowFilePath and
    // windowModified), the designed caption alone without. Runs after every
    // step, undo, redo, load and save; whatever else sets CurrentFileName calls it.
    void ShowFileInTitle();
    // Closes open cell editors, so that what they hold is entered before a
    // command reads the cells as a whole.
    void FinishEditing();

    // Where the table's data came from (core/DataSource.h). SetSource records
    // the change in the open step of the history (or a step of its own); the
    // marks it is given by their texts (a file's) are tagged in their rows.
    const core::DataSource& Source() const { return source_; }
    void SetSource(core::DataSource source);
    // The source as a file keeps it: only the interpolation marks some row still holds.
    core::DataSource SourceForFile() const;
    // The report's particulars (core/ReportSignature.h), recorded like the source.
    const core::ReportSignature& Signature() const { return signature_; }
    void SetSignature(core::ReportSignature signature);
    // The design code in effect, the one RG_Norm checks (an index in
    // core::kDesignCodes; nullopt while none is checked).
    std::optional<int> DesignCode() const;
    // The code last chosen (RG_Norm, a load, "Новый"; nullopt: none, the
    // factors say it): RG_Norm checks it while the factors are its own
    // (core::DesignCodeInEffect). ChooseDesignCode records the change in the
    // open step of the history (or a step of its own).
    std::optional<int> ChosenDesignCode() const { return chosenCode_; }
    void ChooseDesignCode(std::optional<int> code);
    // The checks on the property table (ui/DataChecker.h).
    ui::DataChecker* Checks = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class FileAccess;

    void BuildMenu();
    void BuildPropertyPage();
    void BuildSigmaPage();
    void NameComponents();
    void BindEvents();
    void LayOutAsDesigned();
    void ReadDecimalSeparator();
    // Refills the three selectors' lists with 1 .. RowCount - 1 and resets
    // their texts to "1", "3", "2" (adding rows); raises nothing.
    void RefillSelectors();

    // A load as one undo step, the grid's writes shown once at its end; load
    // says whether the file was loaded. A load the reader failed on is put
    // back whole (data, file, history, status line) before its failure goes on.
    void LoadInStep(const std::function<bool()>& load);
    // The window takes what a file command left: the file it is bound to
    // (after a failed save the name chosen for it, shown unsaved), the clean
    // state after a load or save; then the command's failure goes on. Whether
    // the file was loaded or written.
    bool TakeFileResult(const files::FileCommandResult& result);
    // The stresses tab, while it is shown, follows a change of the data at once.
    void ShowStressesIfShown();
    // Checks the design code in effect for the chosen one and the factors
    // the boxes hold, or none.
    void ShowDesignCodeOfFactors();
    // Asks whether to save the changes when there are any; true when the
    // caller may go on (saved, or not wanted). A failed save throws.
    bool ConfirmUnsavedWork();
    // The state now is the one in the file.
    void MarkSaved();
    // After a load or save: MarkSaved, and the file heads the recent files.
    void FileInStep();
    void ShowPageOf(const std::vector<const void*>& owners);

    // The tooltip of an empty stress cell of sg_sigma: why the row has no
    // stress, as TS_SigmaShow last found it.
    ui::TextGrid::CellMark NoStressMark(int col, int row) const;

    ui::EditHistory history_;
    core::DataSource source_;
    core::ReportSignature signature_;
    std::optional<int> chosenCode_;
    // Why rows of sg_sigma have no stress (core::RebuildAllowableStresses),
    // and whether the factors were refused, as of the last TS_SigmaShow
    // that ended (known).
    std::map<int, std::u16string> noStress_;
    bool noStressKnown_ = false;
    bool factorsRefused_ = false;
    std::unique_ptr<FileAccess> fileAccess_;
    // The rooms of the menu's clipboard commands, of files dropped on the
    // window and of the recent files' menu.
    std::unique_ptr<ui::ClipboardRouting> clipboard_;
    ui::FileDrop* drop_ = nullptr;           // a child of the window
    ui::RecentFilesMenu* recent_ = nullptr;  // a child of NRecent
    char16_t separator_ = u'.';
    bool resizing_ = false;
    bool placed_ = false;
};

// The one main window; set by whoever creates it (main, tests).
extern TForm1* Form1;
