#pragma once
// Load, Save and Save as: the dialogs' outcomes, the current file and the
// version-mismatch message. The window supplies the dialogs and message box.

#include <string>

#include "files/PropertyFile.h"

namespace files {

inline constexpr char16_t kSiteAddress[] = u"https://example.org/interpolation";

// Everything the commands need from the window.
class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;
    // The open dialog, which keeps the name chosen in it last time itself;
    // true with the chosen name in fileName when confirmed.
    virtual bool ExecuteOpenDialog(std::string& fileName) = 0;
    // The save dialog opened on fileName; true with the chosen name when confirmed.
    virtual bool ExecuteSaveDialog(std::string& fileName) = 0;
    virtual void ShowMessage(const std::u16string& text) = 0;
    virtual PropertyFileTarget& Target() = 0;
};

std::u16string VersionMismatchMessage(const std::u16string& fileVersion);

// currentFileName is the window's CurrentFileName; it changes only after a
// successful load or a confirmed save dialog (a refused or failed load keeps
// it). EInOutError from reading or writing leaves the commands. True when the
// file was loaded or written; false when the dialog was cancelled or the file refused.
[[nodiscard]] bool LoadCommand(FileCommandHost& host, std::string& currentFileName);
[[nodiscard]] bool SaveCommand(FileCommandHost& host, std::string& currentFileName);
[[nodiscard]] bool SaveAsCommand(FileCommandHost& host, std::string& currentFileName);

}  // namespace files
