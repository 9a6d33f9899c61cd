#pragma once
// Texts and file names between the core and Qt: the UTF-16 conversions of
// report/QtText.h, and file names as the files layer takes them.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

#include "report/QtText.h"

namespace ui {

using report::ToQString;
using report::ToU16;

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

}  // namespace ui
