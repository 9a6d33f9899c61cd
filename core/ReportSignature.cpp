/*
 * Gives the six signature fields in one fixed order, as writable and as read-only pointers, along
 * with their dialog labels, and flattens a typed text onto one line.
 */
#include "core/ReportSignature.h"

namespace core {

// Index i here, in the const overload and in SignatureFieldName must name the same field, so the
// three lists change together.
std::array<std::u16string*, kSignatureFields> SignatureFields(ReportSignature& s) {
    return {&s.object, &s.documentNumber, &s.performedBy, &s.performedDate, &s.checkedBy, &s.checkedDate};
}

std::array<const std::u16string*, kSignatureFields> SignatureFields(const ReportSignature& s) {
    return {&s.object, &s.documentNumber, &s.performedBy, &s.performedDate, &s.checkedBy, &s.checkedDate};
}

std::u16string_view SignatureFieldName(int index) {
    constexpr std::u16string_view names[kSignatureFields] = {
        u"Объект (проект)", u"Номер документа", u"Выполнил", u"Дата (выполнил)", u"Проверил", u"Дата (проверил)"};
    // An index outside 0 .. 5 gives an empty label instead of reading past the array.
    return index >= 0 && index < kSignatureFields ? names[index] : std::u16string_view();
}

std::u16string OneLine(std::u16string_view text) {
    std::u16string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028' ||
            c == u'\u2029') {
            line.push_back(u' ');
            // CR LF counts as one break: "a\r\nb" becomes "a b", not "a  b".
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    return line;
}

}  // namespace core
