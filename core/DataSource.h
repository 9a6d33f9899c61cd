#pragma once
// Where the property table's data came from: the document, its table or
// clause, the product form and thickness, a free note, and the rows that
// "Интерполировать" wrote (they are not the source's own values). Printed at
// the head of the report; kept in the property file in a block of its own
// (files/DataSourceBlock.h).
//
// An interpolated row is remembered by its texts (temperature, yield and
// tensile strength as written), not by its number: a row stays marked while
// it holds what the command wrote, whatever rows are added or deleted above
// it, and loses the mark once one of its cells is changed; undoing that
// change gives the mark back.

#include <compare>
#include <string>
#include <vector>

#include "core/CellStore.h"

namespace core {

struct InterpolatedRow {
    std::u16string temperature;
    std::u16string yield;
    std::u16string tensile;
    friend auto operator<=>(const InterpolatedRow&, const InterpolatedRow&) = default;
    friend bool operator==(const InterpolatedRow&, const InterpolatedRow&) = default;
};

struct DataSource {
    std::u16string document;  // "ГОСТ 34233.1-2017"
    std::u16string clause;    // "табл. Б.2"
    std::u16string product;   // "лист, 4–20 мм"
    std::u16string note;      // free text, may hold line breaks
    std::vector<InterpolatedRow> interpolated;

    bool Empty() const {
        return document.empty() && clause.empty() && product.empty() && note.empty() && interpolated.empty();
    }
    // The four texts only (what the dialog edits).
    bool SameTexts(const DataSource& other) const {
        return document == other.document && clause == other.clause && product == other.product && note == other.note;
    }
    friend bool operator==(const DataSource&, const DataSource&) = default;
};

// The texts of data row row as a mark.
InterpolatedRow RowMark(const CellStore& table, int row);

// Remembers row as written by "Интерполировать" (once).
void MarkInterpolated(DataSource& source, const CellStore& table, int row);

// The data rows (ascending) whose texts are a mark's.
std::vector<int> InterpolatedRowsOf(const CellStore& table, const std::vector<InterpolatedRow>& marks);

// The marks some row of the table still holds, in their order: what a file keeps.
std::vector<InterpolatedRow> MarksInUse(const CellStore& table, const std::vector<InterpolatedRow>& marks);

// One line for the head of the report: the four texts that are given, joined
// by "; " (the note's line breaks as blanks); empty when none is.
std::u16string DataSourceLine(const DataSource& source);

}  // namespace core
