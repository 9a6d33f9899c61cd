#pragma once
// The property table's set-up and the table work of its row commands. The
// window sequences these with its own events (current-row moves, selector
// refills); nothing here knows about a window.

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/CellStore.h"

namespace core::property_table {

inline constexpr int kInitialRows = 4;
inline constexpr int kMinRowsForDelete = 5;  // delete is refused at 4 rows or fewer
inline constexpr int kRowNumberColumnWidth = 25;

// The columns of a data row by their place; column 0 holds the row numbers.
inline constexpr int kGradeColumn = 1;
inline constexpr int kTemperatureColumn = 2;
inline constexpr int kYieldColumn = 3;
inline constexpr int kTensileColumn = 4;
inline constexpr char16_t kGradeHeading[] = u"Марка стали";
inline constexpr char16_t kTemperatureHeading[] = u"Температура, град";
inline constexpr char16_t kYieldHeading[] = u"Предел текучести, МПа";
inline constexpr char16_t kTensileHeading[] = u"Предел прочности, МПа";

// One column of the property table as every view of it shows it: the
// heading in row 0, the width in the window, the share of the report's page
// width, whether "Интерполировать" fills it (such a column holds a strength
// in MPa, which the report also gives in kgf/mm²), and the status line while
// one of its cells is current.
struct Column {
    std::u16string_view heading;
    int width;
    double reportShare;
    bool interpolated;
    std::u16string_view status;
};

// "информационных характер.В" (sic: ending and missing blank) is kept as designed.
inline constexpr char16_t kGradeStatus[] =
    u"Ячейка временно носит информационных характер.В новой версии добавится возможность выбирать сталь из базы "
    u"данных.";
inline constexpr char16_t kTemperatureStatus[] = u"Ввод температуры для интерполирования. ";
inline constexpr char16_t kValuesStatus[] = u"Значения для интерполирования. ";

// clang-format off
inline constexpr Column kColumnList[] = {
    {u"",                  kRowNumberColumnWidth, 0.6, false, u""},
    {kGradeHeading,       150,                   2.0, false, kGradeStatus},
    {kTemperatureHeading, 150,                   1.6, false, kTemperatureStatus},
    {kYieldHeading,       150,                   1.6, true,  kValuesStatus},
    {kTensileHeading,     150,                   1.6, true,  kValuesStatus},
};
// clang-format on
inline constexpr int kColumns = static_cast<int>(std::size(kColumnList));
static_assert(kColumnList[kGradeColumn].heading == kGradeHeading &&
              kColumnList[kTemperatureColumn].heading == kTemperatureHeading &&
              kColumnList[kYieldColumn].heading == kYieldHeading &&
              kColumnList[kTensileColumn].heading == kTensileHeading);

// The heading of column col of the property table; empty for any other column.
std::u16string_view Heading(int col);
// Whether "Интерполировать" fills column col (false outside the table).
bool IsInterpolated(int col);
// The status line for a current cell in column col; empty outside the table.
std::u16string_view Status(int col);
// The columns that hold numbers: the temperature and every interpolated one.
std::vector<int> NumberColumns();
// The message for a paste whose top-left would be a header cell or a row
// number: it names the data columns 1 .. kColumns - 1.
std::u16string PasteOutsideDataMessage();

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
