/*
 * Turns a block of text rows into a single-table HTML page, one tr per row and one td per cell,
 * escaping every cell's text.
 */
#include "core/HtmlTable.h"

namespace core {

namespace {

// Escapes the four markup characters and turns line breaks into br. A CRLF pair gives one br,
// while a lone CR or LF gives one each, so "a\r\nb" becomes "a<br>b".
void AppendEscaped(std::u16string& out, const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        switch (c) {
            case u'&': out += u"&amp;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            case u'"': out += u"&quot;"; break;
            case u'\r':
                if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
                out += u"<br>";
                break;
            case u'\n': out += u"<br>"; break;
            default: out.push_back(c);
        }
    }
}

}  // namespace

std::u16string FormatHtmlTable(const TextBlock& rows) {
    // pre-wrap keeps runs of blanks as typed.
    std::u16string html =
        u"<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\" cellspacing=\"0\" "
        u"style=\"white-space:pre-wrap\">";
    for (const auto& row : rows) {
        html += u"<tr>";
        for (const std::u16string& cell : row) {
            html += u"<td>";
            AppendEscaped(html, cell);
            html += u"</td>";
        }
        html += u"</tr>";
    }
    html += u"</table></body></html>";
    return html;
}

}  // namespace core
