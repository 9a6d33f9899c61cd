#include "ui/U_Main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bridge/QtText.h"
#include "core/AllowableStress.h"
#include "core/ClipboardText.h"
#include "core/DataChecks.h"
#include "core/DesignCodes.h"
#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/Version.h"
#include "files/FileCommands.h"
#include "files/InOutError.h"
#include "ui/ClipboardRouting.h"
#include "ui/DataChecker.h"
#include "ui/DataSourceCommands.h"
#include "ui/Desktop.h"
#include "ui/FileDrop.h"
#include "ui/FirstPlacement.h"
#include "ui/Layout.h"
#include "ui/Messages.h"
#include "ui/ReportCommands.h"
#include "ui/TemperaturePage.h"
#include "ui/U_MainFiles.h"

const QString ProgramVersion = ui::ToQString(core::kProgramVersion);
const QString SiteAddress = ui::ToQString(files::kSiteAddress);
std::string CurrentFileName;
TForm1* Form1 = nullptr;

namespace {

namespace pt = core::property_table;

const char16_t kCaption[] = u"Интерполирование физико-механических свойств, версия ";
const char16_t kAboutTitle[] = u"Интерполирование физико-механических свойств. Версия ";

// Status line texts.
const char16_t kStatusDesignCode[] = u"Выбор нормативного документа для определения коэффициентов запаса";
const char16_t kStatusFactors[] = u"Коэффициенты запаса для определения допускаемых напряжений";
const char16_t kStatusYieldFactor[] = u"Коэффициент запаса по пределу текучести";
const char16_t kStatusTensileFactor[] = u"Коэффициент запаса по пределу прочности";
const char16_t kStatusRowNumbers[] = u"Номера строк для интерполирования";
const char16_t kStatusFirstRow[] = u"Номер строки с начальными значениями для интерполирования";
const char16_t kStatusSecondRow[] = u"Номер строки с конечными значениями для интерполирования";
const char16_t kStatusResultRow[] = u"Номер строки для вывода результатов интерполирования";
const char16_t kStatusInterpolate[] = u"Интерполирование";
const char16_t kStatusAdd[] = u"Добавление новой строки после текущей";
const char16_t kStatusDelete[] = u"Удаление текущей строки ";

const char16_t kLoadStepName[] = u"загрузка";

// "Сохранить изменения?" with the file they would go to, or that there is none yet.
const char16_t kSaveChangesInFile[] = u"Сохранить изменения в файле %1?";
const char16_t kSaveChangesInNoFile[] = u"Сохранить изменения? Данные ещё не сохранены ни в одном файле.";

const char16_t kCaptionAddAfter[] = u"Добавить после №";
const char16_t kCaptionDeleteRow[] = u"Удалить строку с номером №";

std::string FileNameOf(const QString& path) { return ui::ToNativePath(path); }
// A name as text, to show: a byte that is no text in the system's encoding
// shows as a replacement mark.
QString PathOf(const std::string& fileName) { return ui::FromNativePath(fileName); }

}  // namespace

void TForm1::ReadDecimalSeparator() { separator_ = report::SystemDecimalSeparator(); }

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ui::RunGuarded([this] { FormResize(); });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) { drop_->eventFilter(this, event); }
void TForm1::dragMoveEvent(QDragMoveEvent* event) { drop_->eventFilter(this, event); }
void TForm1::dropEvent(QDropEvent* event) { drop_->eventFilter(this, event); }

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placed_) return;
    placed_ = true;
    ui::PlaceOnFirstShowing(*this, ui::layout::kMinOuterHeight);
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = false;
    ui::RunGuarded([&] {
        bool CanClose = true;
        FormCloseQuery(CanClose);
        canClose = CanClose;
    });
    if (canClose) {
        QMainWindow::closeEvent(event);
    } else {
        event->ignore();
    }
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        ReadDecimalSeparator();
        TS_Temp->Invalidate();
    }
    QMainWindow::changeEvent(event);
}

// ---- Handlers

void TForm1::FormCreate() {
    ShowFileInTitle();
    const ui::layout::ButtonPlacement place =
        ui::layout::PlaceRowButtons(Panel2->width(), bb_main_del->width(), bb_main_add->width());
    bb_main_del->move(place.delLeft, bb_main_del->y());
    bb_main_add->move(place.addLeft, bb_main_add->y());
    for (int c = 0; c < pt::kColumns; ++c) sg_prop->SetColWidth(c, pt::kColumnList[c].width);
    sg_prop->EditCells(pt::SetUp);
    sg_sigma->SetColWidth(0, pt::kRowNumberColumnWidth);
    sg_sigma->EditCells(core::SetUpSigma);
    PageControl1->setCurrentWidget(TS_Prop);
}

