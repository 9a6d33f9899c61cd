#include "core/DesignCodes.h"

#include "core/TemperatureList.h"

namespace core {

std::optional<int> MatchingDesignCode(std::u16string_view yieldFactor, std::u16string_view tensileFactor) {
    const SafetyFactors given = ParseSafetyFactors(yieldFactor, tensileFactor);
    if (!given.accepted) return std::nullopt;
    for (std::size_t i = 0; i < kDesignCodes.size(); ++i) {
        const SafetyFactors code = ParseSafetyFactors(kDesignCodes[i].yieldFactor, kDesignCodes[i].tensileFactor);
        if (given.yield == code.yield && given.tensile == code.tensile) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::u16string_view DesignCodeName(std::u16string_view yieldFactor, std::u16string_view tensileFactor) {
    const std::optional<int> code = MatchingDesignCode(yieldFactor, tensileFactor);
    return code ? kDesignCodes[static_cast<std::size_t>(*code)].name : std::u16string_view(kUserFactorsName);
}

}  // namespace core
