#pragma once
// Texts and file names between the core and Qt: the UTF-16 conversions of
// report/QtText.h, and file names as the files layer takes them (there too).

#include <QFileInfo>

#include <filesystem>
#include <string>
#include <system_error>

#include "report/QtText.h"

namespace ui {

using report::FileSystemPath;
using report::FromNativePath;
using report::ToNativePath;
using report::ToQString;
using report::ToU16;

// Whether a file of that name (as the files layer takes it) exists. Looked
// up by the bytes where names are bytes: a name that is no text in the
// system's encoding does not come back from FromNativePath.
inline bool NativeFileExists(const std::string& fileName) {
    std::error_code error;
    return std::filesystem::exists(report::FileSystemPath(fileName), error);
}

// The name, as the files layer takes it, of a file that a file dialog gives
// as text. Where names are bytes, the dialog lists a name that is no text in
// the system's encoding with replacement marks, and that text names no file:
// the one entry of its folder that shows as that text is the file chosen.
// The folders of the name are found the same way, so a file inside such a
// folder (also a new one, for Save as) is named by the folder's bytes. Any
// other text (also one that two entries show as) is taken as it is.
inline std::string ChosenFileName(const QString& path) {
    std::string fileName = ToNativePath(path);
#ifndef Q_OS_WIN
    if (!path.contains(QChar::ReplacementCharacter) || NativeFileExists(fileName)) return fileName;
    const QFileInfo chosen(path);
    const QString parent = chosen.path();
    if (parent == path || chosen.fileName().isEmpty()) return fileName;
    const std::filesystem::path folder(ChosenFileName(parent));
    if (!chosen.fileName().contains(QChar::ReplacementCharacter))
        return (folder / ToNativePath(chosen.fileName())).string();
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    std::string found;
    int matches = 0;
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (FromNativePath(entry->path().filename().string()) != chosen.fileName()) continue;
        found = entry->path().string();
        ++matches;
    }
    if (matches == 1) return found;
    return (folder / ToNativePath(chosen.fileName())).string();
#else
    return fileName;
#endif
}

}  // namespace ui
