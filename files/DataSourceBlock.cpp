#include "files/DataSourceBlock.h"

#include <cstdint>

#include "core/Errors.h"
#include "core/NumberText.h"

namespace files {

namespace {

const char16_t kDamaged[] = u"Источник данных в файле поврежден: ";

// Splits the note at its line breaks (CR LF, CR or LF): a line of the file
// holds no break.
std::vector<std::u16string> NoteLines(const std::u16string& note) {
    std::vector<std::u16string> lines;
    if (note.empty()) return lines;
    std::u16string line;
    for (std::size_t i = 0; i < note.size(); ++i) {
        const char16_t c = note[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == u'\r' && i + 1 < note.size() && note[i + 1] == u'\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

struct Truncated {
    std::u16string what;
};

}  // namespace

void WriteDataSourceBlock(const core::DataSource& source, const std::function<void(std::u16string_view)>& appendLine) {
    if (source.Empty()) return;
    appendLine(kDataSourceMarker);
    appendLine(source.document);
    appendLine(source.clause);
    appendLine(source.product);
    const std::vector<std::u16string> note = NoteLines(source.note);
    appendLine(core::IntToStr(static_cast<std::int32_t>(note.size())));
    for (const std::u16string& line : note) appendLine(line);
    appendLine(core::IntToStr(static_cast<std::int32_t>(source.interpolated.size())));
    for (const core::InterpolatedRow& row : source.interpolated) {
        appendLine(row.temperature);
        appendLine(row.yield);
        appendLine(row.tensile);
    }
}

DataSourceBlock ReadDataSourceBlock(const std::optional<std::u16string>& markerLine,
                                    const std::function<std::optional<std::u16string>()>& nextLine) {
    DataSourceBlock block;
    if (!markerLine || *markerLine != kDataSourceMarker) return block;
    core::DataSource& s = block.source;
    const auto text = [&nextLine](const char16_t* what) {
        std::optional<std::u16string> line = nextLine();
        if (!line) throw Truncated{what};
        return std::move(*line);
    };
    const auto count = [&](const char16_t* what, int limit) {
        const std::optional<std::u16string> read = nextLine();
        if (!read) throw Truncated{std::u16string(what) + u" отсутствует"};
        const std::u16string& line = *read;
        std::int32_t n = -1;
        try {
            n = core::StrToInt(line);
        } catch (const core::EConvertError&) {
        }
        if (n < 0 || n > limit) throw Truncated{std::u16string(what) + u" «" + line + u"» не является числом строк"};
        return n;
    };
    try {
        s.document = text(u"нет документа");
        s.clause = text(u"нет таблицы");
        s.product = text(u"нет вида полуфабриката");
        const std::int32_t noteLines = count(u"число строк примечания", kMaxNoteLines);
        for (std::int32_t i = 0; i < noteLines; ++i) {
            const std::u16string line = text(u"примечание оборвано");
            if (i > 0) s.note += u'\n';
            s.note += line;
        }
        const std::int32_t rows = count(u"число интерполированных строк", kMaxInterpolatedRows);
        for (std::int32_t i = 0; i < rows; ++i) {
            core::InterpolatedRow row;
            row.temperature = text(u"список интерполированных строк оборван");
            row.yield = text(u"список интерполированных строк оборван");
            row.tensile = text(u"список интерполированных строк оборван");
            s.interpolated.push_back(std::move(row));
        }
    } catch (const Truncated& t) {
        block.problem = std::u16string(kDamaged) + t.what + u"; загружено имеющееся.";
    }
    return block;
}

}  // namespace files
