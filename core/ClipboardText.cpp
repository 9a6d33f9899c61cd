#include "core/ClipboardText.h"

#include <utility>

namespace core {

namespace {

bool NeedsQuotes(const std::u16string& cell) {
    return !cell.empty() && (cell.front() == u'"' || cell.find_first_of(u"\t\r\n") != std::u16string::npos);
}

// Appends text with every line break (CR LF, LF, CR) as one blank.
void AppendOneLine(std::u16string& cell, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        cell += (ch == u'\r' || ch == u'\n') ? u' ' : ch;
    }
}

// A tab, a line end (CR LF, LF or CR alone) or the end of the text.
bool EndsCell(std::u16string_view text, std::size_t at) {
    return at == text.size() || text[at] == u'\t' || text[at] == u'\n' || text[at] == u'\r';
}

// The end of the quoted cell starting at begin (one past its closing quote),
// or npos when the cell is not a quoted one.
std::size_t QuotedEnd(std::u16string_view text, std::size_t begin) {
    for (std::size_t i = begin + 1; i < text.size(); ++i) {
        if (text[i] != u'"') continue;
        if (i + 1 < text.size() && text[i + 1] == u'"') {
            ++i;
            continue;
        }
        return EndsCell(text, i + 1) ? i + 1 : std::u16string_view::npos;
    }
    return std::u16string_view::npos;
}

}  // namespace

std::u16string FormatTextBlock(const TextBlock& rows) {
    std::u16string text;
    for (const std::vector<std::u16string>& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += u'\t';
            if (!NeedsQuotes(row[c])) {
                text += row[c];
                continue;
            }
            text += u'"';
            for (const char16_t ch : row[c]) {
                if (ch == u'"') text += u'"';
                text += ch;
            }
            text += u'"';
        }
        text += u'\n';
    }
    return text;
}

TextBlock ParseTextBlock(std::u16string_view text) {
    TextBlock rows;
    std::vector<std::u16string> row;
    std::size_t at = 0;
    while (at < text.size()) {
        std::u16string cell;
        std::size_t end = text[at] == u'"' ? QuotedEnd(text, at) : std::u16string_view::npos;
        if (end != std::u16string_view::npos) {
            std::u16string inner;
            for (std::size_t i = at + 1; i + 1 < end; ++i) {
                inner += text[i];
                if (text[i] == u'"') ++i;  // the doubled quote's second half
            }
            AppendOneLine(cell, inner);
        } else {
            end = at;
            while (!EndsCell(text, end)) ++end;
            AppendOneLine(cell, text.substr(at, end - at));
        }
        row.push_back(std::move(cell));
        at = end;
        if (at == text.size()) break;
        if (text[at] == u'\t') {
            ++at;
            // A tab at the very end leaves one more, empty cell.
            if (at == text.size()) row.emplace_back();
            continue;
        }
        at += text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2U : 1U;
        rows.push_back(std::move(row));
        row.clear();
    }
    if (!row.empty()) rows.push_back(std::move(row));
    // Empty lines at the end (spreadsheets end a block with one) are no rows.
    while (!rows.empty() && rows.back().size() == 1 && rows.back().front().empty()) rows.pop_back();
    return rows;
}

void WriteTextBlock(CellStore& cells, int col, int row, const TextBlock& block) {
    for (std::size_t r = 0; r < block.size() && row + static_cast<int>(r) < cells.RowCount(); ++r) {
        const std::vector<std::u16string>& line = block[r];
        for (std::size_t c = 0; c < line.size() && col + static_cast<int>(c) < cells.ColCount(); ++c)
            cells.SetCell(col + static_cast<int>(c), row + static_cast<int>(r), line[c]);
    }
}

int TextBlockWidth(const TextBlock& block) {
    std::size_t width = 0;
    for (const std::vector<std::u16string>& line : block) width = std::max(width, line.size());
    return static_cast<int>(width);
}

}  // namespace core
