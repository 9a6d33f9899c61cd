#include "files/InOutError.h"

#include <cerrno>

namespace files {

EInOutError::EInOutError(int code) : EInOutError(code, InOutMessage(code)) {}

EInOutError::EInOutError(int code, const std::string& message) : core::Exception(message), code_(code) {}

std::string InOutMessage(int code) {
    switch (code) {
    case kFileNotFound: return "File not found";
    case kPathNotFound: return "Path not found";
    case kTooManyOpenFiles: return "Too many open files";
    case kAccessDenied: return "File access denied";
    case kInvalidNumericInput: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
    }
}

int CodeFromErrno(int err) {
    switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kAccessDenied;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case ETXTBSY:
    case EBUSY: return kSharingViolation;
    // EIO and everything without a closer Windows code (EFBIG, ENAMETOOLONG,
    // ELOOP, EINVAL, ...) is reported as a failing device.
    default: return kIoDevice;
    }
}

}  // namespace files