// The outer size: the width held at kOuterWidth, the height at least
// kMinOuterHeight. The frame is what the window system adds around the client
// area (none without one).
void TForm1::FormResize() {
    if (resizing_) return;
    const QSize frame = frameGeometry().size() - size();
    const int width = ui::layout::kOuterWidth - frame.width();
    const int height = std::max(this->height(), ui::layout::kMinOuterHeight - frame.height());
    if (width == this->width() && height == this->height()) return;
    resizing_ = true;
    resize(width, height);
    resizing_ = false;
}

void TForm1::RG_NormClick() {
    const ui::EditHistory::Step step(history_, u"выбор норм расчета");
    const int index = RG_Norm->ItemIndex();
    if (index >= 0 && index < static_cast<int>(core::kDesignCodes.size())) {
        const core::DesignCode& code = core::kDesignCodes[static_cast<std::size_t>(index)];
        ed_np->SetText(code.yieldFactor);
        ed_nm->SetText(code.tensileFactor);
        // After the factors, so that the check lands on this code even when
        // another has the same factors.
        ChooseDesignCode(index);
    }
    info->setText(ui::ToQString(kStatusDesignCode));
}

// The checked design code follows the chosen one and the factor texts
// (core::DesignCodeInEffect); called on every change of either (typed, loaded,
// undone), so that it is right after the last of them whatever their order.
void TForm1::ShowDesignCodeOfFactors() {
    const std::optional<int> code =
        core::DesignCodeInEffect(chosenCode_, ui::ToU16(ed_np->text()), ui::ToU16(ed_nm->text()));
    RG_Norm->ShowItem(code.value_or(-1));
}

std::optional<int> TForm1::DesignCode() const {
    const int index = RG_Norm->ItemIndex();
    if (index < 0) return std::nullopt;
    return index;
}

void TForm1::ChooseDesignCode(std::optional<int> code) {
    if (code != chosenCode_) {
        const ui::EditHistory::Step step(history_, u"выбор норм расчета");
        history_.RecordState<std::optional<int>>(
            &chosenCode_, [this] { return chosenCode_; },
            [this](const std::optional<int>& state) {
                chosenCode_ = state;
                ShowDesignCodeOfFactors();
            });
        chosenCode_ = code;
    }
    ShowDesignCodeOfFactors();
}

void TForm1::GroupBox1Click() { info->setText(ui::ToQString(kStatusFactors)); }
void TForm1::ed_npChange() {
    ShowDesignCodeOfFactors();
    info->setText(ui::ToQString(kStatusYieldFactor));
}
void TForm1::ed_npClick() { info->setText(ui::ToQString(kStatusYieldFactor)); }
void TForm1::ed_nmChange() {
    ShowDesignCodeOfFactors();
    info->setText(ui::ToQString(kStatusTensileFactor));
}
void TForm1::ed_nmClick() { info->setText(ui::ToQString(kStatusTensileFactor)); }
void TForm1::GroupBox2Click() { info->setText(ui::ToQString(kStatusRowNumbers)); }
void TForm1::CB_1Click() { info->setText(ui::ToQString(kStatusFirstRow)); }
void TForm1::CB_2Change() { info->setText(ui::ToQString(kStatusSecondRow)); }
void TForm1::CB_2Click() { info->setText(ui::ToQString(kStatusSecondRow)); }
void TForm1::CBChange() { info->setText(ui::ToQString(kStatusResultRow)); }
void TForm1::CBClick() { info->setText(ui::ToQString(kStatusResultRow)); }

