/*
 * Writes and reads the block of the report's particulars. The writer puts out the marker, a line
 * count and one line per field, and skips an empty signature. The reader is called after its
 * marker was taken: it reads the count, then that many lines into the signature's fields, and
 * reports damage in problem instead of throwing.
 */
#include "files/SignatureBlock.h"

#include <cstdint>

#include "core/Errors.h"
#include "core/NumberText.h"

namespace files {

namespace {

const char16_t kDamaged[] = u"Реквизиты отчета в файле повреждены: ";

}  // namespace

void WriteSignatureBlock(const core::ReportSignature& signature,
                         const std::function<void(std::u16string_view)>& appendLine) {
    // With no marker written, a reader finds no block here.
    if (signature.Empty()) return;
    appendLine(kSignatureMarker);
    appendLine(core::IntToStr(core::kSignatureFields));
    for (const std::u16string* text : core::SignatureFields(signature)) appendLine(*text);
}

SignatureBlock ReadSignatureBlock(const std::function<std::optional<std::u16string>()>& nextLine) {
    SignatureBlock block;
    const std::optional<std::u16string> countLine = nextLine();
    if (!countLine) {
        block.problem = std::u16string(kDamaged) + u"число строк отсутствует; реквизиты не загружены.";
        return block;
    }
    // A text that is not a number keeps -1, which the range check below refuses.
    std::int32_t count = -1;
    try {
        count = core::StrToInt(*countLine);
    } catch (const core::EConvertError&) {
    }
    if (count < 0 || count > kMaxSignatureTexts) {
        block.problem = std::u16string(kDamaged) + u"число строк «" + *countLine +
                        u"» не является числом строк; реквизиты не загружены.";
        return block;
    }
    const auto fields = core::SignatureFields(block.signature);
    // Every counted line is consumed so the next block stays in step. Lines past kSignatureFields
    // are dropped. A file that ends early keeps the fields already read.
    for (std::int32_t i = 0; i < count; ++i) {
        std::optional<std::u16string> line = nextLine();
        if (!line) {
            block.problem = std::u16string(kDamaged) + u"файл кончился после " + core::IntToStr(i) + u" из " +
                            core::IntToStr(count) + u" строк; загружено имеющееся.";
            break;
        }
        if (i < core::kSignatureFields) *fields[static_cast<std::size_t>(i)] = std::move(*line);
    }
    return block;
}

}  // namespace files
