/*
 * Finds the texts a property-file save would alter because they hold characters Windows-1251 has
 * no byte for, words the question asked before such a save, and afterwards puts the texts as the
 * file holds them back into the target. UnencodableTexts walks the target in the order Save writes
 * it. For each text with such a character it records where it is, its distinct characters and its
 * round trip through EncodeCp1251 and DecodeCp1251. SubstitutesQuestion turns that list into the
 * message. ShowStoredTexts writes each entry's stored text back, gathering the temperatures,
 * source and particulars so that each is set only once.
 */
#include "files/Substitutes.h"

#include <optional>

#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "files/CodePage.h"

namespace files {

namespace {

namespace pt = core::property_table;

// Halves of a UTF-16 pair: a high unit in D800–DBFF followed by a low unit in DC00–DFFF makes one
// character outside the basic plane.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The characters of text without a byte, each once; empty when it has none.
std::u16string CharsWithoutByte(std::u16string_view text) {
    std::u16string chars;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t length = 1;
        // A well-formed pair is taken as one two-unit character; only single units are tested with
        // IsCp1251Char, so a pair is never skipped and always counts as without a byte.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) length = 2;
        const std::u16string_view ch = text.substr(i, length);
        // Steps past the low half as well, so the loop's ++i lands on the next character.
        i += length - 1;
        if (length == 1 && IsCp1251Char(ch.front())) continue;
        // A substring search keeps each character once, in first-seen order: for "a≈b≈" the result
        // is "≈".
        if (chars.find(ch) == std::u16string::npos) chars += ch;
    }
    return chars;
}

// Names where a found text sits, in the window's words; a control value outside the inner switch
// breaks out to the empty text at the end.
std::u16string PlaceOf(const UnencodableText& t) {
    switch (t.part) {
        case UnencodableText::Part::Control:
            switch (t.control) {
                case Control::YieldFactor: return u"Коэффициент запаса по пределу текучести";
                case Control::TensileFactor: return u"Коэффициент запаса по пределу прочности";
                case Control::FirstRow: return u"Номер строки " + pt::Quoted(core::kFirstRowLabel);
                case Control::SecondRow: return u"Номер строки " + pt::Quoted(core::kSecondRowLabel);
                case Control::ResultRow: return u"Номер строки " + pt::Quoted(core::kResultRowLabel);
            }
            break;
        case UnencodableText::Part::Cell: return CellPlace(t.col, t.row);
        case UnencodableText::Part::Temperature: return u"Расчетная температура " + core::IntToStr(t.index);
        case UnencodableText::Part::Source: {
            // The fields as the dialog "Источник данных" labels them.
            const char16_t* const names[] = {u"Документ", u"Таблица или пункт", u"Полуфабрикат и толщина",
                                             u"Примечание"};
            // kSourceDocument is 1, so the field indexes names from 0: kSourceProduct (3) gives
            // names[2]. A field outside the four gives an empty place rather than reading past
            // names.
            if (t.index < kSourceDocument || t.index > kSourceNote) break;
            return u"Источник данных, " + pt::Quoted(names[t.index - kSourceDocument]);
        }
        case UnencodableText::Part::Signature:
            return u"Реквизиты отчета, " + pt::Quoted(core::SignatureFieldName(t.index));
    }
    return {};
}

// The data source's text of field index (SourceField).
std::u16string& SourceText(core::DataSource& source, int index) {
    // Returns a reference so that ShowStoredTexts can assign through it; any index other than the
    // first three, one out of range included, yields the note.
    switch (index) {
        case kSourceDocument: return source.document;
        case kSourceClause: return source.clause;
        case kSourceProduct: return source.product;
        default: return source.note;
    }
}

// Each character and what the file will hold instead ("≈ → ?", "é → e"),
// separated by commas; a blank instead is named, as it would not show.
std::u16string CharsAndSubstitutes(std::u16string_view chars) {
    std::u16string out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // A high unit with a unit after it is taken as two, matching how chars was built, so a
        // pair is converted and shown whole.
        const std::size_t length = IsHighSurrogate(chars[i]) && i + 1 < chars.size() ? 2 : 1;
        const std::u16string_view ch = chars.substr(i, length);
        // The round trip of this one character shows what the file will hold for it; a single
        // blank is spelled out, since it would not be visible in the message.
        const std::u16string stored = DecodeCp1251(EncodeCp1251(ch));
        if (!out.empty()) out += u", ";
        out += ch;
        out += u" → ";
        out += stored == u" " ? std::u16string(u"пробел") : stored;
        i += length - 1;
    }
    return out;
}

}  // namespace

// CellPlace(7, 5) gives "Строка 5, столбец 7" when column 7 has no heading, and the quoted heading
// when it has one.
std::u16string CellPlace(int col, int row) {
    const std::u16string_view heading = pt::Heading(col);
    return u"Строка " + core::IntToStr(row) + u", " +
           (heading.empty() ? u"столбец " + core::IntToStr(col) : pt::Quoted(heading));
}

