#include "files/PropertyFile.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "core/DesignCodes.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "files/CodePage.h"
#include "files/FileSystem.h"
#include "files/InOutError.h"
#include "files/DataSourceBlock.h"
#include "files/SignatureBlock.h"
#include "files/DesignCodeBlock.h"
#include "files/TemperatureBlock.h"

namespace files {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// ---------------------------------------------------------------- reading

// A count's text as a 32-bit signed integer, by the same rule as StrToInt
// (the token holds no blanks, so StrToInt's leading spaces never occur).
std::optional<std::int32_t> ParseCount(std::string_view token) {
    std::u16string text;
    text.reserve(token.size());
    for (char c : token) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    try {
        return core::StrToInt(text);
    } catch (const core::EConvertError&) {
        return std::nullopt;
    }
}

// The reader's view of the file: texts, counts and line ends, read in
// blocks into one reused buffer. A line stays whole in the buffer, which
// grows only for a line longer than itself; what follows the last value read
// is never read. Past the end a text reads as empty and a count as 0, and the
// reader remembers on which line the file ended.
class LineReader {
public:
    explicit LineReader(InputFile& file) : file_(file) {
        std::size_t capacity = kMaxBlock;
        if (const auto size = file.RegularFileSize(); size && *size < kMaxBlock) {
            capacity = static_cast<std::size_t>(*size) + 1;  // + 1 sees the end at once
        }
        capacity_ = capacity;
        buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    }

    // True when no byte is left for the next value (reads on to find out); the
    // first time, notes the line on which the file ended.
    bool ValueMissing() {
        if (pos_ < end_ || Fill()) {
            return false;
        }
        if (endedAtLine_ == 0) {
            endedAtLine_ = linesPassed_ + 1;
        }
        return true;
    }

    // True when no byte is left (reads on to find out); for what may follow
    // the last value, so the end noted by ValueMissing stays as it is.
    bool AtEnd() { return pos_ == end_ && !Fill(); }

    // The line (from 1) on which the file ended before a value; 0 while none was missing.
    long long EndedAtLine() const { return endedAtLine_; }

    // Whether the last line read ended with the file rather than with an LF,
    // and its number (from 1).
    bool LastLineUnended() const { return lastLineUnended_; }
    long long LastLineNumber() const { return lastLine_; }

    // Reads a text and goes past its line end. The text ends before an LF or
    // before a CR directly followed by an LF; any other CR is dropped from it.
    std::u16string ReadTextLine() {
        if (ValueMissing()) {
            return {};
        }
        lastLine_ = linesPassed_ + 1;
        const std::size_t lf = FindLineEnd();
        lastLineUnended_ = lf >= end_;
        std::size_t last = lf;
        if (last > pos_ && buffer_[last - 1] == '\r') {
            --last;
        }
        std::string_view bytes(buffer_.get() + pos_, last - pos_);
        if (lf < end_) {
            pos_ = lf + 1;
            ++linesPassed_;
        } else {
            pos_ = end_;
        }

        // Lone CRs are rare: split only when there is one.
        if (std::memchr(bytes.data(), '\r', bytes.size()) == nullptr) {
            return DecodeCp1251(bytes);
        }
        std::u16string text;
        while (!bytes.empty()) {
            const void* cr = std::memchr(bytes.data(), '\r', bytes.size());
            if (cr == nullptr) {
                AppendDecodedCp1251(bytes, text);
                break;
            }
            const auto before = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data());
            AppendDecodedCp1251(bytes.substr(0, before), text);
            bytes.remove_prefix(before + 1);
        }
        return text;
    }

    // Skips bytes of code 32 or below across lines, takes up to 32 bytes up to
    // the next such byte and converts them; then passes over the rest of the line.
    std::optional<std::int32_t> ReadCountLine() {
        for (;;) {
            while (pos_ < end_ && static_cast<unsigned char>(buffer_[pos_]) <= 32) {
                linesPassed_ += buffer_[pos_] == '\n' ? 1 : 0;
                ++pos_;
            }
            if (pos_ < end_) {
                break;
            }
            if (ValueMissing()) {
                return 0;
            }
        }
        while (end_ - pos_ < kMaxCountBytes && Fill()) {
        }
        const std::size_t start = pos_;
        while (pos_ < end_ && pos_ - start<kMaxCountBytes&& static_cast<unsigned char>(buffer_[pos_])> 32) {
            ++pos_;
        }
        const auto count = ParseCount(std::string_view(buffer_.get() + start, pos_ - start));
        lastLine_ = linesPassed_ + 1;
        lastLineUnended_ = !SkipLineEnd();
        return count;
    }

