/*
 * Tests the conversion between spreadsheet clipboard text and rows of cell texts. ParseTextBlock
 * splits tab-separated lines and reads quoted cells. FormatTextBlock writes rows back, quoting
 * where needed, so that parsing its output gives the same rows. WriteTextBlock copies a block into
 * a CellStore from a given cell and keeps within its bounds.
 */
#include "core/ClipboardText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::TextBlock;

// One parse case: the clipboard text and the exact rows ParseTextBlock must return, with name
// printed on failure.
struct ParseCase {
    const char* name;
    std::u16string text;
    TextBlock rows;
};

// LF, CR LF and a lone CR all end lines. A final line end adds no empty row, yet a text of only
// "\r\n" is one empty row. Line breaks inside quotes become one blank, and a quote that does not
// close its cell stays as text.
TEST(ClipboardText, SplitsSpreadsheetText) {
    // clang-format off
    const ParseCase cases[] = {
        {"LF, final line end, decimal comma", u"20\t245,5\t440\n100\t235\t430\n", {{u"20", u"245,5", u"440"}, {u"100", u"235", u"430"}}},
        {"CR LF, empty cell", u"20\t245\t440\r\n100\t\t430\r\n", {{u"20", u"245", u"440"}, {u"100", u"", u"430"}}},
        {"no final line end", u"20\t245\r\n100\t235", {{u"20", u"245"}, {u"100", u"235"}}},
        {"one cell", u"1,5", {{u"1,5"}}},
        {"empty text", u"", {}},
        {"only a line end", u"\r\n", {{u""}}},
        {"empty line inside", u"a\n\nb\n", {{u"a"}, {u""}, {u"b"}}},
        {"empty cells at both ends", u"\ta\t\n", {{u"", u"a", u""}}},
        {"tab at the very end", u"a\t", {{u"a", u""}}},
        {"quoted line break", u"\"a\nb\"\tc\n", {{u"a b", u"c"}}},
        {"quoted CR LF and tab", u"\"a\r\nb\tc\"\r\nd\r\n", {{u"a b\tc"}, {u"d"}}},
        {"doubled quotes", u"\"5\"\" x\"\"\"\t\"\"\n", {{u"5\" x\"", u""}}},
        {"quote not closing the cell", u"\"5\" mm\tx\n", {{u"\"5\" mm", u"x"}}},
        {"unclosed quote", u"\"abc\tx\ny\n", {{u"\"abc", u"x"}, {u"y"}}},
        {"quote inside a cell", u"a\"b\"\n", {{u"a\"b\""}}},
        {"lone CR in a cell", u"a\rb\tc\n", {{u"a b", u"c"}}},
    };
    // clang-format on
    for (const ParseCase& c : cases) EXPECT_EQ(core::ParseTextBlock(c.text), c.rows) << c.name;
}

TEST(ClipboardText, FormatsRowsAndReadsThemBack) {
    const TextBlock plain = {{u"20", u"245,5", u""}, {u"", u"a b", u"5\" x"}};
    // Every row ends with a line end, the last one too, and an empty cell leaves two tabs side by
    // side.
    EXPECT_EQ(core::FormatTextBlock(plain), u"20\t245,5\t\n\ta b\t5\" x\n");
    EXPECT_EQ(core::FormatTextBlock({}), u"");
    // Texts that would split or start a quoted cell go in quotes.
    const TextBlock awkward = {{u"a\tb", u"\"q\"", u"x"}, {u"\"", u"", u"1,5"}};
    // A quote inside a quoted cell is doubled, so the lone quote becomes four quote marks and "q"
    // becomes three on each side.
    EXPECT_EQ(core::FormatTextBlock(awkward), u"\"a\tb\"\t\"\"\"q\"\"\"\tx\n\"\"\"\"\t\t1,5\n");
    // Both blocks come back unchanged through formatting and parsing.
    for (const TextBlock& block : {plain, awkward})
        EXPECT_EQ(core::ParseTextBlock(core::FormatTextBlock(block)), block);
}

TEST(ClipboardText, WritesInsideTheTableOnly) {
    core::CellStore cells(3, 3);
    // Writing starts at column 1, row 1 of a 3 x 3 store. "dropped" would land in column 3 and
    // "row beyond" in row 3, both past the last index 2, so neither is written.
    core::WriteTextBlock(cells, 1, 1, {{u"a", u"b", u"dropped"}, {u"c"}, {u"row beyond"}});
    EXPECT_EQ(cells.Cell(1, 1), u"a");
    EXPECT_EQ(cells.Cell(2, 1), u"b");
    EXPECT_EQ(cells.Cell(1, 2), u"c");
    // Cells the block's short second row does not reach keep their text.
    EXPECT_EQ(cells.Cell(2, 2), u"");
    EXPECT_EQ(cells.Cell(0, 1), u"");
    // The width is the longest row's cell count, with empty trailing cells counted: 3 here.
    EXPECT_EQ(core::TextBlockWidth({{u"a"}, {u"b", u"c", u""}, {}}), 3);
}

}  // namespace
