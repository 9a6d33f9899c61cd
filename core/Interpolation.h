#pragma once
// The command "Интерполировать": linear interpolation of columns 3 and 4 of
// the result row between a first and a second row, by temperature.

#include <string>
#include <string_view>

#include "core/CellStore.h"
#include "core/Extended.h"

namespace core {

inline constexpr char16_t kCheckInputMessage[] = u"Проверьте исходные данные";

// Labels of the three selectors, as the messages name them.
inline constexpr char16_t kFirstRowLabel[] = u"Первая";
inline constexpr char16_t kSecondRowLabel[] = u"Вторая";
inline constexpr char16_t kResultRowLabel[] = u"Результат";

enum class InterpolationOutcome {
    Done,        // both results written
    BadInput,    // an input is empty or not a number: message names it
    OutOfRange,  // the result temperature is not strictly between the others
};

struct InterpolationResult {
    InterpolationOutcome outcome = InterpolationOutcome::Done;
    // The message box text when the outcome is not Done.
    std::u16string message;
};

// Reads the three selector texts and the table, writes cells (3, rR) and
// (4, rR). Every input it reads must be a number: an empty cell or a text that
// does not parse stops it with BadInput, naming the first such input (column
// 3's result, written before column 4 is read, then stays). The first and
// the second row may come in either order; a result temperature at or
// outside the other two writes nothing (OutOfRange). Index
// failures (EListError) and overflows (EOverflow) are not caught.
[[nodiscard]] InterpolationResult Interpolate(CellStore& table, std::u16string_view firstRow,
                                              std::u16string_view secondRow, std::u16string_view resultRow,
                                              char16_t separator);

// The interpolation formula for one column: the value at resultTemperature,
// strictly between the other two, on the line through the first and the
// second row's (temperature, value); as stored (a double). The two points may
// come in either order: the colder one is taken first, so the digits are the
// same either way.
double InterpolateValue(double firstTemperature, double secondTemperature, double resultTemperature, double firstValue,
                        double secondValue);

// InterpolateValue before its rounding to hundredths: the extended sum that
// RoundTo receives (firstValue itself when the two values are equal).
Extended InterpolateUnrounded(double firstTemperature, double secondTemperature, double resultTemperature,
                              double firstValue, double secondValue);

}  // namespace core
