#pragma once
// The optional block of design temperatures at the end of a property file.
//
// It follows the last cell line and is written only when the list is not
// empty, so a file without a list is byte for byte what it always was, and a
// reader that stops after the last cell (as every earlier one does) reads a
// file with a list unchanged. Its lines, each ending in CR LF like the rest:
//
//   @TEMPERATURES        the marker
//   N                    the number of texts, in decimal
//   text 1 .. text N     one temperature text per line, as typed (Windows-1251)
//
// The reader takes the block only when the line after the last cell is the
// marker; anything else there is ignored as before. A block whose count is
// not a number (or too large) is not taken; a block that ends before its N
// texts keeps the texts it has. Either is reported, the table stays loaded.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

inline constexpr char16_t kTemperatureMarker[] = u"@TEMPERATURES";
inline constexpr int kMaxTemperatureCount = 1'048'576;

// Appends the block for texts through appendLine (the writer's own line
// writer); nothing when texts is empty.
void WriteTemperatureBlock(const std::vector<std::u16string>& texts,
                           const std::function<void(std::u16string_view)>& appendLine);

struct TemperatureBlock {
    std::vector<std::u16string> texts;  // empty when the file holds no block
    std::u16string problem;             // why the block was damaged; empty when it was not
};

// Reads on after the last cell: nextLine gives the next line's text, or
// nullopt at the end of the file.
TemperatureBlock ReadTemperatureBlock(const std::function<std::optional<std::u16string>()>& nextLine);

}  // namespace files
