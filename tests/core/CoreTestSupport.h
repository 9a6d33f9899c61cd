#pragma once
// Helpers shared by the table and calculation tests.

#include <array>
#include <concepts>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/CellStore.h"
#include "core/PropertyTable.h"

namespace core_test {

// An ASCII text as a cell text.
inline std::u16string U(const char* ascii) {
    std::u16string out;
    for (const char* p = ascii; *p != '\0'; ++p) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return out;
}

// A cell text for failure messages: ASCII as it is, anything else as '?'.
inline std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// A point-separator text with every '.' replaced by the separator under test.
inline std::u16string WithSeparator(const char* text, char16_t separator) {
    std::u16string out = U(text);
    for (char16_t& c : out)
        if (c == u'.') c = separator;
    return out;
}

// Writes "c,r=text" entries into a store, each '.' of the text replaced by
// the separator: the changes a case makes to a common starting table.
inline void ApplyChanges(core::CellStore& store, const std::vector<const char*>& changes, char16_t separator = u'.') {
    for (const std::string entry : changes) {
        const std::size_t comma = entry.find(',');
        const std::size_t equals = entry.find('=');
        if (comma == std::string::npos || equals == std::string::npos || comma > equals)
            throw std::invalid_argument("not a \"c,r=text\" entry: " + entry);
        store.SetCell(std::stoi(entry.substr(0, comma)), std::stoi(entry.substr(comma + 1, equals - comma - 1)),
                      WithSeparator(entry.c_str() + equals + 1, separator));
    }
}

// Temperature, yield strength, tensile strength of one data row (ASCII).
using RowTexts = std::array<const char*, 3>;

// A property table of such data rows, numbered, with the headers set; each
// '.' of a text is written as mark.
inline core::CellStore PropertyTableOf(const std::vector<RowTexts>& rows, char16_t mark = u'.') {
    core::CellStore table(core::property_table::kColumns, static_cast<int>(rows.size()) + 1);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t c = 0; c < 3; ++c)
            table.SetCell(static_cast<int>(c) + 2, static_cast<int>(i) + 1, WithSeparator(rows[i][c], mark));
    return table;
}

// Case tables print as their row names in failure messages (brought into each
// test file's namespace with a using-declaration, where lookup finds it).
template <typename Case>
requires requires(const Case& c) {
    { c.name } -> std::convertible_to<const char*>;
}
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

inline const char* SeparatorName(char16_t separator) { return separator == u'.' ? "Point" : "Comma"; }

// Runs every case of a table once with the point and once with the comma.
template <typename Case, std::size_t N>
auto WithBothSeparators(const Case (&cases)[N]) {
    return ::testing::Combine(::testing::ValuesIn(cases), ::testing::Values(u'.', u','));
}

// Test names from the case tables: the row name, and with WithBothSeparators
// the row name and the separator.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Case, char16_t>>& info) const {
        return std::string(std::get<0>(info.param).name) + "_" + SeparatorName(std::get<1>(info.param));
    }
};

// A double as hex and decimal, for failure messages of bit comparisons.
inline std::string Bits(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a (%.17g)", v, v);
    return buffer;
}

// A 5 x 4 table with a text in every visible cell: "c<col>r<row>".
inline core::CellStore FilledTable() {
    core::CellStore store(5, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) store.SetCell(c, r, U(("c" + std::to_string(c) + "r" + std::to_string(r)).c_str()));
    return store;
}

// Every text of the columns 0 .. cols - 1 and rows 0 .. rows - 1, row by row.
inline std::vector<std::u16string> Snapshot(const core::CellStore& store, int cols, int rows) {
    std::vector<std::u16string> texts;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) texts.push_back(store.Cell(c, r));
    return texts;
}

}  // namespace core_test
