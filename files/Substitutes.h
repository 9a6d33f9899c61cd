#pragma once
// Texts the property file cannot hold as they are: characters without a
// Windows-1251 byte, which the writer replaces by similar letters or "?".
// Save lists them and asks first; after a save with substitutes the window
// takes the texts the file now holds.

#include <string>
#include <vector>

#include "files/PropertyFile.h"

namespace files {

// A cell of the property table as messages name it: "Строка 5, «Предел
// прочности, МПа»", or "Строка 5, столбец 7" for a column without a heading.
std::u16string CellPlace(int col, int row);

struct UnencodableText {
    enum class Part { Control, Cell, Temperature, Source, Signature };
    Part part = Part::Cell;
    Control control = Control::YieldFactor;  // Control
    int col = 0;                             // Cell
    int row = 0;
    int index = 0;          // Temperature: its place in the list, from 1; Source: its field (SourceField)
    std::u16string text;    // as the window holds it
    std::u16string chars;   // each character without a byte once, in order (a surrogate pair stays whole)
    std::u16string stored;  // the text as the file will hold it
};

// The data source's texts, in the order the file keeps them.
enum SourceField { kSourceDocument = 1, kSourceClause, kSourceProduct, kSourceNote };

// Every text that Save writes (the five controls, the data cells column by
// column, the design temperatures, the data source's texts, the report's
// particulars) with a character
// outside the code page.
std::vector<UnencodableText> UnencodableTexts(const PropertyFileTarget& source);

// The question before such a save (answered Да / Нет): each text's place, the
// text and what each of its characters becomes ("≈ → ?"), at most maxListed
// of them and the count of the rest.
std::u16string SubstitutesQuestion(const std::vector<UnencodableText>& found, std::size_t maxListed = 20);

// Sets each found text of target to what the file holds (stored), and the
// data source's interpolated-row marks too: a mark is a copy of its row's
// texts, so its characters outside the code page take the same substitutes.
// The source is read before any cell changes, while the marks in use still
// match their rows.
void ShowStoredTexts(PropertyFileTarget& target, const std::vector<UnencodableText>& found);

}  // namespace files
