#pragma once
// Load, Save and Save as: the dialogs' outcomes, the current file and the
// messages for a file of another version and for a file cut off. The window
// supplies the dialogs and message box.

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
// For a file that ended on this line before its last value.
std::u16string EndedEarlyMessage(long long line);

// currentFileName is the window's CurrentFileName; it changes only after a
// successful load or save (a refused or failed load, and a save that failed
// after its dialog, keep it). Each returns true when the file was loaded or
// written, false when the dialog was cancelled or the file refused for its
// version; EInOutError from reading or writing leaves the commands.
[[nodiscard]] bool LoadCommand(FileCommandHost& host, std::string& currentFileName);
[[nodiscard]] bool SaveCommand(FileCommandHost& host, std::string& currentFileName);
[[nodiscard]] bool SaveAsCommand(FileCommandHost& host, std::string& currentFileName);

// Load without the dialog: path as the open dialog would have given it (the
// start-up's argument, a file dropped on the window), with Load's messages.
[[nodiscard]] bool LoadFileCommand(FileCommandHost& host, const std::string& path, std::string& currentFileName);

}  // namespace files
