#pragma once
// The bridge between the core's texts and Qt, for the report, the window and
// the command line alike: the UTF-16 conversions (both sides are UTF-16, so
// these copy code units and never re-encode), the decimal separator of the
// system's settings, and file names as the files layer takes them.

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace bridge {

inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string ToU16(QStringView text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// The decimal separator of the system's regional settings, which every
// number the program writes uses: the window's and the command line's alike.
// Numbers are read with a point or a comma only, so settings with another
// mark (the Arabic one, U+066B) get the point: a number written or retyped
// with their mark would no longer read as a number.
inline char16_t SystemDecimalSeparator() {
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? u',' : u'.';
}

// A file name as the files layer takes it: UTF-8 on Windows (where the local
// 8-bit code page cannot hold every name), else the system's own encoding of
// file names.
inline std::string ToNativePath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

inline QString FromNativePath(const std::string& path) {
#ifdef Q_OS_WIN
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

// That name for the standard library's file calls. On Windows a path made
// from a narrow string is read in the ANSI code page, which turns a Cyrillic
// name into one of no file: the wide text there.
inline std::filesystem::path FileSystemPath(const std::string& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(FromNativePath(path).toStdWString());
#else
    return std::filesystem::path(path);
#endif
}

// Whether a file of that name (as the files layer takes it) exists. Looked
// up by the bytes where names are bytes: a name that is no text in the
// system's encoding does not come back from FromNativePath.
inline bool NativeFileExists(const std::string& fileName) {
    std::error_code error;
    return std::filesystem::exists(FileSystemPath(fileName), error);
}

// Whether two names (as the files layer takes them) are one file: the same
// file also through a link or another spelling of its path, or, where
// neither exists, the same absolute path.
inline bool SameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    const std::filesystem::path a = FileSystemPath(first);
    const std::filesystem::path b = FileSystemPath(second);
    if (std::filesystem::equivalent(a, b, error) && !error) return true;
    if (std::filesystem::exists(a, error) || std::filesystem::exists(b, error)) return false;
    const std::filesystem::path absoluteA = std::filesystem::absolute(a, error);
    if (error) return false;
    const std::filesystem::path absoluteB = std::filesystem::absolute(b, error);
    return !error && absoluteA.lexically_normal() == absoluteB.lexically_normal();
}

}  // namespace bridge

// The layers that use the bridge name its functions as their own
// (report::ToQString, ui::ToQString).
namespace report {
using namespace bridge;
}  // namespace report
namespace ui {
using namespace bridge;
}  // namespace ui
