/*
 * Turns the two factor texts into doubles through the extended parser and accepts them only when
 * both are above zero.
 */
#include "core/SafetyFactors.h"

#include <optional>

#include "core/Errors.h"
#include "core/Extended.h"
#include "core/NumberText.h"

namespace core {

SafetyFactors ParseSafetyFactors(std::u16string_view yieldFactor, std::u16string_view tensileFactor) {
    SafetyFactors factors;
    const std::optional<Extended> np = ParseFloatExt(yieldFactor);
    const std::optional<Extended> nm = ParseFloatExt(tensileFactor);
    // If either text does not parse, both values stay 0 and accepted stays false.
    if (!np || !nm) return factors;
    try {
        factors.yield = StoreDouble(*np);
        factors.tensile = StoreDouble(*nm);
    } catch (const EOverflow&) {
        // If either factor does not fit a double, both values are reset, not just the one that
        // failed.
        return {};
    }
    factors.accepted = factors.yield > 0.0 && factors.tensile > 0.0;
    return factors;
}

}  // namespace core
