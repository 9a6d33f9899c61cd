#pragma once
// The main window's adapter to the file layer.

#include <string>
#include <vector>

#include "files/FileCommands.h"
#include "files/PropertyFile.h"
#include "ui/U_Main.h"

// The window as the property file's target and as the file commands' host.
// Texts reach the controls as the window's own code would set them; cells go
// into sg_prop's store inside the bulk update that the caller holds open.
class TForm1::FileAccess final : public files::PropertyFileTarget, public files::FileCommandHost {
public:
    explicit FileAccess(TForm1& form) : form_(form) {}

    std::u16string Text(files::Control control) const override;
    void SetText(files::Control control, const std::u16string& text) override;
    int ColCount() const override;
    int RowCount() const override;
    void SetColCount(int count) override;
    void SetRowCount(int count) override;
    const std::u16string& Cell(int col, int row) const override;
    // The loaded cells replace the table's: undo keeps the old rows whole.
    void SetCell(int col, int row, std::u16string text) override;
    void ClearColumn(int col, int fromRow, int toRow) override;
    std::vector<std::u16string> Temperatures() const override;
    void SetTemperatures(std::vector<std::u16string> texts) override;
    core::DataSource Source() const override;
    void SetSource(core::DataSource source) override;
    core::ReportSignature Signature() const override;
    void SetSignature(core::ReportSignature signature) override;
    std::optional<int> DesignCode() const override;
    void SetDesignCode(std::optional<int> code) override;
    bool ExecuteOpenDialog(std::string& fileName) override;
    bool ExecuteSaveDialog(std::string& fileName) override;
    void ShowMessage(const std::u16string& text) override;
    bool AskYesNo(const std::u16string& text) override;
    files::PropertyFileTarget& Target() override;

    // One step, the cells written as program code writes them (a load's
    // SetCell rewrites the rows inside its bulk update).
    void ShowStoredTexts(const std::vector<files::UnencodableText>& found) override;

private:
    TForm1& form_;
};
