#pragma once
// Load, Save and Save as: the dialogs' outcomes, the current file and the
// messages for a file of another version and for a file cut off. The window
// supplies the dialogs and message box.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "files/PropertyFile.h"
#include "files/Substitutes.h"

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
    // A question with Да and Нет; true for Да.
    virtual bool AskYesNo(const std::u16string& text) = 0;
    virtual PropertyFileTarget& Target() = 0;
    // After a save with substitutes: the texts the file now holds replace the
    // ones that had characters outside the code page.
    virtual void ShowStoredTexts(const std::vector<UnencodableText>& found) { files::ShowStoredTexts(Target(), found); }
};

std::u16string VersionMismatchMessage(const std::u16string& fileVersion);
// Whether a first line reads as a version number: digits and points, at least
// one digit, at most 16 characters.
bool LooksLikeVersion(std::u16string_view line);
// For a file whose first line is no version: not a property file at all.
std::u16string NotPropertyFileMessage(const std::string& path);
// What a refused load says: the version message for a first line that is a
// version, else NotPropertyFileMessage.
std::u16string RefusedLoadMessage(const std::string& path, const std::u16string& firstLine);
// For a file that ended on this line before its last value.
std::u16string EndedEarlyMessage(long long line);
// For a file whose last line has no line end: names the value and its text.
// Empty for part None.
std::u16string CutLineMessage(const CutLine& cut);
// What a load says about a damaged file it took, in the order shown: the end
// before a value, the cut last line, the damaged temperature list, the
// damaged data-source block.
std::vector<std::u16string> LoadWarnings(const LoadResult& result);

// What a command leaves: the file the window is bound to from now on (its
// CurrentFileName), whether the file was loaded or written, and the
// EInOutError that reading or writing ended with (null: none).
struct FileCommandResult {
    std::string fileName;
    bool done = false;
    std::exception_ptr failure;
};

// Each takes the window's file and returns it as it is after the command.
// done is false when the dialog was cancelled, the file refused for its
// version or a failure ended the command. A load that failed leaves the file
// as it was (the host puts back what the reader had set: the reader's message
// then says that nothing was loaded); a save that failed after its dialog
// keeps the name chosen in it, so that the next Save tries it again. A save of
// texts with characters outside the code page asks first
// (SubstitutesQuestion): Нет writes nothing; after a save with them the host
// shows the texts as the file holds them.
[[nodiscard]] FileCommandResult LoadCommand(FileCommandHost& host, const std::string& currentFileName);
[[nodiscard]] FileCommandResult SaveCommand(FileCommandHost& host, const std::string& currentFileName);
[[nodiscard]] FileCommandResult SaveAsCommand(FileCommandHost& host, const std::string& currentFileName);

// Load without the dialog: path as the open dialog would have given it (the
// start-up's argument, a file dropped on the window), with Load's messages.
[[nodiscard]] FileCommandResult LoadFileCommand(FileCommandHost& host, const std::string& path,
                                                const std::string& currentFileName);

}  // namespace files
