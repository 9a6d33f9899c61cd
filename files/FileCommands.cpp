#include "files/FileCommands.h"

#include "core/Version.h"

namespace files {

std::u16string VersionMismatchMessage(const std::u16string& fileVersion) {
    return std::u16string(u"Обновите версию программы на сайте ") + kSiteAddress + u". Версия программы - " +
           core::kProgramVersion + u", версия файла - " + fileVersion;
}

std::u16string EndedEarlyMessage(long long line) {
    const std::string number = std::to_string(line);
    return u"Файл закончился раньше времени (строка " + std::u16string(number.begin(), number.end()) +
           u"): недостающие значения оставлены пустыми.";
}

bool LoadCommand(FileCommandHost& host, std::string& currentFileName) {
    std::string chosen;
    if (!host.ExecuteOpenDialog(chosen)) {
        return false;
    }
    return LoadFileCommand(host, chosen, currentFileName);
}

bool LoadFileCommand(FileCommandHost& host, const std::string& path, std::string& currentFileName) {
    const LoadResult result = LoadPropertyFile(path, host.Target());
    if (!result.loaded) {
        host.ShowMessage(VersionMismatchMessage(result.firstLine));
        return false;
    }
    // Only a file the reader took becomes the one that Save writes to; one
    // that was cut off is taken as far as it goes, and Save then writes it whole.
    currentFileName = path;
    if (result.endedAtLine != 0) {
        host.ShowMessage(EndedEarlyMessage(result.endedAtLine));
    }
    if (!result.temperatureProblem.empty()) host.ShowMessage(result.temperatureProblem);
    if (!result.sourceProblem.empty()) host.ShowMessage(result.sourceProblem);
    return true;
}

namespace {

// Only a file written whole becomes the one that Save writes to.
void SaveTo(FileCommandHost& host, const std::string& name, std::string& currentFileName) {
    SavePropertyFile(name, host.Target());
    currentFileName = name;
}

}  // namespace

bool SaveCommand(FileCommandHost& host, std::string& currentFileName) {
    std::string name = currentFileName;
    if (name.empty() && !host.ExecuteSaveDialog(name)) {
        return false;
    }
    if (name.empty()) {
        return false;
    }
    SaveTo(host, name, currentFileName);
    return true;
}

bool SaveAsCommand(FileCommandHost& host, std::string& currentFileName) {
    std::string chosen = currentFileName;
    if (!host.ExecuteSaveDialog(chosen)) {
        return false;
    }
    SaveTo(host, chosen, currentFileName);
    return true;
}

}  // namespace files
