/*
 * Decides which entry of a design-code table the two safety-factor texts belong to. Every
 * comparison goes through ParseSafetyFactors, so factors are compared as parsed numbers rather
 * than texts. MatchingDesignCode scans in table order; DesignCodeInEffect prefers the chosen index
 * while its factors still match; DesignCodeToKeep returns a choice only when the scan alone would
 * name another code. The span overloads take any table, and the others pass kDesignCodes.
 */
#include "core/DesignCodes.h"

#include "core/SafetyFactors.h"

namespace core {

namespace {

bool FactorsAre(const SafetyFactors& given, const DesignCode& code) {
    // The code's own texts are parsed the same way as the user's, so "1,5" and "1.5" compare
    // equal.
    const SafetyFactors own = ParseSafetyFactors(code.yieldFactor, code.tensileFactor);
    return given.yield == own.yield && given.tensile == own.tensile;
}

}  // namespace

std::optional<int> MatchingDesignCode(std::span<const DesignCode> codes, std::u16string_view yieldFactor,
                                      std::u16string_view tensileFactor) {
    const SafetyFactors given = ParseSafetyFactors(yieldFactor, tensileFactor);
    // Rejected texts match no code.
    if (!given.accepted) return std::nullopt;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (FactorsAre(given, codes[i])) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> DesignCodeInEffect(std::span<const DesignCode> codes, std::optional<int> chosen,
                                      std::u16string_view yieldFactor, std::u16string_view tensileFactor) {
    // A negative or out-of-range chosen index is ignored rather than used.
    if (chosen && *chosen >= 0 && static_cast<std::size_t>(*chosen) < codes.size()) {
        const SafetyFactors given = ParseSafetyFactors(yieldFactor, tensileFactor);
        if (given.accepted && FactorsAre(given, codes[static_cast<std::size_t>(*chosen)])) return chosen;
    }
    return MatchingDesignCode(codes, yieldFactor, tensileFactor);
}

std::optional<int> DesignCodeToKeep(std::span<const DesignCode> codes, std::optional<int> chosen,
                                    std::u16string_view yieldFactor, std::u16string_view tensileFactor) {
    const std::optional<int> inEffect = DesignCodeInEffect(codes, chosen, yieldFactor, tensileFactor);
    // Codes A and B both set 1.5/2.4. Chosen B with texts 1.5/2.4 puts B in effect while the scan
    // says A, so B is kept. Chosen A gives nullopt, as does factors matching nothing.
    if (inEffect == MatchingDesignCode(codes, yieldFactor, tensileFactor)) return std::nullopt;
    return inEffect;
}

std::optional<int> MatchingDesignCode(std::u16string_view yieldFactor, std::u16string_view tensileFactor) {
    return MatchingDesignCode(kDesignCodes, yieldFactor, tensileFactor);
}

std::optional<int> DesignCodeInEffect(std::optional<int> chosen, std::u16string_view yieldFactor,
                                      std::u16string_view tensileFactor) {
    return DesignCodeInEffect(kDesignCodes, chosen, yieldFactor, tensileFactor);
}

std::optional<int> DesignCodeToKeep(std::optional<int> chosen, std::u16string_view yieldFactor,
                                    std::u16string_view tensileFactor) {
    return DesignCodeToKeep(kDesignCodes, chosen, yieldFactor, tensileFactor);
}

// Exact comparison of ids; the first match wins.
std::optional<int> DesignCodeById(std::u16string_view id) {
    for (std::size_t i = 0; i < kDesignCodes.size(); ++i) {
        if (kDesignCodes[i].id == id) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::u16string_view DesignCodeName(std::u16string_view yieldFactor, std::u16string_view tensileFactor,
                                   std::optional<int> chosen) {
    const std::optional<int> code = DesignCodeInEffect(chosen, yieldFactor, tensileFactor);
    // With no code in effect, the name falls back to kUserFactorsName.
    return code ? kDesignCodes[static_cast<std::size_t>(*code)].name : std::u16string_view(kUserFactorsName);
}

}  // namespace core
