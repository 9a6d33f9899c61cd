#include "files/FileCommands.h"

namespace files {

std::u16string VersionMismatchMessage(const std::u16string& fileVersion) {
    return std::u16string(u"Обновите версию программы на сайте ") + kSiteAddress + u". Версия программы - " +
           kProgramVersion + u", версия файла - " + fileVersion;
}

void LoadCommand(FileCommandHost& host, std::string& currentFileName) {
    std::string chosen;
    if (!host.ExecuteOpenDialog(chosen)) {
        return;
    }
    const LoadResult result = LoadPropertyFile(chosen, host.Target());
    if (!result.loaded) {
        host.ShowMessage(VersionMismatchMessage(result.firstLine));
        return;
    }
    // Only a file read whole becomes the one that Save writes to.
    currentFileName = chosen;
    if (!result.temperatureProblem.empty()) host.ShowMessage(result.temperatureProblem);
}

void SaveCommand(FileCommandHost& host, std::string& currentFileName) {
    if (currentFileName.empty()) {
        std::string chosen;
        if (host.ExecuteSaveDialog(chosen)) {
            currentFileName = chosen;
        }
    }
    if (currentFileName.empty()) {
        return;
    }
    SavePropertyFile(currentFileName, host.Target());
}

void SaveAsCommand(FileCommandHost& host, std::string& currentFileName) {
    std::string chosen = currentFileName;
    if (!host.ExecuteSaveDialog(chosen)) {
        return;
    }
    currentFileName = chosen;
    SavePropertyFile(currentFileName, host.Target());
}

}  // namespace files
