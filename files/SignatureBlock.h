#pragma once
// The optional block of the report's particulars (core/ReportSignature.h)
// after the data source's block (or after the temperatures', or the last
// cell, when those are absent).
//
// It is written only when some field is not empty, so that a file without
// particulars is byte for byte what it always was. Its lines, each ending in
// CR LF (texts in Windows-1251):
//
//   @SIGN                the marker
//   N                    the number of texts that follow, in decimal (6)
//   object or project
//   document number
//   performed by, its date
//   checked by, its date
//
// A reader takes the first six texts and passes over any further ones (a
// later version's fields). A block that ends early or whose count is not a
// number keeps what it had read up to there, and the reader says what was
// damaged.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ReportSignature.h"

namespace files {

inline constexpr char16_t kSignatureMarker[] = u"@SIGN";
// More texts than any version writes: a damaged count stops at the file's end anyway.
inline constexpr int kMaxSignatureTexts = 1024;

// Appends the block through appendLine; nothing when every field is empty.
void WriteSignatureBlock(const core::ReportSignature& signature,
                         const std::function<void(std::u16string_view)>& appendLine);

struct SignatureBlock {
    core::ReportSignature signature;  // empty when the file holds no block
    std::u16string problem;           // why the block was damaged; empty when it was not
};

// Reads the block's lines after its marker (the caller took the marker);
// nextLine gives them, nullopt at the end of the file.
SignatureBlock ReadSignatureBlock(const std::function<std::optional<std::u16string>()>& nextLine);

}  // namespace files
