#pragma once
// Input-output failures of the property file, with Windows-style codes.

#include <string>

#include "core/Errors.h"

namespace files {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kSharingViolation = 32;
inline constexpr int kInvalidNumericInput = 106;
inline constexpr int kDiskFull = 112;
inline constexpr int kIoDevice = 1117;

class EInOutError : public core::Exception {
public:
    // The message is InOutMessage(code).
    explicit EInOutError(int code);
    // A message of its own (UTF-8), e.g. for a count above the reader's limits.
    EInOutError(int code, const std::string& message);
    int Code() const { return code_; }

private:
    int code_;
};

// The message for a code: "File not found", ..., "I/O error %d". Those are the
// texts the program has always shown for these failures and stay in English;
// code 3 (a folder of the path is missing, or is a file) has a message of the
// program's own, in Russian like the rest of its interface: "Путь не найден".
std::string InOutMessage(int code);

}  // namespace files
