/*
 * Adapts the main window to the file layer's two interfaces. The five control texts map to the two
 * factor boxes and the three row selectors, and sizes and cells map to sg_prop. Temperatures go to
 * the temperature page. Source, signature and design code pass through the window's own setters,
 * so each change is recorded in the open history step. Dialogs take the window as parent.
 * ShowStoredTexts writes the found texts back in one history step of their own.
 */
#include "ui/U_MainFiles.h"

#include <cstdint>
#include <map>

#include "bridge/QtText.h"
#include "ui/EditHistory.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/TemperaturePage.h"
#include "ui/TextGrid.h"

// A control value outside the five cases falls out of the switch and yields an empty text.
std::u16string TForm1::FileAccess::Text(files::Control control) const {
    switch (control) {
        case files::Control::YieldFactor: return ui::ToU16(form_.ed_np->text());
        case files::Control::TensileFactor: return ui::ToU16(form_.ed_nm->text());
        case files::Control::FirstRow: return ui::ToU16(form_.CB_1->Text());
        case files::Control::SecondRow: return ui::ToU16(form_.CB_2->Text());
        case files::Control::ResultRow: return ui::ToU16(form_.CB->Text());
    }
    return {};
}

// A control value outside the five cases changes nothing.
void TForm1::FileAccess::SetText(files::Control control, const std::u16string& text) {
    switch (control) {
        case files::Control::YieldFactor: form_.ed_np->SetText(text); break;
        case files::Control::TensileFactor: form_.ed_nm->SetText(text); break;
        case files::Control::FirstRow: form_.CB_1->SetText(text); break;
        case files::Control::SecondRow: form_.CB_2->SetText(text); break;
        case files::Control::ResultRow: form_.CB->SetText(text); break;
    }
}

int TForm1::FileAccess::ColCount() const { return form_.sg_prop->ColCount(); }

int TForm1::FileAccess::RowCount() const { return form_.sg_prop->RowCount(); }

void TForm1::FileAccess::SetColCount(int count) { form_.sg_prop->SetColCount(count); }

void TForm1::FileAccess::SetRowCount(int count) { form_.sg_prop->SetRowCount(count); }

const std::u16string& TForm1::FileAccess::Cell(int col, int row) const { return form_.sg_prop->Cells(col, row); }

// RewriteRows runs before every single write, not once per load, and ClearColumn does the same
// before clearing.
void TForm1::FileAccess::SetCell(int col, int row, std::u16string text) {
    form_.sg_prop->Model()->RewriteRows();
    form_.sg_prop->SetCell(col, row, std::move(text));
}

void TForm1::FileAccess::ClearColumn(int col, int fromRow, int toRow) {
    form_.sg_prop->Model()->RewriteRows();
    form_.sg_prop->EditCells([&](core::CellStore& cells) { cells.ClearColumn(col, fromRow, toRow); });
}

std::vector<std::u16string> TForm1::FileAccess::Temperatures() const { return form_.TS_Temp->Temperatures(); }

void TForm1::FileAccess::SetTemperatures(std::vector<std::u16string> texts) {
    form_.TS_Temp->SetTemperatures(std::move(texts));
}

// The file gets SourceForFile rather than source_, so interpolation marks that no row still holds
// are not written.
core::DataSource TForm1::FileAccess::Source() const { return form_.SourceForFile(); }

void TForm1::FileAccess::SetSource(core::DataSource source) { form_.SetSource(std::move(source)); }

core::ReportSignature TForm1::FileAccess::Signature() const { return form_.Signature(); }

void TForm1::FileAccess::SetSignature(core::ReportSignature signature) { form_.SetSignature(std::move(signature)); }
std::optional<int> TForm1::FileAccess::DesignCode() const { return form_.DesignCode(); }

// Goes through ChooseDesignCode, so a loaded code is recorded in the history like a choice on
// RG_Norm.
void TForm1::FileAccess::SetDesignCode(std::optional<int> code) { form_.ChooseDesignCode(code); }

// A cancelled dialog returns false and leaves fileName as it was.
bool TForm1::FileAccess::ExecuteOpenDialog(std::string& fileName) {
    if (!form_.OpenDialog1.Execute(&form_)) return false;
    fileName = ui::ChosenFileName(form_.OpenDialog1.FileName);
    return true;
}

bool TForm1::FileAccess::ExecuteSaveDialog(std::string& fileName) {
    return form_.SaveDialog1.Execute(&form_, fileName);
}

void TForm1::FileAccess::ShowMessage(const std::u16string& text) {
    form_.sg_prop->Model()->ReportPending();  // a load's cells show behind its message
    ui::ShowMessage(ui::ToQString(text));
}

bool TForm1::FileAccess::AskYesNo(const std::u16string& text) { return ui::AskQuestion(ui::ToQString(text)); }

// This object is both the command host and the file target, so it hands back itself.
files::PropertyFileTarget& TForm1::FileAccess::Target() { return *this; }

void TForm1::FileAccess::ShowStoredTexts(const std::vector<files::UnencodableText>& found) {
    // The Step opens one history step for the whole call and closes it when it leaves scope, after
    // files::ShowStoredTexts.
    const ui::EditHistory::Step step(form_.history_);
    std::vector<const files::UnencodableText*> cells;
    std::vector<files::UnencodableText> rest;
    for (const files::UnencodableText& t : found) {
        if (t.part == files::UnencodableText::Part::Cell) {
            cells.push_back(&t);
        } else {
            // Every part other than a cell goes unchanged to files::ShowStoredTexts below.
            rest.push_back(t);
        }
    }
    // The cells first: a cell shown as the file holds it is still what the
    // command wrote, so its row keeps its mark; the rest then takes the marks
    // as the file holds them, from the rows as they are now.
    const std::map<int, std::uint64_t> tags = form_.sg_prop->Store().RowTags();
    for (const files::UnencodableText* t : cells) form_.sg_prop->SetCell(t->col, t->row, t->stored);
    // Puts each row's tag back from the copy taken before the cell writes, inside one EditCells
    // call.
    form_.sg_prop->EditCells([&tags](core::CellStore& store) {
        for (const auto& [row, tag] : tags) store.SetRowTag(row, tag);
    });
    files::ShowStoredTexts(*this, rest);
}
