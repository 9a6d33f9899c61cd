#pragma once
// The optional block of design temperatures at the end of a property file.
//
// It follows the last cell line and is written only when the list is not
// empty, so a file without a list is byte for byte what it always was, and a
// reader that stops after the last cell (as every earlier one does) reads a
// file with a list unchanged. Its lines, each ending in CR LF like the rest:
//
//   @TEMPERATURES        the marker
//   N                    the number of texts, in decimal digits
//   text 1 .. text N     one temperature text per line, as typed (Windows-1251)
//
// Blocks after the last cell each start with a marker line beginning with
// "@"; a reader of a block takes its lines from TrailingLines and leaves the
// next block's marker for the next reader.
//
// The reader takes the block when the line after the last cell is the marker;
// a line that is the marker but for letter case or blanks around it starts a
// damaged block, any other line is no block of this kind. A block that does
// not parse as the writer writes it is damaged: such a marker, a count that is
// not 1 to 7 digits (such as "$2", " +2", "-1") or too large, lines ended by a
// CR alone, or an end before its N texts. A damaged block is reported and
// what it has is kept: the texts it holds (without a count: the lines up to
// the next block's marker or the end), so the next save writes them whole.

#include <cstddef>
#include <deque>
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

// A line after the last cell: its text and whether a CR alone ended it (the
// writer ends every line in CR LF).
struct TrailingLine {
    std::u16string text;
    bool crAlone = false;
};

// The lines after the last cell, one at a time, with a look at those ahead.
class TrailingLines {
public:
    // read gives the next line, or nullopt at the end of the file.
    explicit TrailingLines(std::function<std::optional<TrailingLine>()> read) : read_(std::move(read)) {}
    // The next line without taking it (null at the end).
    const TrailingLine* Peek() { return PeekAt(0); }
    // The line ahead lines after the next one, without taking any (null past the end).
    const TrailingLine* PeekAt(std::size_t ahead);
    std::optional<TrailingLine> Next();

private:
    std::function<std::optional<TrailingLine>()> read_;
    std::deque<TrailingLine> ahead_;
    bool ended_ = false;
};

struct TemperatureBlock {
    std::vector<std::u16string> texts;  // empty when the file holds no block
    std::u16string problem;             // why the block was damaged; empty when it was not
};

// Reads the block when the next line starts one; otherwise takes nothing.
TemperatureBlock ReadTemperatureBlock(TrailingLines& lines);

}  // namespace files