void TForm1::BitBtn1Click() {
    const ui::EditHistory::Step step(history_, u"интерполирование");
    info->setText(ui::ToQString(kStatusInterpolate));
    const std::u16string first = ui::ToU16(CB_1->Text());
    const std::u16string second = ui::ToU16(CB_2->Text());
    const std::u16string result = ui::ToU16(CB->Text());
    core::InterpolationResult outcome;
    sg_prop->EditCells(
        [&](core::CellStore& cells) { outcome = core::Interpolate(cells, first, second, result, separator_); });
    if (outcome.outcome != core::InterpolationOutcome::Done) {
        ui::ShowMessage(ui::ToQString(outcome.message));
        return;
    }
    // The command read these row numbers, so they parse and lie in the table.
    const int firstRow = core::StrToInt(first);
    const int secondRow = core::StrToInt(second);
    const int resultRow = core::StrToInt(result);
    core::DataSource marked = source_;
    sg_prop->EditCells(
        [&](core::CellStore& cells) { core::MarkInterpolated(marked, cells, resultRow, firstRow, secondRow); });
    SetSource(std::move(marked));
    const std::u16string hint = core::SkippedPointHint(sg_prop->Store(), firstRow, secondRow, resultRow, separator_);
    if (!hint.empty()) info->setText(ui::ToQString(hint));
}

void TForm1::SetSource(core::DataSource source) {
    const ui::EditHistory::Step step(history_, u"источник данных");
    // Marks known by their texts (a file's) are tagged in the rows that hold them.
    sg_prop->EditCells([&](core::CellStore& cells) { core::PlaceMarks(cells, source.interpolated); });
    if (source == source_) return;
    history_.RecordState<core::DataSource>(
        &source_, [this] { return source_; },
        [this](const core::DataSource& state) {
            source_ = state;
            if (Checks) Checks->Invalidate();
        });
    source_ = std::move(source);
    if (Checks) Checks->Invalidate();
}

void TForm1::SetSignature(core::ReportSignature signature) {
    if (signature == signature_) return;
    const ui::EditHistory::Step step(history_, u"реквизиты отчета");
    history_.RecordState<core::ReportSignature>(
        &signature_, [this] { return signature_; }, [this](const core::ReportSignature& state) { signature_ = state; });
    signature_ = std::move(signature);
}

core::DataSource TForm1::SourceForFile() const {
    core::DataSource out = source_;
    out.interpolated = core::MarksInUse(sg_prop->Store(), source_.interpolated);
    return out;
}

void TForm1::sg_propSelectCell(int ACol, int ARow, bool& CanSelect) {
    static_cast<void>(CanSelect);  // every move goes ahead
    bb_main_add->setText(ui::ToQString(kCaptionAddAfter) + ui::ToQString(sg_prop->Cells(0, ARow)));
    bb_main_del->setText(ui::ToQString(kCaptionDeleteRow) + ui::ToQString(sg_prop->Cells(0, ARow)));
    info->setText(ui::ToQString(pt::Status(ACol)));
}

void TForm1::sg_propDrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect) {
    writetext(canvas, Rect, 2, 2, sg_prop->Cells(ACol, ARow), 1);
}

void TForm1::sg_sigmaDrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect) {
    writetext(canvas, Rect, 2, 2, sg_sigma->Cells(ACol, ARow), 1);
}

void TForm1::bb_main_delClick() {
    const ui::EditHistory::Step step(history_, u"удаление строки");
    info->setText(ui::ToQString(kStatusDelete));
    const int current = sg_prop->Row();
    bool shifted = false;
    sg_prop->EditCells([&](core::CellStore& cells) { shifted = pt::DeleteShift(cells, current); });
    if (!shifted) return;
    sg_prop->SetRowCount(sg_prop->RowCount() - 1);
    sg_prop->EditCells(pt::Renumber);
    // The selectors keep their lists and texts: a number past the table
    // reads no row (the interpolation answers it as any row outside).
}

void TForm1::bb_main_addClick() {
    const ui::EditHistory::Step step(history_, u"добавление строки");
    info->setText(ui::ToQString(kStatusAdd));
    const int current = sg_prop->Row();
    sg_prop->SetRowCount(sg_prop->RowCount() + 1);
    const int rows = sg_prop->RowCount();
    sg_prop->EditCells([&](core::CellStore& cells) {
        pt::InsertCopyAfter(cells, current);
        pt::Renumber(cells);
    });
    sg_prop->SetRow(current + 1);
    RefillSelectors();
    const int growth = ui::layout::GrowthPixels(sg_prop->height(), rows);
    if (growth > 0) resize(width(), height() + growth);
    // Typing goes on in the added row, not on the button.
    sg_prop->setFocus(Qt::OtherFocusReason);
}

