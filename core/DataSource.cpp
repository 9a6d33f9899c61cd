/*
 * Keeps the marks that the interpolate command leaves on table rows and turns them into rows, file
 * records and report text. A mark is live while some data row (1 up to RowCount) still holds its
 * tag. Marks read from a file have tag 0 and are matched to rows by their texts in RowsOfUnplaced,
 * which MarkedRows uses to list them and PlaceMarks uses to tag them. MarksInUse goes back from
 * tags to texts for saving. FindSourceRow and InterpolationOrigin find a mark's source rows by
 * temperature, and DataSourceLine joins the four source texts.
 */
#include "core/DataSource.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace pt = property_table;

namespace {

// The tags data rows hold, with their rows.
std::map<std::uint64_t, int> TagsInUse(const CellStore& table) {
    // Tag to row. Rows outside 1..RowCount-1 are skipped, so a tag left on row 0 or past the end
    // counts as gone. If two rows carry the same tag, emplace keeps the first row seen.
    std::map<std::uint64_t, int> tags;
    for (const auto& [row, tag] : table.RowTags())
        if (row >= 1 && row < table.RowCount()) tags.emplace(tag, row);
    return tags;
}

// States are compared first, and values only when both are numbers. Two cells in the same
// non-number state therefore match whatever their texts.
bool SameNumber(const std::u16string& recorded, CellNumber state, double value) {
    const ParsedCell was = ParseCell(recorded);
    return was.state == state && (state != CellNumber::Number || was.value == value);
}

// A temperature text as the report writes it: the number with the regional mark.
std::u16string TemperatureText(const std::u16string& text, char16_t separator) {
    // A text that does not read as a number comes back unchanged, so the report still shows what
    // the mark recorded.
    const std::optional<double> value = CellValueOf(text);
    return value ? FloatToStr(*value, separator) : text;
}

}  // namespace

// Only the three texts are filled; from, tag and row keep their defaults.
InterpolatedRow RowMark(const CellStore& table, int row) {
    return {table.InTable(pt::kTemperatureColumn, row), table.InTable(pt::kYieldColumn, row),
            table.InTable(pt::kTensileColumn, row)};
}

void MarkInterpolated(DataSource& source, CellStore& table, int row, int firstRow, int secondRow) {
    // Marks whose tag no longer sits on a data row are pruned only here, when a new mark arrives.
    // Tag-0 marks, not yet placed, are kept.
    const std::map<std::uint64_t, int> inUse = TagsInUse(table);
    std::erase_if(source.interpolated,
                  [&inUse](const InterpolatedRow& mark) { return mark.tag != 0 && inUse.count(mark.tag) == 0; });
    // The row's current texts become the mark, so the command must have written the row before
    // this call.
    InterpolatedRow mark = RowMark(table, row);
    mark.from = {RowMark(table, firstRow).Texts(), RowMark(table, secondRow).Texts()};
    mark.tag = table.TagRow(row);
    source.interpolated.push_back(std::move(mark));
}

namespace {

// Where the marks not placed in the table (tag 0) go, as data row -> index
// of the mark: first each to the row it names when that row holds its texts,
// then the rest (the first mark of each text triple) to every row holding
// their texts. Rows in taken hold other marks.
std::map<int, std::size_t> RowsOfUnplaced(const CellStore& table, const std::vector<InterpolatedRow>& marks,
                                          std::set<int> taken) {
    // Keyed by row, so rows come out ascending and each row takes at most one mark.
    std::map<int, std::size_t> rows;
    std::map<SourceRow, std::size_t> byTexts;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const InterpolatedRow& mark = marks[i];
        if (mark.tag != 0) continue;
        // A mark keeps its own row only when that row is in the data range, not taken, and still
        // holds exactly its texts.
        if (mark.row >= 1 && mark.row < table.RowCount() && taken.count(mark.row) == 0 &&
            RowMark(table, mark.row).Texts() == mark.Texts()) {
            rows.emplace(mark.row, i);
            taken.insert(mark.row);
            continue;
        }
        // emplace keeps the first mark per text triple; later marks with the same texts never get
        // rows of their own.
        byTexts.emplace(mark.Texts(), i);
    }
    // Skips the table scan when every unplaced mark found its own row.
    if (byTexts.empty()) return rows;
    std::set<std::u16string> yields;
    for (const auto& [texts, index] : byTexts) yields.insert(texts.yield);
    for (int r = 1; r < table.RowCount(); ++r) {
        // The yield text first, looked up in place: most rows end there.
        if (taken.count(r) != 0 || yields.count(table.InTable(pt::kYieldColumn, r)) == 0) continue;
        // One mark can land on several rows. For example, rows 4 and 7 both holding the texts of a
        // row-0 mark both map to that mark's index.
        if (const auto it = byTexts.find(RowMark(table, r).Texts()); it != byTexts.end()) rows.emplace(r, it->second);
    }
    return rows;
}

}  // namespace