    // A line of the blocks after the last cell: it ends in CR LF, LF, or a CR
    // alone (which the writer never writes, so it is told apart).
    std::optional<TrailingLine> ReadTrailingLine() {
        if (AtEnd()) {
            return std::nullopt;
        }
        const std::size_t lf = FindLineEnd();
        lastLine_ = linesPassed_ + 1;
        lastLineUnended_ = lf >= end_;
        const void* cr = std::memchr(buffer_.get() + pos_, '\r', lf - pos_);
        std::size_t last = lf;
        std::size_t next = lf < end_ ? lf + 1 : end_;
        TrailingLine line;
        if (cr != nullptr) {
            last = static_cast<std::size_t>(static_cast<const char*>(cr) - buffer_.get());
            line.crAlone = last + 1 != lf || lf == end_;
            if (line.crAlone) {
                next = last + 1;
            }
        }
        line.text = DecodeCp1251(std::string_view(buffer_.get() + pos_, last - pos_));
        if (next < end_ || lf < end_) {
            ++linesPassed_;
        }
        pos_ = next;
        return line;
    }

private:
    static constexpr std::size_t kMaxBlock = 1024 * 1024;
    static constexpr std::size_t kMaxCountBytes = 32;

    // Keeps the unread bytes, moved to the front, and reads more behind them;
    // false at the end of the file. Throws for a failed read.
    bool Fill() {
        if (eof_) {
            return false;
        }
        if (pos_ > 0) {
            std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
            end_ -= pos_;
            pos_ = 0;
        }
        if (end_ == capacity_) {
            auto bigger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
            std::memcpy(bigger.get(), buffer_.get(), end_);
            buffer_ = std::move(bigger);
            capacity_ *= 2;
        }
        const std::size_t got = file_.Read(buffer_.get() + end_, capacity_ - end_);
        if (got == 0) {
            eof_ = true;
            return false;
        }
        end_ += got;
        return true;
    }

    // The position of the next LF, with the whole line before it in the
    // buffer; end_ when the file ends first.
    std::size_t FindLineEnd() {
        std::size_t scanned = 0;  // bytes after pos_ known to hold no LF
        for (;;) {
            const char* from = buffer_.get() + pos_ + scanned;
            const void* lf = std::memchr(from, '\n', end_ - pos_ - scanned);
            if (lf != nullptr) {
                return static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.get());
            }
            scanned = end_ - pos_;
            if (!Fill()) {
                return end_;
            }
        }
    }

    // Skips every byte up to and including the next LF, keeping nothing of
    // them; false when the file ends first.
    bool SkipLineEnd() {
        for (;;) {
            const void* lf = std::memchr(buffer_.get() + pos_, '\n', end_ - pos_);
            if (lf != nullptr) {
                pos_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.get()) + 1;
                ++linesPassed_;
                return true;
            }
            pos_ = end_;
            if (!Fill()) {
                return false;
            }
        }
    }

    InputFile& file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    long long linesPassed_ = 0;  // line ends read past
    long long endedAtLine_ = 0;
    long long lastLine_ = 0;
    bool lastLineUnended_ = false;
};

// CompareStringW with NORM_IGNORECASE on texts of equal length: with a
// version made of digits and a dot this is an exact comparison.
bool SameVersion(const std::u16string& line) {
    const std::u16string_view version = kFormatVersion;
    if (line.size() != version.size()) {
        return false;
    }
    const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (fold(line[i]) != fold(version[i])) {
            return false;
        }
    }
    return true;
}

std::int32_t CheckedCount(const std::optional<std::int32_t>& count) {
    if (!count) {
        throw EInOutError(kInvalidNumericInput);
    }
    return *count;
}

[[noreturn]] void ThrowTooMany(const char* what, long long limit) {
    throw EInOutError(kInvalidNumericInput,
                      std::string("Слишком много ") + what + " в файле (не более " + std::to_string(limit) + ")");
}

