#include "files/TemperatureBlock.h"

#include "core/Errors.h"
#include "core/NumberText.h"

namespace files {

namespace {

const char16_t kDamaged[] = u"Список расчетных температур в файле поврежден: ";

}  // namespace

void WriteTemperatureBlock(const std::vector<std::u16string>& texts,
                           const std::function<void(std::u16string_view)>& appendLine) {
    if (texts.empty()) return;
    appendLine(kTemperatureMarker);
    appendLine(core::IntToStr(static_cast<std::int32_t>(texts.size())));
    for (const std::u16string& text : texts) appendLine(text);
}

TemperatureBlock ReadTemperatureBlock(const std::function<std::optional<std::u16string>()>& nextLine) {
    TemperatureBlock block;
    const std::optional<std::u16string> marker = nextLine();
    if (!marker || *marker != kTemperatureMarker) return block;

    const std::optional<std::u16string> countLine = nextLine();
    std::int32_t count = -1;
    if (countLine) {
        try {
            count = core::StrToInt(*countLine);
        } catch (const core::EConvertError&) {
        }
    }
    if (count < 0 || count > kMaxTemperatureCount) {
        block.problem = std::u16string(kDamaged) + u"число температур " +
                        (countLine ? u"«" + *countLine + u"»" : std::u16string(u"отсутствует")) +
                        u"; список не загружен.";
        return block;
    }
    block.texts.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        std::optional<std::u16string> text = nextLine();
        if (!text) {
            block.problem = std::u16string(kDamaged) + u"файл кончился после " + core::IntToStr(i) + u" из " +
                            core::IntToStr(count) + u" температур; загружены имеющиеся.";
            break;
        }
        block.texts.push_back(std::move(*text));
    }
    return block;
}

}  // namespace files
