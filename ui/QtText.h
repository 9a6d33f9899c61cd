#pragma once
// Texts and file names between the core and Qt: the UTF-16 conversions of
// report/QtText.h, and file names as the files layer takes them (there too).

#include <QFileInfo>

#include <filesystem>
#include <string>
#include <system_error>

#include "report/QtText.h"

namespace ui {

using report::FromNativePath;
using report::ToNativePath;
using report::ToQString;
using report::ToU16;

// Whether a file of that name (as the files layer takes it) exists. Looked
// up by the bytes where names are bytes: a name that is no text in the
// system's encoding does not come back from FromNativePath.
inline bool NativeFileExists(const std::string& fileName) {
#ifdef Q_OS_WIN
    return QFileInfo::exists(FromNativePath(fileName));
#else
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(fileName), error);
#endif
}

}  // namespace ui
