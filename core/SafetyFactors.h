#pragma once
// The safety factors np and nm as texts become numbers: the rule the
// allowable stresses, the list of design temperatures and the design codes share.

#include <string_view>

namespace core {

// The safety factors as the allowable-stress table takes them: both must be
// numbers greater than 0.
struct SafetyFactors {
    bool accepted = false;
    double yield = 0.0;
    double tensile = 0.0;
};
SafetyFactors ParseSafetyFactors(std::u16string_view yieldFactor, std::u16string_view tensileFactor);

}  // namespace core