// A block from the clipboard with its top-left at (col, row); rows beyond the
// last are added and numbered as Add's are, columns beyond the last dropped.
void TForm1::sg_propPaste(int col, int row) {
    if (col < sg_prop->FixedCols() || row < sg_prop->FixedRows()) {
        ui::ShowMessage(ui::ToQString(pt::PasteOutsideDataMessage()));
        return;
    }
    core::TextBlock block = core::ParseTextBlock(ui::ToU16(QGuiApplication::clipboard()->text()));
    if (block.empty()) return;
    sg_prop->PrepareEntered(block, col);
    const ui::EditHistory::Step step(history_, u"вставка");
    sg_prop->FinishEditing();
    const int oldRows = sg_prop->RowCount();
    const int rows = std::max(oldRows, row + static_cast<int>(block.size()));
    if (rows > oldRows) sg_prop->SetRowCount(rows);
    sg_prop->EditCells([&](core::CellStore& cells) {
        core::WriteTextBlock(cells, col, row, block);
        if (rows > oldRows) pt::Renumber(cells);
    });
    // The pasted block shows selected, as spreadsheets show it.
    const int right = std::min(sg_prop->ColCount(), col + core::TextBlockWidth(block)) - 1;
    const int bottom = row + static_cast<int>(block.size()) - 1;
    sg_prop->selectionModel()->select(
        QItemSelection(sg_prop->Model()->IndexOf(col, row), sg_prop->Model()->IndexOf(right, bottom)),
        QItemSelectionModel::ClearAndSelect);
    if (rows == oldRows) return;
    RefillSelectors();
    const int growth = ui::layout::GrowthPixels(sg_prop->height(), rows);
    if (growth > 0) resize(width(), height() + growth);
}

// Delete: the selected data cells become empty.
void TForm1::sg_propClear() {
    const ui::TextGrid::Range range = sg_prop->SelectedRange();
    const int left = std::max(range.left, sg_prop->FixedCols());
    const int top = std::max(range.top, sg_prop->FixedRows());
    const ui::EditHistory::Step step(history_, u"очистка");
    sg_prop->EditCells([&](core::CellStore& cells) {
        for (int r = top; r <= range.bottom; ++r)
            for (int c = left; c <= range.right; ++c) cells.SetCell(c, r, std::u16string());
    });
}

void TForm1::TS_SigmaShow() {
    sg_sigma->SetRowCount(sg_prop->RowCount());
    const std::u16string yieldFactor = ui::ToU16(ed_np->text());
    const std::u16string tensileFactor = ui::ToU16(ed_nm->text());
    bool rebuilt = true;
    // Unknown until the rebuild ends: a failure midway leaves no reasons.
    noStressKnown_ = false;
    sg_sigma->EditCells([&](core::CellStore& cells) {
        rebuilt =
            core::RebuildAllowableStresses(sg_prop->Store(), cells, yieldFactor, tensileFactor, separator_, &noStress_);
    });
    noStressKnown_ = true;
    factorsRefused_ = !rebuilt;
    if (!rebuilt) ui::ShowMessage(ui::ToQString(core::kCheckFactorsMessage));
}

ui::TextGrid::CellMark TForm1::NoStressMark(int col, int row) const {
    if (!noStressKnown_ || col != core::kSigmaStressColumn || row < sg_sigma->FixedRows() ||
        row >= sg_sigma->RowCount() || !sg_sigma->Cells(col, row).empty())
        return {};
    const auto reason = noStress_.find(row);
    const std::u16string note = factorsRefused_             ? std::u16string(core::kCheckFactorsMessage)
                                : reason != noStress_.end() ? reason->second
                                                            : core::NoStressOfEmptyRow();
    return {ui::ToQString(note), QColor()};
}

