// StrToFloat and StrToInt on any text: they never crash, the throwing and the
// non-throwing parse agree, a point and a comma read alike, and for every text
// StrToFloat accepts, the FloatToStr text of its value parses back to a value
// with the same FloatToStr text.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Errors.h"
#include "core/NumberText.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char16_t separator = (data[0] & 1) ? u',' : u'.';
    // Each further byte is one character; bytes above 0x7F select from a few
    // characters that matter to the rules, the rest stay Latin-1.
    std::u16string text;
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = data[i];
        static constexpr char16_t kSpecial[] = {u'\u00a0', u'\uff11', u'\u2212', u'\t', u'e', u'E', u'.', u','};
        text.push_back(b >= 0xF8 ? kSpecial[b - 0xF8] : static_cast<char16_t>(b));
    }

    try {
        // The throwing and the non-throwing parse agree on every text.
        const std::optional<core::Extended> checked = core::ParseFloatExt(text);
        try {
            const core::Extended thrown = core::StrToFloatExt(text);
            FUZZ_CHECK(checked && thrown == *checked);
        } catch (const core::EConvertError&) {
            FUZZ_CHECK(!checked);
        }
        // Either decimal mark reads the same.
        std::u16string swapped = text;
        for (char16_t& c : swapped) c = c == u'.' ? u',' : c == u',' ? u'.' : c;
        FUZZ_CHECK(core::ParseFloatExt(swapped) == checked);
        if (checked) {
            const double value = core::StrToFloat(text);
            const std::u16string formatted = core::FloatToStr(value, separator);
            const double again = core::StrToFloat(formatted);
            FUZZ_CHECK(core::FloatToStr(again, separator) == formatted);
        }
    } catch (const core::EOverflow&) {
    }

    try {
        const std::int32_t n = core::StrToInt(text);
        FUZZ_CHECK(core::StrToInt(core::IntToStr(n)) == n);
    } catch (const core::EConvertError&) {
    }
    return 0;
}
