#pragma once
// The numbers of the property table's data rows, every cell parsed once: the
// curve over temperature, the checks on the data and the factors' check all
// read these instead of the texts, so that a table read costs one parse of
// each cell however many rules look at it.
//
// A cell's number is its text parsed (ParseFloatExt) and stored as a double
// (StoreDouble), as "Интерполировать" reads it. Large tables are parsed in
// parallel, in blocks of rows; the result does not depend on how.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/CellStore.h"

namespace core {

// What a cell holds, as a number.
enum class CellNumber : std::uint8_t {
    Empty,       // the empty text
    NotNumber,   // a text that does not parse
    OutOfRange,  // a number beyond the double range
    Number,      // a number; the value is valid
};

// One data row: temperature, yield and tensile strength (0 where no number).
struct RowNumbers {
    double temperature = 0.0;
    double yield = 0.0;
    double tensile = 0.0;
    int row = 0;
    CellNumber temperatureState = CellNumber::Empty;
    CellNumber yieldState = CellNumber::Empty;
    CellNumber tensileState = CellNumber::Empty;

    bool HasTemperature() const { return temperatureState == CellNumber::Number; }
    bool HasYield() const { return yieldState == CellNumber::Number; }
    bool HasTensile() const { return tensileState == CellNumber::Number; }
    bool Blank() const {
        return temperatureState == CellNumber::Empty && yieldState == CellNumber::Empty &&
               tensileState == CellNumber::Empty;
    }
};

// Data rows 1 .. RowCount - 1 of a property table, in table order (the row
// of rows[i] is i + 1).
struct TableNumbers {
    std::vector<RowNumbers> rows;
};

// One text's number; state Number only when value is set.
struct ParsedCell {
    CellNumber state = CellNumber::Empty;
    double value = 0.0;
};
ParsedCell ParseCell(const std::u16string& text);
// The number of a text, nullopt for any other state.
std::optional<double> CellValueOf(const std::u16string& text);

// Throws nothing but std::bad_alloc.
TableNumbers ReadTableNumbers(const CellStore& table);

}  // namespace core
