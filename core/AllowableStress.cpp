#include "core/AllowableStress.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/NumberText.h"

namespace core {

namespace {

constexpr int kCopiedColumns = 3;  // row number, grade, temperature
constexpr int kYieldColumn = 3;
constexpr int kTensileColumn = 4;
constexpr int kStressColumn = 3;
constexpr int kTenths = -1;

}  // namespace

void SetUpSigma(CellStore& sigma) {
    sigma.SetCell(1, 0, u"Марка стали");
    sigma.SetCell(2, 0, u"Температура, град");
    sigma.SetCell(3, 0, u"Доп. напряжение, МПа");
}

double AllowableStress(double yield, double tensile, double yieldFactor, double tensileFactor) {
    // The quotients stay in extended precision up to the rounding: 303 / 2.4
    // is a hair above 126.25 there (the double 2.4 lies below 2.4) and rounds
    // to 126.3, where a quotient cut to a double would be 126.25 and give 126.2.
    const Extended qy = static_cast<Extended>(yield) / static_cast<Extended>(yieldFactor);
    const Extended qt = static_cast<Extended>(tensile) / static_cast<Extended>(tensileFactor);
    Extended q = 0.0;
    if (yield != 0.0 && tensile != 0.0) {
        q = std::min(qy, qt);
    } else if (tensile != 0.0) {
        q = qt;
    } else if (yield != 0.0) {
        q = qy;
    }
    return StoreDouble(RoundTo(q, kTenths));
}

bool RebuildAllowableStresses(const CellStore& prop, CellStore& sigma, std::u16string_view yieldFactor,
                              std::u16string_view tensileFactor, char16_t separator) {
    double np = 0.0;
    double nm = 0.0;
    try {
        np = StrToFloat(yieldFactor, separator);
        nm = StrToFloat(tensileFactor, separator);
    } catch (const EConvertError&) {
        return false;
    }
    if (!(np > 0.0) || !(nm > 0.0)) return false;

    for (int r = 1; r < prop.RowCount(); ++r) {
        for (int c = 0; c < kCopiedColumns; ++c) sigma.SetCell(c, r, prop.Cell(c, r));
        double v = 0.0;
        try {
            const double d = StrToFloat(prop.Cell(kYieldColumn, r), separator);
            const double f = StrToFloat(prop.Cell(kTensileColumn, r), separator);
            v = AllowableStress(d, f, np, nm);
        } catch (const EConvertError&) {
            // A strength that is not a number, the empty text included.
            v = 0.0;
        }
        sigma.SetCell(kStressColumn, r, FloatToStr(v, separator));
    }
    return true;
}

bool DesignCodeFactors(int index, FactorPreset& preset) {
    // Written with a point whatever the user's separator.
    switch (index) {
        case 0:
            preset = FactorPreset{u"1.5", u"2.6"};
            return true;
        case 1:
            preset = FactorPreset{u"1.5", u"2.4"};
            return true;
        default:
            return false;
    }
}

}  // namespace core
