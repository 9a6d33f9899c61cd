#pragma once
// The design codes: each one's name and the safety factors it sets. The radio
// group "Нормы расчета", the report and the tests iterate this one table, so a
// further code is one more row here.

#include <array>
#include <optional>
#include <string_view>

namespace core {

struct DesignCode {
    std::u16string_view name;           // as the radio group and the report name it
    std::u16string_view yieldFactor;    // np, written with a point whatever the user's separator
    std::u16string_view tensileFactor;  // nm
};

// clang-format off
inline constexpr std::array kDesignCodes{
    DesignCode{u"ПНАЭ Г-7-002-86 (АЭС)",  u"1.5", u"2.6"},
    DesignCode{u"ГОСТ 14249-89 (сосуды)", u"1.5", u"2.4"},
};
// clang-format on

// What the report names when the factors are no code's.
inline constexpr char16_t kUserFactorsName[] = u"коэффициенты запаса заданы пользователем";

// The index in kDesignCodes of the first code whose factors the texts equal as
// numbers ("1,5" and "1.50" equal "1.5"); nullopt when the texts are not both
// accepted factors (ParseSafetyFactors) or match no code.
std::optional<int> MatchingDesignCode(std::u16string_view yieldFactor, std::u16string_view tensileFactor);

// The name of the matching code, or kUserFactorsName.
std::u16string_view DesignCodeName(std::u16string_view yieldFactor, std::u16string_view tensileFactor);

}  // namespace core
