#pragma once
// The optional block of the data source (core/DataSource.h) at the end of a
// property file, after the design temperatures' block (or after the last
// cell when there is none).
//
// Like the temperatures' block it is written only when the source is not
// empty, so that a file without one is byte for byte what it always was, and
// a reader that stops after the cells or after the temperatures reads the
// file unchanged. Its lines, each ending in CR LF (texts in Windows-1251):
//
//   @SOURCE              the marker
//   document
//   table or clause
//   product form and thickness
//   N                    the note's line count, in decimal
//   line 1 .. line N     the note
//   M                    the number of interpolated rows, in decimal
//   M times: temperature, yield strength, tensile strength (the row's texts)
// and, only when some of the M marks knows the rows it came from or names
// its row (core::MarksInUse):
//   @FROM                the marker of the source rows
//   M times: the mark's data row (0: any row with its texts), K (2, or 0 for
//   a mark that does not know them), then K times temperature, yield
//   strength, tensile strength (a source row's texts as they were), the
//   first row first
// so that a block without them is what it always was.
//
// A block that ends early or whose count is not a number keeps what it had
// read up to there, and the reader says what was damaged.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/DataSource.h"
#include "files/TemperatureBlock.h"

namespace files {

inline constexpr char16_t kDataSourceMarker[] = u"@SOURCE";
inline constexpr char16_t kMarkSourcesMarker[] = u"@FROM";
// Every count the writer writes: the note and the marks have no bound of
// their own, and a damaged count costs nothing, as the reader stops at the
// file's end.
inline constexpr int kMaxNoteLines = std::numeric_limits<std::int32_t>::max();
inline constexpr int kMaxInterpolatedRows = std::numeric_limits<std::int32_t>::max();

// Appends the block through appendLine; nothing when the source is empty.
void WriteDataSourceBlock(const core::DataSource& source, const std::function<void(std::u16string_view)>& appendLine);

struct DataSourceBlock {
    core::DataSource source;  // empty when the file holds no block
    std::u16string problem;   // why the block was damaged; empty when it was not
};

// Reads the block when the next line starts one; otherwise takes nothing,
// and after the block leaves the line that follows it.
DataSourceBlock ReadDataSourceBlock(TrailingLines& lines);

}  // namespace files
