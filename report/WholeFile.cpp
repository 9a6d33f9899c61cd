/*
 * Wraps files::WriteFileSafely for whole byte arrays: one call throws, the others catch
 * files::EInOutError and return its text as the reason, and the QString form converts the name
 * with ToNativePath first.
 */
#include "report/WholeFile.h"

#include <string_view>

#include "bridge/QtText.h"
#include "files/FileSystem.h"
#include "files/InOutError.h"

namespace report {

void WriteWholeFile(const std::string& nativePath, const QByteArray& bytes) {
    files::WriteFileSafely(nativePath, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool TryWriteWholeFile(const std::string& nativePath, const QByteArray& bytes, QString* reason) {
    try {
        WriteWholeFile(nativePath, bytes);
        return true;
    } catch (const files::EInOutError& e) {
        // Only files::EInOutError is caught here; any other exception passes on to the caller.
        if (reason) *reason = QString::fromUtf8(e.what());
        return false;
    }
}

bool TryWriteWholeFile(const QString& path, const QByteArray& bytes, QString* reason) {
    return TryWriteWholeFile(ToNativePath(path), bytes, reason);
}

}  // namespace report