// Placed marks claim their rows by tag first; unplaced marks then take only rows left free. The
// pointers point into marks and are valid only while that vector is unchanged.
std::vector<MarkedRow> MarkedRows(const CellStore& table, const std::vector<InterpolatedRow>& marks) {
    std::vector<MarkedRow> out;
    if (marks.empty()) return out;
    // For marks sharing a tag, the first one wins.
    std::map<std::uint64_t, const InterpolatedRow*> byTag;
    bool unplaced = false;
    for (const InterpolatedRow& mark : marks) {
        if (mark.tag != 0) {
            byTag.emplace(mark.tag, &mark);
        } else {
            unplaced = true;
        }
    }
    std::map<int, const InterpolatedRow*> rows;
    std::set<int> taken;
    // Walking the tags in use means placed marks whose tag is gone are silently left out.
    for (const auto& [tag, row] : TagsInUse(table)) {
        if (const auto it = byTag.find(tag); it != byTag.end()) {
            rows.emplace(row, it->second);
            taken.insert(row);
        }
    }
    if (unplaced)
        for (const auto& [row, index] : RowsOfUnplaced(table, marks, taken)) rows.emplace(row, &marks[index]);
    out.reserve(rows.size());
    for (const auto& [row, mark] : rows) out.push_back({row, mark});
    return out;
}

std::vector<int> InterpolatedRowsOf(const CellStore& table, const std::vector<InterpolatedRow>& marks) {
    std::vector<int> rows;
    for (const MarkedRow& m : MarkedRows(table, marks)) rows.push_back(m.row);
    return rows;
}

// Each live mark is rebuilt from its row's current texts plus its own sources, and has tag 0.
// perRow holds one entry per row with the row set. byTexts holds each distinct texts-and-sources
// pair once, with row 0.
std::vector<InterpolatedRow> MarksInUse(const CellStore& table, const std::vector<InterpolatedRow>& marks) {
    const std::vector<MarkedRow> marked = MarkedRows(table, marks);
    std::map<const InterpolatedRow*, std::vector<int>> rowsOf;
    for (const MarkedRow& m : marked) rowsOf[m.mark].push_back(m.row);
    std::vector<InterpolatedRow> perRow;
    std::vector<InterpolatedRow> byTexts;
    bool sources = false;
    for (const InterpolatedRow& mark : marks) {
        const auto it = rowsOf.find(&mark);
        if (it == rowsOf.end()) continue;
        for (const int row : it->second) {
            InterpolatedRow kept = RowMark(table, row);
            kept.from = mark.from;
            sources = sources || kept.HasSources();
            // The comparison runs before row is set, so the same mark on several rows collapses
            // into one entry.
            if (std::find(byTexts.begin(), byTexts.end(), kept) == byTexts.end()) byTexts.push_back(kept);
            kept.row = row;
            perRow.push_back(std::move(kept));
        }
    }
    // The older form while it says all: found by their texts alone, the marks
    // would be on exactly these rows.
    if (!sources) {
        std::vector<int> rows;
        for (const MarkedRow& m : marked) rows.push_back(m.row);
        // Replays how a load would place byTexts. A mark on rows 4 and 7 with no other row holding
        // its texts gives {4,7}, and the compact form is kept. An untagged row 9 holding the same
        // texts would give {4,7,9}, and perRow is used instead.
        if (InterpolatedRowsOf(table, byTexts) == rows) return byTexts;
    }
    return perRow;
}