// ---------------------------------------------------------------- writing

void AppendCount(std::string& out, int value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// A text's bytes and its line end. A CR or LF inside the text is written as a
// blank, so that one value always stays one line of the file.
void AppendTextLine(std::string& out, std::u16string_view text) {
    const std::size_t start = out.size();
    AppendEncodedCp1251(text, out);
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] == '\r' || out[i] == '\n') {
            out[i] = ' ';
        }
    }
    out.append(kLineEnd);
}

// Writes the lines in blocks of about this size.
constexpr std::size_t kBlockSize = 256 * 1024;

}  // namespace

void SavePropertyFile(const std::string& path, const PropertyFileTarget& source) {
    OutputFile file(path);

    std::string block;
    block.reserve(kBlockSize + 4096);
    const auto flushIfFull = [&] {
        if (block.size() >= kBlockSize) {
            file.Write(block);
            block.clear();
        }
    };

    AppendTextLine(block, kFormatVersion);
    for (const Control control : kControlsInFileOrder) {
        AppendTextLine(block, source.Text(control));
    }
    const int colCount = source.ColCount();
    const int rowCount = source.RowCount();
    AppendCount(block, colCount);
    block.append(kLineEnd);
    AppendCount(block, rowCount);
    block.append(kLineEnd);
    for (int c = 0; c < colCount; ++c) {
        for (int r = 1; r < rowCount; ++r) {
            AppendTextLine(block, source.Cell(c, r));
            flushIfFull();
        }
    }
    WriteTemperatureBlock(source.Temperatures(), [&](std::u16string_view text) { AppendTextLine(block, text); });
    WriteDataSourceBlock(source.Source(), [&](std::u16string_view text) { AppendTextLine(block, text); });
    WriteSignatureBlock(source.Signature(), [&](std::u16string_view text) { AppendTextLine(block, text); });
    WriteDesignCodeBlock(core::DesignCodeToKeep(source.DesignCode(), source.Text(Control::YieldFactor),
                                                source.Text(Control::TensileFactor)),
                         [&](std::u16string_view text) { AppendTextLine(block, text); });
    file.Write(block);
    file.Commit();
}

namespace {

void ReadBody(LineReader& reader, PropertyFileTarget& target, LoadResult& result);

// A failure after the version line: the file is refused whole, and its
// message says so.
std::string NothingLoaded(const std::string& message) {
    const bool ended = !message.empty() && message.back() == '.';
    return message + (ended ? " " : ". ") + "Файл не загружен";
}

}  // namespace

LoadResult LoadPropertyFile(const std::string& path, PropertyFileTarget& target) {
    InputFile file(path);
    LineReader reader(file);

    LoadResult result;
    result.firstLine = reader.ReadTextLine();
    if (!SameVersion(result.firstLine)) {
        file.Close();
        return result;
    }

    try {
        ReadBody(reader, target, result);
        file.Close();
    } catch (const EInOutError& e) {
        throw EInOutError(e.Code(), NothingLoaded(e.what()));
    }
    result.loaded = true;
    return result;
}

