/*
 * Writes and reads the two-line design-code block: the marker and the chosen code's id. On
 * reading, the id is mapped back to an index in core::kDesignCodes, and a missing or unknown id is
 * reported in problem.
 */
#include "files/DesignCodeBlock.h"

#include "core/DesignCodes.h"

namespace files {

namespace {

const char16_t kDamaged[] = u"Нормы расчета в файле повреждены: ";
const char16_t kFollowFactors[] = u"; нормы выбраны по коэффициентам запаса.";

}  // namespace

void WriteDesignCodeBlock(std::optional<int> code, const std::function<void(std::u16string_view)>& appendLine) {
    // nullopt, or an index outside kDesignCodes, writes nothing, so no block can name a code that
    // does not exist.
    if (!code || *code < 0 || *code >= static_cast<int>(core::kDesignCodes.size())) return;
    appendLine(kDesignCodeMarker);
    appendLine(core::kDesignCodes[static_cast<std::size_t>(*code)].id);
}

DesignCodeBlock ReadDesignCodeBlock(const std::optional<std::u16string>& markerLine,
                                    const std::function<std::optional<std::u16string>()>& nextLine) {
    DesignCodeBlock block;
    // Returns before calling nextLine, so no line after a non-marker is consumed.
    if (!markerLine || *markerLine != kDesignCodeMarker) return block;
    const std::optional<std::u16string> id = nextLine();
    if (!id) {
        block.problem = std::u16string(kDamaged) + u"нет обозначения норм" + kFollowFactors;
        return block;
    }
    block.code = core::DesignCodeById(*id);
    if (!block.code) block.problem = std::u16string(kDamaged) + u"неизвестные нормы «" + *id + u"»" + kFollowFactors;
    return block;
}

}  // namespace files
