#pragma once
// The property table's set-up and the table work of its row commands. The
// window sequences these with its own events (current-row moves, selector
// refills); nothing here knows about a window.

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/CellStore.h"

namespace core::property_table {

inline constexpr int kInitialRows = 4;
inline constexpr int kMinRowsForDelete = 5;  // delete is refused at 4 rows or fewer
inline constexpr int kRowNumberColumnWidth = 25;

// The property table's columns: one row of kColumnList per column, in the
// order the window shows them and a property file holds them. Everything that
// reads the table (the window, the file, the report, the checks, the
// clipboard, the tests) asks this list what a column is; a column known only
// by its place would go wrong silently when one is added.

// What a column holds, whatever its place.
enum class ColumnId { RowNumber, Grade, Temperature, Yield, Tensile };

// How the report shows a column's cells.
enum class ReportForm {
    RowNumber,  // headed "№", the cell as it stands
    Text,       // as typed
    Number,     // a number with the report's decimal mark
    Strength,   // a strength in MPa, in kgf/mm² too when asked
};

inline constexpr char16_t kGradeHeading[] = u"Марка стали";
inline constexpr char16_t kTemperatureHeading[] = u"Температура, град";
inline constexpr char16_t kYieldHeading[] = u"Предел текучести, МПа";
inline constexpr char16_t kTensileHeading[] = u"Предел прочности, МПа";

// One column of the property table as every view of it shows it: its
// identity, the heading in row 0, the width in the window, whether its cells
// are number texts (marked, converted and pasted as numbers), whether
// "Интерполировать" fills it (such a column holds a strength in MPa), whether
// the data checks read it, how the report shows it and its share of the
// report's page width, and the status line while one of its cells is current.
struct Column {
    ColumnId id;
    std::u16string_view heading;
    int width;
    bool number;
    bool interpolated;
    bool checked;
    ReportForm report;
    double reportShare;
    std::u16string_view status;
};

// "информационных характер.В" (sic: ending and missing blank) is kept as designed.
inline constexpr char16_t kGradeStatus[] =
    u"Ячейка временно носит информационных характер.В новой версии добавится возможность выбирать сталь из базы "
    u"данных.";
inline constexpr char16_t kTemperatureStatus[] = u"Ввод температуры для интерполирования. ";
inline constexpr char16_t kValuesStatus[] = u"Значения для интерполирования. ";

// A new column goes after the last one: files map their columns onto this
// list by place (see kColumnsOfEveryFile).
// clang-format off
inline constexpr Column kColumnList[] = {
//   identity               heading               width                  number interp checked report                  share status
    {ColumnId::RowNumber,   u"",                  kRowNumberColumnWidth, false, false, false,  ReportForm::RowNumber, 0.6,  u""},
    {ColumnId::Grade,       kGradeHeading,        150,                   false, false, false,  ReportForm::Text,      2.0,  kGradeStatus},
    {ColumnId::Temperature, kTemperatureHeading,  150,                   true,  false, true,   ReportForm::Number,    1.6,  kTemperatureStatus},
    {ColumnId::Yield,       kYieldHeading,        150,                   true,  true,  true,   ReportForm::Strength,  1.6,  kValuesStatus},
    {ColumnId::Tensile,     kTensileHeading,      150,                   true,  true,  true,   ReportForm::Strength,  1.6,  kValuesStatus},
};
// clang-format on
inline constexpr int kColumns = static_cast<int>(std::size(kColumnList));

// The place of the column with identity id; -1 for an identity not in the list.
constexpr int ColumnOf(ColumnId id) {
    for (int c = 0; c < kColumns; ++c)
        if (kColumnList[c].id == id) return c;
    return -1;
}

// The columns of a data row by their identity; column 0 holds the row numbers.
inline constexpr int kRowNumberColumn = ColumnOf(ColumnId::RowNumber);
inline constexpr int kGradeColumn = ColumnOf(ColumnId::Grade);
inline constexpr int kTemperatureColumn = ColumnOf(ColumnId::Temperature);
inline constexpr int kYieldColumn = ColumnOf(ColumnId::Yield);
inline constexpr int kTensileColumn = ColumnOf(ColumnId::Tensile);

// Every property file holds at least these columns, in these places: the
// five the first version wrote. A file's columns map onto the list by place;
// a file's columns beyond the list are kept as they are.
inline constexpr int kColumnsOfEveryFile = kTensileColumn + 1;
static_assert(kRowNumberColumn == 0 && kGradeColumn == 1 && kTemperatureColumn == 2 && kYieldColumn == 3 &&
                  kTensileColumn == 4,
              "the first five columns keep their places in files");

// The places of the columns that pass test, in the list's order.
template <typename Test>
constexpr std::size_t CountColumns(Test test) {
    std::size_t n = 0;
    for (const Column& column : kColumnList) n += test(column) ? 1U : 0U;
    return n;
}
template <std::size_t N, typename Test>
constexpr std::array<int, N> ColumnsWhere(Test test) {
    std::array<int, N> set{};
    std::size_t n = 0;
    for (int c = 0; c < kColumns; ++c)
        if (test(kColumnList[c])) set[n++] = c;
    return set;
}
inline constexpr auto kIsStrength = [](const Column& column) { return column.interpolated; };
inline constexpr auto kIsChecked = [](const Column& column) { return column.checked; };
// The strengths in MPa, which "Интерполировать" fills.
inline constexpr auto kStrengthColumns = ColumnsWhere<CountColumns(kIsStrength)>(kIsStrength);
// The columns the data checks read.
inline constexpr auto kCheckedColumns = ColumnsWhere<CountColumns(kIsChecked)>(kIsChecked);

// The place of the column headed heading; -1 when none is.
constexpr int ColumnHeaded(std::u16string_view heading) {
    for (int c = 0; c < kColumns; ++c)
        if (kColumnList[c].heading == heading) return c;
    return -1;
}

// The heading of the report's note on interpolated rows: the report writes
// the note into the table's column of this heading when it has one, so that
// the page never shows two columns of one name.
inline constexpr char16_t kNoteHeading[] = u"Примечание";

// The heading of column col of the property table; empty for any other column.
std::u16string_view Heading(int col);
// Whether "Интерполировать" fills column col (false outside the table).
bool IsInterpolated(int col);
// The status line for a current cell in column col; empty outside the table.
std::u16string_view Status(int col);
// The columns that hold numbers.
std::vector<int> NumberColumns();
// The message for a paste whose top-left would be a header cell or a row
// number: it names the data columns 1 .. kColumns - 1.
std::u16string PasteOutsideDataMessage();

// The table's column count after a file of fileColumns columns was read into
// it: the file's count, and at least the list's when the file holds every
// file's columns (the list's later columns then stand empty); a file of
// fewer columns keeps its count, as it always did.
constexpr int ColumnsAfterLoad(int fileColumns) {
    return fileColumns >= kColumnsOfEveryFile && fileColumns < kColumns ? kColumns : fileColumns;
}

// The headings that the tables derived from this one add: the allowable
// stress, and where a figure at a design temperature was taken from.
inline constexpr char16_t kStressHeading[] = u"Доп. напряжение, МПа";
inline constexpr char16_t kSourceHeading[] = u"Откуда";

// The columns of the figures at design temperatures (the tab's list, the
// batch run's lines, the report's table): heading and width in the window.
struct FigureColumn {
    std::u16string_view heading;
    int width;
};
inline constexpr int kFigureTemperatureColumn = 1;
inline constexpr int kFigureYieldColumn = 2;
inline constexpr int kFigureTensileColumn = 3;
inline constexpr int kFigureStressColumn = 4;
inline constexpr int kFigureSourceColumn = 5;
// clang-format off
inline constexpr FigureColumn kFigureColumnList[] = {
    {u"",                  kRowNumberColumnWidth},
    {kTemperatureHeading, 105},
    {kYieldHeading,       125},
    {kTensileHeading,     125},
    {kStressHeading,      125},
    {kSourceHeading,      140},
};
// clang-format on
inline constexpr int kFigureColumns = static_cast<int>(std::size(kFigureColumnList));

// A cell text or heading as the messages about the table quote it: «text».
std::u16string Quoted(std::u16string_view text);

// Header texts and row numbers 1..3 (the column width is the window's); a
// row's tag (a mark of "Интерполировать") ends with a write to its
// temperature or strengths.
void SetUp(CellStore& table);

// Cell (0, r) := IntToStr(r) for r in 1 .. RowCount - 1.
void Renumber(CellStore& table);

// Add after row current: the caller has already raised RowCount by one.
// Copies rows down so that row current + 1 becomes a copy of row current.
void InsertCopyAfter(CellStore& table, int current);

// Delete row current when allowed: copies rows up. Returns false (nothing
// done) when RowCount < kMinRowsForDelete. Otherwise the caller then lowers
// RowCount by one and renumbers.
bool DeleteShift(CellStore& table, int current);

// The selector lists follow the table: "1" .. rowCount - 1, described by their
// count so that a list of a million row numbers need not be built.
int SelectorItemCount(int rowCount);

// Texts the selectors are reset to after a row is added: first, second, result.
inline constexpr char16_t kSelectorFirst[] = u"1";
inline constexpr char16_t kSelectorSecond[] = u"3";
inline constexpr char16_t kSelectorResult[] = u"2";

}  // namespace core::property_table
