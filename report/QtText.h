#pragma once
// Conversions between the core's UTF-16 texts and QString (both UTF-16, so
// these copy code units and never re-encode). They live in the lowest layer
// that uses Qt, so the report, the command-line runs and the window share
// them (the window through ui/QtText.h).

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <filesystem>

#include <string>
#include <string_view>

namespace report {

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

}  // namespace report
