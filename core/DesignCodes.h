#pragma once
// The design codes: each one's identity, name and the safety factors it sets.
// The radio group "Нормы расчета", the report, the property file and the tests
// iterate this one table, so a further code is one more row here.
//
// The code the user chose is known by itself, not by its factors: its factors
// are only its defaults, and two codes may have the same ones. The code in
// effect (the one the radio group checks and the report names) is the chosen
// one while the factor texts are its factors; otherwise, and when none was
// chosen, the first code whose factors the texts are, or none. With codes
// whose factors all differ this is the code the factors alone say.

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace core {

struct DesignCode {
    std::u16string_view id;             // the document, as the property file keeps the choice
    std::u16string_view name;           // as the radio group and the report name it
    std::u16string_view yieldFactor;    // np, written with a point whatever the user's separator
    std::u16string_view tensileFactor;  // nm
};

// clang-format off
inline constexpr std::array kDesignCodes{
    DesignCode{u"ПНАЭ Г-7-002-86", u"ПНАЭ Г-7-002-86 (АЭС)",  u"1.5", u"2.6"},
    DesignCode{u"ГОСТ 14249-89",   u"ГОСТ 14249-89 (сосуды)", u"1.5", u"2.4"},
};
// clang-format on

// What the report names when the factors are no code's.
inline constexpr char16_t kUserFactorsName[] = u"коэффициенты запаса заданы пользователем";

// The index in kDesignCodes of the first code whose factors the texts equal as
// numbers ("1,5" and "1.50" equal "1.5"); nullopt when the texts are not both
// accepted factors (ParseSafetyFactors) or match no code.
std::optional<int> MatchingDesignCode(std::u16string_view yieldFactor, std::u16string_view tensileFactor);

// The code in effect (see the top): chosen (an index in kDesignCodes, or
// nullopt for none) while the texts are its factors, else MatchingDesignCode.
std::optional<int> DesignCodeInEffect(std::optional<int> chosen, std::u16string_view yieldFactor,
                                      std::u16string_view tensileFactor);

// The code to keep beside the factors: the one in effect when the factors
// alone would say another (a code whose factors an earlier code has), nullopt
// when they say it.
std::optional<int> DesignCodeToKeep(std::optional<int> chosen, std::u16string_view yieldFactor,
                                    std::u16string_view tensileFactor);

// The three rules above over another table of codes (for the tests of codes
// that share their factors).
std::optional<int> MatchingDesignCode(std::span<const DesignCode> codes, std::u16string_view yieldFactor,
                                      std::u16string_view tensileFactor);
std::optional<int> DesignCodeInEffect(std::span<const DesignCode> codes, std::optional<int> chosen,
                                      std::u16string_view yieldFactor, std::u16string_view tensileFactor);
std::optional<int> DesignCodeToKeep(std::span<const DesignCode> codes, std::optional<int> chosen,
                                    std::u16string_view yieldFactor, std::u16string_view tensileFactor);

// The index of the code with this identity; nullopt for none.
std::optional<int> DesignCodeById(std::u16string_view id);

// The name of the code in effect, or kUserFactorsName.
std::u16string_view DesignCodeName(std::u16string_view yieldFactor, std::u16string_view tensileFactor,
                                   std::optional<int> chosen = std::nullopt);

}  // namespace core