std::vector<UnencodableText> UnencodableTexts(const PropertyFileTarget& source) {
    std::vector<UnencodableText> found;
    // Adds an entry only when text has a character without a byte; stored is the whole text after
    // the round trip, so it shows every substitution at once.
    const auto check = [&found](UnencodableText entry, const std::u16string& text) {
        std::u16string chars = CharsWithoutByte(text);
        if (chars.empty()) return;
        entry.stored = DecodeCp1251(EncodeCp1251(text));
        entry.text = text;
        entry.chars = std::move(chars);
        found.push_back(std::move(entry));
    };
    for (const Control control : kControlsInFileOrder) {
        UnencodableText entry;
        entry.part = UnencodableText::Part::Control;
        entry.control = control;
        check(std::move(entry), source.Text(control));
    }
    const int cols = source.ColCount();
    const int rows = source.RowCount();
    for (int c = 0; c < cols; ++c) {
        // Rows 1 to RowCount - 1 are checked; row 0 is not.
        for (int r = 1; r < rows; ++r) {
            const std::u16string& text = source.Cell(c, r);
            // Most cells are ASCII or Cyrillic: looked at without a copy.
            if (CharsWithoutByte(text).empty()) continue;
            UnencodableText entry;
            entry.part = UnencodableText::Part::Cell;
            entry.col = c;
            entry.row = r;
            check(std::move(entry), text);
        }
    }
    const std::vector<std::u16string> temperatures = source.Temperatures();
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        UnencodableText entry;
        entry.part = UnencodableText::Part::Temperature;
        // The index is 1-based here and in messages, so ShowStoredTexts subtracts 1 to reach the
        // list.
        entry.index = static_cast<int>(i + 1);
        check(std::move(entry), temperatures[i]);
    }
    // A copy is taken because SourceText needs a non-const DataSource to hand back a field
    // reference.
    core::DataSource dataSource = source.Source();
    for (int field = kSourceDocument; field <= kSourceNote; ++field) {
        UnencodableText entry;
        entry.part = UnencodableText::Part::Source;
        entry.index = field;
        check(std::move(entry), SourceText(dataSource, field));
    }
    const core::ReportSignature signature = source.Signature();
    // SignatureFields gives the particulars' texts as pointers in field order; index here is
    // 0-based, unlike the 1-based Source field.
    const auto fields = core::SignatureFields(signature);
    for (int field = 0; field < core::kSignatureFields; ++field) {
        UnencodableText entry;
        entry.part = UnencodableText::Part::Signature;
        entry.index = field;
        check(std::move(entry), *fields[static_cast<std::size_t>(field)]);
    }
    return found;
}

// Lists at most maxListed entries in found's order, then the count of the rest: 23 entries with
// the default 20 give twenty lines and then "и ещё 3".
std::u16string SubstitutesQuestion(const std::vector<UnencodableText>& found, std::size_t maxListed) {
    std::u16string text =
        u"Этих символов нет в кодировке файла (Windows-1251), в файл они будут записаны заменами "
        u"(похожими буквами или «?»):\n";
    const std::size_t listed = std::min(found.size(), maxListed);
    for (std::size_t i = 0; i < listed; ++i) {
        const UnencodableText& t = found[i];
        text += PlaceOf(t) + u": " + pt::Quoted(t.text) + u" — " + CharsAndSubstitutes(t.chars) + u"\n";
    }
    if (listed < found.size()) {
        text += u"и ещё " + core::IntToStr(static_cast<std::int32_t>(found.size() - listed)) + u"\n";
    }
    text += u"Сохранить с заменами?";
    return text;
}

namespace {

// The interpolated-row marks as the file holds them: each text with a
// character outside the code page takes its substitutes, as the row's cells
// do, so the marks keep matching their rows. True when one changed.
bool StoreMarks(std::vector<core::InterpolatedRow>& marks) {
    // Rewrites each mark's three texts, and those of every row it came from, in place. A text with
    // no such character is left as it is and does not count as a change.
    bool changed = false;
    const auto store = [&changed](std::u16string& text) {
        if (CharsWithoutByte(text).empty()) return;
        text = DecodeCp1251(EncodeCp1251(text));
        changed = true;
    };
    for (core::InterpolatedRow& mark : marks) {
        for (std::u16string* text : {&mark.temperature, &mark.yield, &mark.tensile}) store(*text);
        for (core::SourceRow& from : mark.from)
            for (std::u16string* text : {&from.temperature, &from.yield, &from.tensile}) store(*text);
    }
    return changed;
}

}  // namespace

void ShowStoredTexts(PropertyFileTarget& target, const std::vector<UnencodableText>& found) {
    std::vector<std::u16string> temperatures;
    // Read before any cell changes: the marks in use are those that match
    // the rows as they were.
    core::DataSource dataSource = target.Source();
    // sourceChanged starts from whether any mark changed, so the source is set back even when none
    // of its four fields was found.
    bool sourceChanged = StoreMarks(dataSource.interpolated);
    std::optional<core::ReportSignature> signature;
    for (const UnencodableText& t : found) {
        switch (t.part) {
            case UnencodableText::Part::Control: target.SetText(t.control, t.stored); break;
            case UnencodableText::Part::Cell: target.SetCell(t.col, t.row, t.stored); break;
            case UnencodableText::Part::Temperature:
                // The list is read on the first temperature entry only and set back whole after
                // the loop; each entry's index is 1-based.
                if (temperatures.empty()) temperatures = target.Temperatures();
                temperatures[static_cast<std::size_t>(t.index - 1)] = t.stored;
                break;
            case UnencodableText::Part::Source:
                SourceText(dataSource, t.index) = t.stored;
                sourceChanged = true;
                break;
            case UnencodableText::Part::Signature:
                // A field index outside the particulars is passed over rather than used to index
                // SignatureFields.
                if (t.index < 0 || t.index >= core::kSignatureFields) break;
                if (!signature) signature = target.Signature();
                *core::SignatureFields(*signature)[static_cast<std::size_t>(t.index)] = t.stored;
                break;
        }
    }
    // Each gathered part is set once, and only when something in it changed; controls and cells
    // were set as they came.
    if (!temperatures.empty()) target.SetTemperatures(std::move(temperatures));
    if (sourceChanged) target.SetSource(std::move(dataSource));
    if (signature) target.SetSignature(std::move(*signature));
}

}  // namespace files
