#pragma once
// The optional block of the chosen design code (core/DesignCodes.h) at the
// end of a property file, after the blocks before it.
//
// It is written only when the code in effect is not the one the factors alone
// say (a code whose factors an earlier code has), so a file without such a
// choice is byte for byte what it always was. Its lines, each ending in CR LF
// (texts in Windows-1251):
//
//   @NORM                the marker
//   identity             the code's core::DesignCode::id
//
// A block whose identity is missing or names no code is damaged: the code then
// follows the factors, and the reader says so.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace files {

inline constexpr char16_t kDesignCodeMarker[] = u"@NORM";

// Appends the block for the code to keep (core::DesignCodeToKeep) through
// appendLine; nothing for nullopt.
void WriteDesignCodeBlock(std::optional<int> code, const std::function<void(std::u16string_view)>& appendLine);

struct DesignCodeBlock {
    std::optional<int> code;  // nullopt when the file holds no block or a damaged one
    std::u16string problem;   // why the block was damaged; empty when it was not
};

// markerLine is the block's marker when the file has one there (nullopt:
// no block); nextLine gives the following lines, nullopt at the end.
DesignCodeBlock ReadDesignCodeBlock(const std::optional<std::u16string>& markerLine,
                                    const std::function<std::optional<std::u16string>()>& nextLine);

}  // namespace files