// A fresh window's state after the unsaved-changes question, as one undo
// step: the cells (those out of sight too) emptied, the table's counts,
// headings and row numbers, the first design code with its factors, the
// selectors, no design temperatures, no data source, no current file. Like a
// load, undoing it binds the window to the file it had before.
void TForm1::NNewClick() {
    if (!ConfirmUnsavedWork()) return;
    const ui::EditHistory::Step step(history_, u"новый файл");
    {
        const ui::TextGrid::BulkUpdate bulk(*sg_prop);
        // Columns a loaded file took away keep their texts out of sight: those too.
        sg_prop->EditCells([](core::CellStore& cells) {
            for (int c = 1; c < std::max(cells.ColCount(), pt::kColumns); ++c)
                cells.ClearColumn(c, 1, std::numeric_limits<int>::max());
            cells.SetCell(0, 0, std::u16string());  // the corner, a data cell of a table without fixed ones
        });
        // The fixed row and column come back too, when a file took them away.
        const int col = std::clamp(sg_prop->Col(), 1, pt::kColumns - 1);
        sg_prop->SetShape({pt::kColumns, pt::kInitialRows, 1, 1, col, 1});
        sg_prop->EditCells(pt::SetUp);
    }
    RefillSelectors();
    const core::DesignCode& code = core::kDesignCodes.front();
    ed_np->SetText(code.yieldFactor);
    ed_nm->SetText(code.tensileFactor);
    ChooseDesignCode(std::nullopt);
    TS_Temp->SetTemperatures({});
    SetSource(core::DataSource{});
    SetSignature(core::ReportSignature{});
    CurrentFileName.clear();
    ShowStressesIfShown();
    MarkSaved();
    ShowFileInTitle();
}

void TForm1::N2Click() {
    if (!ConfirmUnsavedWork()) return;
    // The selectors take the file's texts; their lists stay as they were.
    LoadInStep([this] { return TakeFileResult(files::LoadCommand(*fileAccess_, CurrentFileName)); });
}

void TForm1::N3Click() {
    FinishEditing();
    static_cast<void>(TakeFileResult(files::SaveCommand(*fileAccess_, CurrentFileName)));
}

void TForm1::N1Click() {
    FinishEditing();
    static_cast<void>(TakeFileResult(files::SaveAsCommand(*fileAccess_, CurrentFileName)));
}

void TForm1::LoadInStep(const std::function<bool()>& load) {
    const QString status = info->text();
    const ui::EditHistory::Step step(history_, kLoadStepName);
    std::exception_ptr failure;
    bool loaded = false;
    {
        // Ends before the step is put back: its rows are whole again then.
        const ui::TextGrid::BulkUpdate bulk(*sg_prop);
        try {
            loaded = load();
        } catch (const files::EInOutError&) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        history_.DiscardStep();
        info->setText(status);
        std::rethrow_exception(failure);
    }
    if (loaded) ShowStressesIfShown();
}

bool TForm1::TakeFileResult(const files::FileCommandResult& result) {
    const bool rebound = result.fileName != CurrentFileName;
    CurrentFileName = result.fileName;
    if (result.done) {
        FileInStep();
    } else if (rebound) {
        history_.Bind(CurrentFileName);
        ShowFileInTitle();
    }
    if (result.failure) std::rethrow_exception(result.failure);
    return result.done;
}

void TForm1::ShowStressesIfShown() {
    if (PageControl1->currentWidget() == TS_Sigma) TS_SigmaShow();
}

// The window holds what the current file holds: the state is clean, and the
// file heads the recent files.
void TForm1::FileInStep() {
    MarkSaved();
    ui::RecentFiles::Add(CurrentFileName);
    ShowFileInTitle();
}

void TForm1::ShowFileInTitle() {
    const QString caption = ui::ToQString(kCaption) + ProgramVersion;
    if (CurrentFileName.empty()) {
        setWindowFilePath(QString());
        setWindowTitle(caption);
    } else {
        const QString path = PathOf(CurrentFileName);
        setWindowFilePath(path);
        // "[*]" is where Qt shows the modified mark.
        setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*] — ") + caption);
    }
    // Read without closing the loose step: this runs inside the history's
    // signals. The designed caption has no place for the mark.
    setWindowModified(!CurrentFileName.empty() && !history_.LooksClean());
}

void TForm1::OpenFile(const QString& path) { OpenNativeFile(FileNameOf(QFileInfo(path).absoluteFilePath())); }

void TForm1::OpenNativeFile(const std::string& fileName) {
    ui::RunGuarded([&] {
        if (!ConfirmUnsavedWork()) return;
        LoadInStep([&] { return TakeFileResult(files::LoadFileCommand(*fileAccess_, fileName, CurrentFileName)); });
    });
}

void TForm1::NExitClick() { close(); }

void TForm1::NAboutClick() {
    ui::ShowMessage(ui::ToQString(kAboutTitle) + ProgramVersion + QStringLiteral(". ") + SiteAddress);
}

// An open cell editor ends first: what it holds is the last step.
void TForm1::NUndoClick() {
    sg_prop->FinishEditing();
    TS_Temp->grid->FinishEditing();
    history_.Undo();
    ShowStressesIfShown();
}

