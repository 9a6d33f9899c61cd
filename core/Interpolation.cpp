#include "core/Interpolation.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace {

namespace pt = property_table;

constexpr int kHundredths = -2;

// The first input that stopped the command, as the message's second line.
struct Fault {
    std::u16string line;
};

std::int32_t RowNumber(std::u16string_view text, std::u16string_view label) {
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        throw Fault{u"Номер строки " + pt::Quoted(label) + u": " + pt::Quoted(text) + u" не является целым числом"};
    }
}

// The number in a cell the command reads; an empty cell is as wrong as a
// text that does not parse, since counting it as 0 would give a plausible
// but false result.
double CellNumber(const CellStore& table, int col, int row) {
    const std::u16string& text = table.InTable(col, row);
    const std::optional<Extended> value = text.empty() ? std::nullopt : ParseFloatExt(text);
    if (!value) {
        const std::u16string place = u"Строка " + IntToStr(row) + u", " + pt::Quoted(pt::Heading(col)) + u": ";
        throw Fault{place + (text.empty() ? u"пустая ячейка" : pt::Quoted(text) + u" не является числом")};
    }
    return StoreDouble(*value);
}

std::u16string RowAndTemperature(std::u16string_view label, std::int32_t row, const CellStore& table) {
    return std::u16string(label) + u": строка " + IntToStr(row) + u", " + table.InTable(pt::kTemperatureColumn, row) +
           u" град";
}

}  // namespace

double InterpolateValue(double firstTemperature, double secondTemperature, double resultTemperature, double firstValue,
                        double secondValue) {
    if (firstValue == secondValue) return firstValue;
    return StoreDouble(
        RoundTo(InterpolateUnrounded(firstTemperature, secondTemperature, resultTemperature, firstValue, secondValue),
                kHundredths));
}

Extended InterpolateUnrounded(double firstTemperature, double secondTemperature, double resultTemperature,
                              double firstValue, double secondValue) {
    if (firstValue == secondValue) return firstValue;
    // The colder row first: the line is the same whichever row was named
    // first, and so are the digits, as the ordered case computes them.
    if (firstTemperature > secondTemperature) {
        std::swap(firstTemperature, secondTemperature);
        std::swap(firstValue, secondValue);
    }
    // Every step in extended precision, in this order: the two differences,
    // their product, the division, then the base value; RoundTo receives the
    // extended sum. Cutting the sum to a double first would move results that
    // lie next to a half of a hundredth (278.775 would become 278.77).
    const Extended t1 = firstTemperature;
    const Extended t2 = secondTemperature;
    const Extended tr = resultTemperature;
    const Extended v1 = firstValue;
    const Extended v2 = secondValue;
    Extended sum = 0.0;
    if (v1 > v2) {
        sum = v2 + ((v1 - v2) * (t2 - tr)) / (t2 - t1);
    } else {
        sum = v1 + ((v2 - v1) * (tr - t1)) / (t2 - t1);
    }
    return sum;
}

InterpolationResult Interpolate(CellStore& table, std::u16string_view firstRow, std::u16string_view secondRow,
                                std::u16string_view resultRow, char16_t separator) {
    try {
        const std::int32_t r1 = RowNumber(firstRow, kFirstRowLabel);
        const std::int32_t r2 = RowNumber(secondRow, kSecondRowLabel);
        const std::int32_t rR = RowNumber(resultRow, kResultRowLabel);
        const double t1 = CellNumber(table, pt::kTemperatureColumn, r1);
        const double t2 = CellNumber(table, pt::kTemperatureColumn, r2);
        const double tr = CellNumber(table, pt::kTemperatureColumn, rR);
        // The two rows in either order; outside their temperatures there is
        // nothing to interpolate: a 0 written there would wipe a measured
        // value, so nothing is written.
        if (!(tr > std::min(t1, t2) && tr < std::max(t1, t2))) {
            return {InterpolationOutcome::OutOfRange,
                    u"Температура строки результата должна лежать строго между температурами первой и второй "
                    u"строк.\n" +
                        RowAndTemperature(kFirstRowLabel, r1, table) + u"; " +
                        RowAndTemperature(kSecondRowLabel, r2, table) + u"; " +
                        RowAndTemperature(kResultRowLabel, rR, table) + u"."};
        }
        // Every result is made before any is written: a refused input or an
        // overflow in a later column leaves the earlier ones unwritten too.
        // Only the columns the table has: one a file took away holds no figure.
        const int columns = std::min(pt::kColumns, table.ColCount());
        std::u16string results[pt::kColumns];
        for (int c = 0; c < columns; ++c) {
            if (!pt::IsInterpolated(c)) continue;
            const double v1 = CellNumber(table, c, r1);
            const double v2 = CellNumber(table, c, r2);
            results[c] = FloatToStr(InterpolateValue(t1, t2, tr, v1, v2), separator);
        }
        for (int c = 0; c < columns; ++c)
            if (pt::IsInterpolated(c)) table.SetCell(c, rR, std::move(results[c]));
    } catch (const Fault& fault) {
        return {InterpolationOutcome::BadInput, std::u16string(kCheckInputMessage) + u"\n" + fault.line};
    }
    return {};
}

}  // namespace core
