#pragma once
// Where the property table's data came from: the document, its table or
// clause, the product form and thickness, a free note, and the rows that
// "Интерполировать" wrote (they are not the source's own values). Printed at
// the head of the report; kept in the property file in a block of its own
// (files/DataSourceBlock.h).
//
// An interpolated row is a mark of what the command did to the row: the
// command tags the row in the table (CellStore::TagRow) and the mark names
// that tag. The tag moves with its row when rows are added or deleted before
// it, and ends when a cell of the row is typed over (with the same text too)
// or the row is deleted; undoing that change gives the tag, and so the mark,
// back. A file keeps a mark as its row's texts; a load finds the rows that
// hold them and tags them anew (PlaceMarks).
//
// Each mark made by the command also keeps the two rows it came from as they
// were then (their texts), so that a check can tell when they changed
// (core/DataChecks.h). A mark read from an older file has none.

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CellStore.h"
#include "core/TableNumbers.h"

namespace core {

// A row's temperature, yield and tensile strength as texts.
struct SourceRow {
    std::u16string temperature;
    std::u16string yield;
    std::u16string tensile;
    friend auto operator<=>(const SourceRow&, const SourceRow&) = default;
    friend bool operator==(const SourceRow&, const SourceRow&) = default;
};

struct InterpolatedRow {
    // The row's texts as the command wrote them.
    std::u16string temperature;
    std::u16string yield;
    std::u16string tensile;
    // The first and the second row it came from, as they were; empty when
    // not known (a mark from an older file).
    std::vector<SourceRow> from = {};
    // The tag of its row in the table; 0 for a mark not placed in a table
    // (as a file holds it: found by its row and its texts).
    std::uint64_t tag = 0;
    // The data row a file names for it; 0 when the file names none (any row
    // with its texts holds it).
    int row = 0;

    SourceRow Texts() const { return {temperature, yield, tensile}; }
    bool HasSources() const { return from.size() == 2; }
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

// The texts of data row row as a mark (no sources, no tag).
InterpolatedRow RowMark(const CellStore& table, int row);

// "Интерполировать" wrote row from firstRow and secondRow: the row gets a new
// tag and a mark with the two rows' texts. Marks whose rows no longer hold
// their tag are dropped.
void MarkInterpolated(DataSource& source, CellStore& table, int row, int firstRow, int secondRow);

// A data row and its mark.
struct MarkedRow {
    int row = 0;
    const InterpolatedRow* mark = nullptr;
};

// The data rows (ascending) that hold a mark: a placed mark's by its tag, a
// mark not placed as PlaceMarks would place it.
std::vector<MarkedRow> MarkedRows(const CellStore& table, const std::vector<InterpolatedRow>& marks);
// The same rows alone.
std::vector<int> InterpolatedRowsOf(const CellStore& table, const std::vector<InterpolatedRow>& marks);

// The marks some row of the table still holds, in their order, each with its
// row's texts and without its tag: what a file keeps. As older files kept
// them (each text triple once, no row) while that names the same rows and no
// mark knows its sources; otherwise one per row, with the row.
std::vector<InterpolatedRow> MarksInUse(const CellStore& table, const std::vector<InterpolatedRow>& marks);

// Marks as a file gave them placed in the table: a mark's own row when it
// names one that holds its texts, otherwise every data row that holds them
// (and no other mark), is tagged, with one mark per row; marks already
// placed stay as they are, and a mark no row holds is dropped.
void PlaceMarks(CellStore& table, std::vector<InterpolatedRow>& marks);

// Where a mark's source row is now: the first data row other than the marked
// one at its temperature that holds its values, else the first at its
// temperature (row 0: none). rows as ReadTableNumbers gives them.
struct SourceRowNow {
    int row = 0;
    bool same = false;  // the row holds the values the mark recorded
};
SourceRowNow FindSourceRow(const std::vector<RowNumbers>& rows, const SourceRow& from, int markedRow);

// "Строка 4 получена интерполированием между строками 3 (200 град) и 5 (300 град)"
// for a mark with sources (rows found by FindSourceRow); for one without,
// "Строка 4 получена командой «Интерполировать»; из каких строк, не записано".
std::u16string InterpolationOrigin(const std::vector<RowNumbers>& rows, const MarkedRow& marked, char16_t separator);

// One line for the head of the report: the four texts that are given, joined
// by "; " (the note's line breaks as blanks); empty when none is.
std::u16string DataSourceLine(const DataSource& source);

}  // namespace core
