/*
 * Writes and reads the data-source block of a property file as plain lines. WriteDataSourceBlock
 * emits the fixed fields, the counts and the optional section of source rows through the caller's
 * line sink, and ReadDataSourceBlock takes the same lines in the same order from TrailingLines. In
 * the reader, a missing line or a bad count throws the local Truncated. It is caught once at the
 * end, so every field read before the fault stays in the result and the message goes into problem.
 */
#include "files/DataSourceBlock.h"

#include <algorithm>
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
    // An empty note gives no lines and a count of 0, so it reads back empty. "a\r\nb" gives "a"
    // and "b". "a\n" gives "a" and an empty line, which the reader joins back into "a\n"; CR and
    // CR LF both come back as LF.
    if (note.empty()) return lines;
    std::u16string line;
    for (std::size_t i = 0; i < note.size(); ++i) {
        const char16_t c = note[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(std::move(line));
            line.clear();
            // Consumes the LF of a CR LF so that the pair makes one break, not an empty line
            // between two.
            if (c == u'\r' && i + 1 < note.size() && note[i + 1] == u'\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

// Carries the damage message out of the reading lambdas to the single catch.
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
    const auto appendRow = [&appendLine](const core::SourceRow& row) {
        appendLine(row.temperature);
        appendLine(row.yield);
        appendLine(row.tensile);
    };
    for (const core::InterpolatedRow& row : source.interpolated) appendRow(row.Texts());
    const auto& marks = source.interpolated;
    // The @FROM section is left out when no mark names a row or knows its sources, so such a block
    // ends after the interpolated rows.
    if (std::none_of(marks.begin(), marks.end(),
                     [](const core::InterpolatedRow& m) { return m.HasSources() || m.row != 0; }))
        return;
    appendLine(kMarkSourcesMarker);
    for (const core::InterpolatedRow& row : marks) {
        appendLine(core::IntToStr(static_cast<std::int32_t>(row.row)));
        // A mark without sources writes K as 0 and no rows after it.
        const std::size_t count = row.HasSources() ? row.from.size() : 0;
        appendLine(core::IntToStr(static_cast<std::int32_t>(count)));
        for (std::size_t i = 0; i < count; ++i) appendRow(row.from[i]);
    }
}

DataSourceBlock ReadDataSourceBlock(TrailingLines& lines) {
    DataSourceBlock block;
    const TrailingLine* marker = lines.Peek();
    // Only a Peek here, so a file whose next line is not the marker loses no line.
    if (marker == nullptr || marker->text != kDataSourceMarker) return block;
    lines.Next();
    const auto nextLine = [&lines]() -> std::optional<std::u16string> {
        std::optional<TrailingLine> line = lines.Next();
        if (!line) return std::nullopt;
        return std::move(line->text);
    };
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
        // n starts at -1, so text that StrToInt refuses leaves n there and fails the same range
        // check as a negative number: "abc" and "-3" both end the block.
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
            // A row is appended only after all three of its texts are read, so a row cut off
            // partway is not kept.
            core::InterpolatedRow row;
            row.temperature = text(u"список интерполированных строк оборван");
            row.yield = text(u"список интерполированных строк оборван");
            row.tensile = text(u"список интерполированных строк оборван");
            s.interpolated.push_back(std::move(row));
        }
        // Peeked, not taken, so a block without the section leaves its next line for the caller.
        const TrailingLine* sources = lines.Peek();
        if (sources != nullptr && sources->text == kMarkSourcesMarker) {
            lines.Next();
            for (core::InterpolatedRow& row : s.interpolated) {
                row.row = count(u"номер интерполированной строки", kMaxInterpolatedRows);
                const std::int32_t given = count(u"число исходных строк", 2);
                // Together with the limit of 2, this lets only 0 or 2 source rows pass.
                if (given == 1) throw Truncated{u"число исходных строк «1» не равно ни 0, ни 2"};
                std::vector<core::SourceRow> from;
                for (std::int32_t i = 0; i < given; ++i) {
                    core::SourceRow source;
                    source.temperature = text(u"список исходных строк оборван");
                    source.yield = text(u"список исходных строк оборван");
                    source.tensile = text(u"список исходных строк оборван");
                    from.push_back(std::move(source));
                }
                // from replaces the row's list only when complete, but row.row is already set when
                // a later count fails.
                row.from = std::move(from);
            }
        }
    } catch (const Truncated& t) {
        // The message is framed by kDamaged before it and a closing clause after it; source keeps
        // everything read up to the fault.
        block.problem = std::u16string(kDamaged) + t.what + u"; загружено имеющееся.";
    }
    return block;
}

}  // namespace files
