#pragma once
// The report's particulars that the user fills in ("Правка → Реквизиты
// отчета…"): the object or project and the document's number for the head,
// and who did and who checked the calculation, with their dates, for the
// signature block at the end. A field left empty is a blank line to sign or
// write by hand. Kept in the property file in a block of its own
// (files/SignatureBlock.h).

#include <array>
#include <string>
#include <string_view>

namespace core {

struct ReportSignature {
    std::u16string object;          // "Объект (проект)"
    std::u16string documentNumber;  // "Номер документа"
    std::u16string performedBy;     // "Выполнил": the name
    std::u16string performedDate;
    std::u16string checkedBy;  // "Проверил": the name
    std::u16string checkedDate;

    bool Empty() const {
        return object.empty() && documentNumber.empty() && performedBy.empty() && performedDate.empty() &&
               checkedBy.empty() && checkedDate.empty();
    }
    friend bool operator==(const ReportSignature&, const ReportSignature&) = default;
};

// The fields in the order the file keeps them (and the dialog shows them).
inline constexpr int kSignatureFields = 6;
std::array<std::u16string*, kSignatureFields> SignatureFields(ReportSignature& signature);
std::array<const std::u16string*, kSignatureFields> SignatureFields(const ReportSignature& signature);
// The dialog's label of field index (from 0), without the colon.
std::u16string_view SignatureFieldName(int index);

// A one-line field as it is entered: each line break (CR LF, CR,
// LF, a vertical tab, a form feed, NEL, the line and paragraph separators)
// becomes one blank.
std::u16string OneLine(std::u16string_view text);

}  // namespace core
