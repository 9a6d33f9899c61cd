#pragma once
// Blocks of cells as text on the clipboard, in the form spreadsheets use:
// cells separated by a tab, every row ended by a line break. A cell holding a
// tab, a line break or a leading quote is put in quotes, its quotes doubled.

#include <string>
#include <string_view>
#include <vector>

#include "core/CellStore.h"

namespace core {

using TextBlock = std::vector<std::vector<std::u16string>>;

// The rows joined as above, "\n" after every row (the last one included).
std::u16string FormatTextBlock(const TextBlock& rows);

// Splits clipboard text into rows and cells. Rows end in CR LF, LF or CR; a
// final line end adds no row, and neither do empty lines at the end (a block
// copied from a spreadsheet ends in one), so the empty text is no rows. A cell
// that starts with
// a quote and has its closing quote right before a tab, a line end or the end
// of the text is a quoted one: its doubled quotes become one and it may hold
// tabs and line breaks. Any other cell is taken as it stands. A line break
// (CR LF, LF or CR) left in a cell becomes one blank.
TextBlock ParseTextBlock(std::u16string_view text);

// Writes block with its top-left cell at (col, row); cells beyond the last
// column or row are dropped.
void WriteTextBlock(CellStore& cells, int col, int row, const TextBlock& block);

// The widest row's cell count.
int TextBlockWidth(const TextBlock& block);

}  // namespace core