void TForm1::NRedoClick() {
    sg_prop->FinishEditing();
    TS_Temp->grid->FinishEditing();
    history_.Redo();
    ShowStressesIfShown();
}

// The tab of what an undo or redo changed comes to front (the one on view
// stays when the change is on it too).
void TForm1::ShowPageOf(const std::vector<const void*>& owners) {
    const QObject* propertyPage[] = {sg_prop->Model(), ed_np, ed_nm, CB_1, CB_2, CB, RG_Norm};
    std::vector<QWidget*> pages;
    for (const void* owner : owners) {
        QWidget* page = nullptr;
        if (owner == TS_Temp->grid->Model()) page = TS_Temp;
        if (std::find(std::begin(propertyPage), std::end(propertyPage), owner) != std::end(propertyPage))
            page = TS_Prop;
        if (page != nullptr && std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
    }
    if (pages.empty() || std::find(pages.begin(), pages.end(), PageControl1->currentWidget()) != pages.end()) return;
    PageControl1->setCurrentWidget(pages.front());
}

void TForm1::NCutClick() { clipboard_->Cut(); }
void TForm1::NCopyClick() { clipboard_->Copy(); }
void TForm1::NPasteClick() { clipboard_->Paste(); }

void TForm1::FinishEditing() {
    sg_prop->FinishEditing();
    TS_Temp->grid->FinishEditing();
}

void TForm1::FormCloseQuery(bool& CanClose) { CanClose = ConfirmUnsavedWork(); }

bool TForm1::ConfirmUnsavedWork() {
    FinishEditing();
    if (!Modified()) return true;
    const QString question = CurrentFileName.empty()
                                 ? ui::ToQString(kSaveChangesInNoFile)
                                 : ui::ToQString(kSaveChangesInFile).arg(QFileInfo(PathOf(CurrentFileName)).fileName());
    switch (ui::AskYesNoCancel(question)) {
        case ui::Answer::Yes: return TakeFileResult(files::SaveCommand(*fileAccess_, CurrentFileName));
        case ui::Answer::No: return true;
        case ui::Answer::Cancel: break;
    }
    return false;
}

// Against what was last loaded or saved for the file the window is bound to.
bool TForm1::Modified() { return !history_.IsClean(); }

// The history binds its state to CurrentFileName (inside a load's step, the
// step's change) and takes it as the file's.
void TForm1::MarkSaved() {
    history_.Bind(CurrentFileName);
    history_.MarkClean();
}

void TForm1::SavePropertyFile(const std::string& path) {
    files::SavePropertyFile(path, *fileAccess_);
    MarkSaved();
}

files::LoadResult TForm1::LoadPropertyFile(const std::string& path) {
    files::LoadResult result;
    LoadInStep([&] {
        result = files::LoadPropertyFile(path, *fileAccess_);
        if (result.loaded) MarkSaved();
        return result.loaded;
    });
    return result;
}

void TForm1::RefillSelectors() {
    const int items = pt::SelectorItemCount(sg_prop->RowCount());
    const std::array<std::pair<ui::Selector*, const char16_t*>, 3> selectors{
        {{CB_1, pt::kSelectorFirst}, {CB_2, pt::kSelectorSecond}, {CB, pt::kSelectorResult}}};
    for (const auto& [selector, reset] : selectors) {
        selector->Clear();
        selector->AddRowNumbers(items);
        selector->SetText(reset);
    }
}

// ---- Drawing

void TForm1::writetext(QPainter& canvas, const QRect& rect, int xOffset, int yOffset, const std::u16string& text,
                       std::uint16_t align) {
    // The text is drawn from a copy in a fixed buffer of 256 characters, the
    // last one the terminator: longer texts are cut to their first 255.
    std::array<char16_t, 256> buffer{};
    const std::size_t length = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.data(), length, buffer.data());
    const QStringView shown(buffer.data(), static_cast<qsizetype>(length));

    const int left = rect.left();
    const int right = rect.left() + rect.width();  // just past the cell
    int x = 0;
    switch (align) {
        case 0: x = left + xOffset; break;
        case 1: x = left + (right - left - QFontMetrics(canvas.font()).horizontalAdvance(shown.toString())) / 2; break;
        case 2: x = right - QFontMetrics(canvas.font()).horizontalAdvance(shown.toString()) - 3; break;
        default: return;
    }
    ui::DrawCellText(canvas, rect, QPoint(x, rect.top() + yOffset), shown);
}
