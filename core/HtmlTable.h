#pragma once
// A block of cells as an HTML table, put on the clipboard beside the
// tab-separated text so that a word processor pastes a table.

#include <string>

#include "core/ClipboardText.h"

namespace core {

// <table> with one <tr> per row and one <td> per cell; &, <, > and " are
// escaped, a line break in a cell becomes <br>, blanks are kept as typed.
std::u16string FormatHtmlTable(const TextBlock& rows);

}  // namespace core
