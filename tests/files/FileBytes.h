#pragma once
// Property-file bytes for the tests of every layer: the one place that knows
// which lines a file holds and in what order. Standard library and the core's
// column list only.

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/PropertyTable.h"

namespace files_test {

// Lines joined, each followed by the given line end.
inline std::string Lines(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
    std::string out;
    for (const std::string& line : lines) {
        out.append(line);
        out.append(end);
    }
    return out;
}

inline std::string Lines(std::initializer_list<std::string_view> lines, std::string_view end = "\r\n") {
    return Lines(std::vector<std::string>(lines.begin(), lines.end()), end);
}

// "c<c>r<r>": a cell text that says where it belongs.
inline std::string CellName(int c, int r) { return "c" + std::to_string(c) + "r" + std::to_string(r); }

// What a fresh window holds in a data cell: the row number in column 0.
inline std::string FreshCell(int c, int r) { return c == 0 ? std::to_string(r) : std::string(); }

// The content of a property file. The defaults are a fresh window's (every
// column of the list; an older file has colCount kColumnsOfEveryFile).
struct FileContent {
    std::string version = "1.0";
    std::array<std::string, 5> texts = {"1.5", "2.6", "1", "3", "2"};  // np, nm, first, second, result
    int colCount = core::property_table::kColumns;
    int rowCount = 4;  // the header row included
    std::function<std::string(int c, int r)> cell = FreshCell;
    std::vector<std::string> temperatures = {};  // the design-temperature block, written only when not empty

    // The lines, counted from 1: the version, the five texts, the column and
    // row counts, every cell of rows 1 .. rowCount - 1 column by column, then
    // the temperature block.
    static constexpr int kFirstTextLine = 2;
    static constexpr int kColCountLine = 7;
    static constexpr int kRowCountLine = 8;
    static constexpr int kFirstCellLine = 9;
    // The line of cell (c, r), r >= 1.
    int CellLine(int c, int r) const { return kFirstCellLine + c * (rowCount - 1) + (r - 1); }
    // The line after the last cell.
    int EndOfCells() const { return kFirstCellLine + colCount * (rowCount - 1); }

    // Line 1 + i of the file is element i.
    std::vector<std::string> FileLines() const {
        std::vector<std::string> lines{version};
        lines.insert(lines.end(), texts.begin(), texts.end());
        lines.push_back(std::to_string(colCount));
        lines.push_back(std::to_string(rowCount));
        for (int c = 0; c < colCount; ++c)
            for (int r = 1; r < rowCount; ++r) lines.push_back(cell(c, r));
        if (!temperatures.empty()) {
            lines.push_back("@TEMPERATURES");
            lines.push_back(std::to_string(temperatures.size()));
            lines.insert(lines.end(), temperatures.begin(), temperatures.end());
        }
        return lines;
    }

    std::string Bytes(std::string_view end = "\r\n") const { return Lines(FileLines(), end); }
};

// The file of a fresh window, byte for byte.
inline std::string FreshFileBytes(std::string_view end = "\r\n") { return FileContent{}.Bytes(end); }

}  // namespace files_test
