#pragma once
// Pictures and reports are written as the property file is saved
// (files::WriteFileSafely): the bytes go to a temporary file in the target's folder,
// which takes the target's place only when complete, so a failed write leaves
// an earlier file as it was and no partial file.

#include <QByteArray>
#include <QString>

namespace report {

#include <string>

// nativePath in the system's bytes; throws files::EInOutError.
void WriteWholeFile(const std::string& nativePath, const QByteArray& bytes);

// WriteWholeFile without the throw: false and, when reason is given, why.
bool TryWriteWholeFile(const std::string& nativePath, const QByteArray& bytes, QString* reason = nullptr);
// The same for a name as the toolkit gives it (a file dialog's).
bool TryWriteWholeFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

}  // namespace report
