/*
 * Turns a file-failure code into an exception whose message is looked up from that code.
 */
#include "files/InOutError.h"

namespace files {

// The message comes from InOutMessage, so the code and its text always agree.
EInOutError::EInOutError(int code) : EInOutError(code, InOutMessage(code)) {}

EInOutError::EInOutError(int code, const std::string& message) : core::Exception(message), code_(code) {}

std::string InOutMessage(int code) {
    switch (code) {
        case kFileNotFound: return "File not found";
        case kPathNotFound: return "Путь не найден";
        case kTooManyOpenFiles: return "Too many open files";
        case kAccessDenied: return "File access denied";
        case kInvalidNumericInput: return "Invalid numeric input";
        // A code without a case here, kDiskFull for one, reads as "I/O error" followed by its
        // number.
        default: return "I/O error " + std::to_string(code);
    }
}

}  // namespace files
