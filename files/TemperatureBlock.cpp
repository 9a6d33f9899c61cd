/*
 * Writes and reads the design-temperature block after the last cell line, and gives TrailingLines
 * its look-ahead. TrailingLines buffers lines from its read function in a deque as PeekAt asks for
 * them and hands them out from the front through Next, so a reader can look past the next line
 * without taking it. ReadTemperatureBlock takes the marker, the count and that many texts. It
 * stops early at a later block's marker unless the count still fits, and gathers every damage it
 * finds into one message while keeping the texts it read.
 */
#include "files/TemperatureBlock.h"

#include "core/NumberText.h"
#include "files/DataSourceBlock.h"
#include "files/DesignCodeBlock.h"
#include "files/SignatureBlock.h"

namespace files {

namespace {

const char16_t kDamaged[] = u"Список расчетных температур в файле поврежден: ";
// Seven digits cover kMaxTemperatureCount (1048576), and the largest seven-digit text, 9999999,
// keeps value * 10 well inside int.
constexpr std::size_t kMaxCountDigits = 7;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// ASCII letters only, so "@temperatures" matches the marker; other characters compare as they are.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool SameLetters(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// The count as the writer writes it: decimal digits only, no sign, no blank.
std::optional<int> Count(std::u16string_view text) {
    // "12" gives 12; "", "1,2" and "2000000" (above kMaxTemperatureCount) give nullopt.
    if (text.empty() || text.size() > kMaxCountDigits) return std::nullopt;
    int value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (value > kMaxTemperatureCount) return std::nullopt;
    return value;
}

// The marker of a block the writer puts after this one: a count larger than
// the texts must not take it (and the block behind it) as temperatures.
bool IsLaterMarker(const TrailingLine& line) {
    return line.text == kDataSourceMarker || line.text == kSignatureMarker || line.text == kDesignCodeMarker;
}

// A later block's marker among the texts is a design temperature typed so
// when the count holds: the file has the remaining texts and ends, or starts
// the later block, right after them.
bool CountHolds(TrailingLines& lines, std::size_t remaining) {
    if (lines.PeekAt(remaining - 1) == nullptr) return false;
    const TrailingLine* after = lines.PeekAt(remaining);
    return after == nullptr || IsLaterMarker(*after);
}

bool StartsBlock(const TrailingLine& line) {
    const std::u16string_view text = Trimmed(line.text);
    return !text.empty() && text.front() == u'@';
}

}  // namespace

// Calls read_ only as far as asked, and never again once it has returned nullopt. The pointer
// refers into the deque and stays valid until Next takes that line.
const TrailingLine* TrailingLines::PeekAt(std::size_t ahead) {
    while (ahead_.size() <= ahead && !ended_) {
        std::optional<TrailingLine> line = read_();
        if (!line) {
            ended_ = true;
            break;
        }
        ahead_.push_back(std::move(*line));
    }
    return ahead < ahead_.size() ? &ahead_[ahead] : nullptr;
}

std::optional<TrailingLine> TrailingLines::Next() {
    // Peek fills the front first, so finding nothing there means the end.
    if (!Peek()) return std::nullopt;
    std::optional<TrailingLine> line = std::move(ahead_.front());
    ahead_.pop_front();
    return line;
}

void WriteTemperatureBlock(const std::vector<std::u16string>& texts,
                           const std::function<void(std::u16string_view)>& appendLine) {
    if (texts.empty()) return;
    appendLine(kTemperatureMarker);
    appendLine(core::IntToStr(static_cast<std::int32_t>(texts.size())));
    for (const std::u16string& text : texts) appendLine(text);
}

TemperatureBlock ReadTemperatureBlock(TrailingLines& lines) {
    TemperatureBlock block;
    const TrailingLine* first = lines.Peek();
    // A line equal to the marker after trimming blanks and ignoring case starts the block; any
    // other line is left for the next reader.
    if (first == nullptr || !SameLetters(Trimmed(first->text), kTemperatureMarker)) return block;
    const TrailingLine marker = *lines.Next();

    std::vector<std::u16string> faults;
    // Only the exact text is the writer's form; any other spelling is recorded with the marker as
    // found.
    if (marker.text != kTemperatureMarker) faults.push_back(u"метка «" + marker.text + u"»");
    bool crAlone = marker.crAlone;
    const std::optional<TrailingLine> countLine = lines.Next();
    const std::optional<int> count = countLine ? Count(countLine->text) : std::nullopt;
    if (countLine) crAlone = crAlone || countLine->crAlone;
    if (!countLine) {
        faults.push_back(u"число температур отсутствует");
    } else if (!count) {
        faults.push_back(u"число температур «" + countLine->text + u"»");
    }

    if (count) {
        block.texts.reserve(static_cast<std::size_t>(*count));
        for (int i = 0; i < *count; ++i) {
            const TrailingLine* next = lines.Peek();
            // A later block's marker among the expected texts ends the list early, unless
            // CountHolds shows all remaining texts are there, in which case it is read as a typed
            // temperature.
            if (next != nullptr && IsLaterMarker(*next) && !CountHolds(lines, static_cast<std::size_t>(*count - i))) {
                faults.push_back(u"после " + core::IntToStr(i) + u" из " + core::IntToStr(*count) +
                                 u" температур начался следующий блок");
                break;
            }
            std::optional<TrailingLine> text = lines.Next();
            if (!text) {
                faults.push_back(u"файл кончился после " + core::IntToStr(i) + u" из " + core::IntToStr(*count) +
                                 u" температур");
                break;
            }
            crAlone = crAlone || text->crAlone;
            block.texts.push_back(std::move(text->text));
        }
    } else {
        // Without a count the texts are the lines up to the next block.
        while (const TrailingLine* next = lines.Peek()) {
            // Capped at kMaxTemperatureCount, like a counted block.
            if (StartsBlock(*next) || block.texts.size() >= static_cast<std::size_t>(kMaxTemperatureCount)) break;
            crAlone = crAlone || next->crAlone;
            block.texts.push_back(lines.Next()->text);
        }
    }
    // The CR fault is put first in the message, ahead of any others.
    if (crAlone) faults.insert(faults.begin(), u"строки кончаются одним символом CR");

    if (faults.empty()) return block;
    block.problem = kDamaged;
    // Joins the faults with "; " after kDamaged, then ends by saying whether any texts were kept.
    for (std::size_t i = 0; i < faults.size(); ++i) block.problem += (i > 0 ? u"; " : u"") + faults[i];
    block.problem += block.texts.empty() ? u"; список не загружен." : u"; загружены имеющиеся.";
    return block;
}

}  // namespace files