namespace {

void ReadBody(LineReader& reader, PropertyFileTarget& target, LoadResult& result) {
    // The texts are set once both counts are known to be taken: a file
    // refused for a count changes nothing.
    std::u16string texts[std::size(kControlsInFileOrder)];
    for (std::u16string& text : texts) text = reader.ReadTextLine();

    const std::int32_t colCount = CheckedCount(reader.ReadCountLine());
    if (colCount > kMaxColCount) {
        ThrowTooMany("столбцов", kMaxColCount);
    }
    // The table keeps the columns that came after the file was written (none
    // is lost until "Новый", and a save keeps them), beside the file's own.
    const int tableCols = core::property_table::ColumnsAfterLoad(colCount);
    const std::int32_t rowCount = CheckedCount(reader.ReadCountLine());
    if (rowCount > kMaxRowCount) {
        ThrowTooMany("строк", kMaxRowCount);
    }
    // The column count as the table will take it (a count below 1 is 1).
    if (std::max(tableCols, 1) * (rowCount - 1LL) > kMaxCellCount) {
        ThrowTooMany("ячеек", kMaxCellCount);
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) target.SetText(kControlsInFileOrder[i], texts[i]);
    target.SetColCount(tableCols);
    target.SetRowCount(rowCount);

    // The counts as the table took them, and the columns the file holds.
    const int cols = target.ColCount();
    const int rows = target.RowCount();
    const int fileCols = tableCols > colCount ? std::min(cols, static_cast<int>(colCount)) : cols;
    int lastCol = -1;  // the cell read last
    int lastRow = 0;
    for (int c = 0; c < fileCols; ++c) {
        for (int r = 1; r < rows; ++r) {
            if (reader.ValueMissing()) {
                // Every further text reads as empty: clear the rest at once.
                target.ClearColumn(c, r, rows);
                break;
            }
            target.SetCell(c, r, reader.ReadTextLine());
            lastCol = c;
            lastRow = r;
        }
    }
    // The table's columns that came after the file was written stand empty
    // beside the file's.
    for (int c = fileCols; c < cols; ++c) target.ClearColumn(c, 1, rows);
    // Where the cells ended is known before the optional block is read.
    result.endedAtLine = reader.EndedAtLine();
    // Every line the writer writes ends in CR LF: a last line without its end
    // was most likely cut inside. A missing value says more and is said instead.
    if (result.endedAtLine == 0 && reader.LastLineUnended() && lastCol >= 0) {
        result.cutLine = {CutLine::Part::Cell,          reader.LastLineNumber(), lastCol, lastRow, 0,
                          target.Cell(lastCol, lastRow)};
    }
    // The blocks after the cells, each reader leaving the next block's marker.
    // The lines read (and the last of them) tell where a cut file ended.
    std::optional<std::u16string> last;
    int given = 0;
    TrailingLines trailing([&reader, &last, &given] {
        std::optional<TrailingLine> line = reader.ReadTrailingLine();
        if (line) {
            last = line->text;
            ++given;
        }
        return line;
    });
    TemperatureBlock temperatures = ReadTemperatureBlock(trailing);
    // The file ended inside the list's marker or its last text.
    if (result.endedAtLine == 0 && last && reader.AtEnd() && reader.LastLineUnended() && temperatures.problem.empty()) {
        const std::u16string_view marker = kTemperatureMarker;
        const auto count = static_cast<int>(temperatures.texts.size());
        if (given == 1 && count == 0 && !last->empty() && last->size() < marker.size() && marker.starts_with(*last)) {
            result.cutLine = {CutLine::Part::TemperatureMarker, reader.LastLineNumber(), 0, 0, 0, *last};
        } else if (count > 0 && given == count + 2) {
            result.cutLine = {CutLine::Part::Temperature, reader.LastLineNumber(), 0, 0, count, *last};
        }
    }
    const auto nextLine = [&trailing]() -> std::optional<std::u16string> {
        std::optional<TrailingLine> line = trailing.Next();
        if (!line) return std::nullopt;
        return std::move(line->text);
    };
    // The blocks after the temperatures come in a fixed order, each optional:
    // a block is read when the next line is its marker, which is then taken;
    // any other line is left for the blocks after it.
    const auto takeMarker = [&trailing](std::u16string_view marker) -> std::optional<std::u16string> {
        const TrailingLine* line = trailing.Peek();
        if (line == nullptr || line->text != marker) return std::nullopt;
        return std::move(trailing.Next()->text);
    };
    // The data source's block peeks at its own optional part (the marks'
    // sources), so it reads from the lines themselves.
    DataSourceBlock dataSource = ReadDataSourceBlock(trailing);
    SignatureBlock signature;
    if (takeMarker(kSignatureMarker)) signature = ReadSignatureBlock(nextLine);
    const DesignCodeBlock designCode = ReadDesignCodeBlock(takeMarker(kDesignCodeMarker), nextLine);
    target.SetTemperatures(std::move(temperatures.texts));
    target.SetSource(std::move(dataSource.source));
    target.SetSignature(std::move(signature.signature));
    target.SetDesignCode(designCode.code);
    result.temperatureProblem = std::move(temperatures.problem);
    result.sourceProblem = std::move(dataSource.problem);
    result.signatureProblem = std::move(signature.problem);
    result.designCodeProblem = designCode.problem;
}

}  // namespace

}  // namespace files