// Rows held by live placed marks are taken, so file marks never claim them.
void PlaceMarks(CellStore& table, std::vector<InterpolatedRow>& marks) {
    const std::map<std::uint64_t, int> inUse = TagsInUse(table);
    std::set<int> taken;
    bool unplaced = false;
    for (const InterpolatedRow& mark : marks) {
        if (mark.tag == 0) {
            unplaced = true;
        } else if (const auto it = inUse.find(mark.tag); it != inUse.end()) {
            taken.insert(it->second);
        }
    }
    // When every mark already has a tag, the vector is left untouched.
    if (!unplaced) return;
    std::map<std::size_t, std::vector<int>> rowsOf;
    for (const auto& [row, index] : RowsOfUnplaced(table, marks, taken)) rowsOf[index].push_back(row);
    std::vector<InterpolatedRow> placed;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i].tag != 0) {
            // A placed mark stays even if no row holds its tag any longer.
            placed.push_back(std::move(marks[i]));
            continue;
        }
        const auto it = rowsOf.find(i);
        if (it == rowsOf.end()) continue;
        for (const int row : it->second) {
            InterpolatedRow mark = marks[i];
            // The row number is dropped because the new tag now locates the mark. A file mark
            // matching several rows becomes one tagged copy per row.
            mark.row = 0;
            mark.tag = table.TagRow(row);
            placed.push_back(std::move(mark));
        }
    }
    marks = std::move(placed);
}

// An unreadable temperature text gives row 0. Temperatures must be equal as doubles, and the
// marked row itself is skipped. For example, with source temperature 200, row 3 at 200 with a
// changed yield and row 6 at 200 with both values equal, the result is {6, true}. Without row 6 it
// would be {3, false}.
SourceRowNow FindSourceRow(const std::vector<RowNumbers>& rows, const SourceRow& from, int markedRow) {
    const std::optional<double> temperature = CellValueOf(from.temperature);
    if (!temperature) return {};
    SourceRowNow found;
    for (const RowNumbers& r : rows) {
        if (r.row == markedRow || !r.HasTemperature() || r.temperature != *temperature) continue;
        const bool same =
            SameNumber(from.yield, r.yieldState, r.yield) && SameNumber(from.tensile, r.tensileState, r.tensile);
        if (same) return {r.row, true};
        if (found.row == 0) found.row = r.row;
    }
    return found;
}

std::u16string InterpolationOrigin(const std::vector<RowNumbers>& rows, const MarkedRow& marked, char16_t separator) {
    const std::u16string row = u"Строка " + IntToStr(marked.row);
    // A null mark is handled here too, so callers need not check.
    if (marked.mark == nullptr || !marked.mark->HasSources())
        return row + u" получена командой «Интерполировать»; из каких строк, не записано";
    const SourceRow& first = marked.mark->from[0];
    const SourceRow& second = marked.mark->from[1];
    const SourceRowNow a = FindSourceRow(rows, first, marked.row);
    const SourceRowNow b = FindSourceRow(rows, second, marked.row);
    const std::u16string t1 = TemperatureText(first.temperature, separator);
    const std::u16string t2 = TemperatureText(second.temperature, separator);
    // Both rows found names them, whether or not their values still match.
    if (a.row != 0 && b.row != 0)
        return row + u" получена интерполированием между строками " + IntToStr(a.row) + u" (" + t1 + u" град) и " +
               IntToStr(b.row) + u" (" + t2 + u" град)";
    std::u16string gone;
    // Otherwise each missing side adds its clause, joined by "; ". If only the second is missing,
    // only its temperature appears in the parentheses.
    for (const auto& [now, t] : {std::pair{a, t1}, std::pair{b, t2}}) {
        if (now.row != 0) continue;
        if (!gone.empty()) gone += u"; ";
        gone += u"строки при " + t + u" град в таблице больше нет";
    }
    return row + u" получена интерполированием между строками при " + t1 + u" и " + t2 + u" град (" + gone + u")";
}

// Empty texts are skipped so no separator is doubled. CR and LF each become a blank, so a CRLF
// pair turns into two blanks.
std::u16string DataSourceLine(const DataSource& source) {
    std::u16string line;
    for (const std::u16string* text : {&source.document, &source.clause, &source.product, &source.note}) {
        if (text->empty()) continue;
        if (!line.empty()) line += u"; ";
        std::u16string flat = *text;
        std::replace(flat.begin(), flat.end(), u'\n', u' ');
        std::replace(flat.begin(), flat.end(), u'\r', u' ');
        line += flat;
    }
    return line;
}

}  // namespace core
