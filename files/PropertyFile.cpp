#include "files/PropertyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "core/Errors.h"
#include "core/NumberText.h"
#include "files/CodePage.h"
#include "files/InOutError.h"
#include "files/TemperatureBlock.h"

namespace files {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// ---------------------------------------------------------------- reading

[[noreturn]] void ThrowErrno(int err) { throw EInOutError(CodeFromErrno(err)); }

std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    // Closes now and reports the failure of close itself.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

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

// Opens the file for reading; a missing folder of the path is told apart
// from a missing file.
int OpenForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT && !IsFolder(ParentFolder(path))) {
            throw EInOutError(kPathNotFound);
        }
        ThrowErrno(err);
    }
    return fd;
}

// The reader's view of the file: texts, counts and line ends, read with
// read(2) into one reused buffer. A line stays whole in the buffer, which
// grows only for a line longer than itself; what follows the last value read
// is never read. Past the end a text reads as empty and a count as 0.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {
        struct stat st {};
        std::size_t capacity = kMaxBlock;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
            static_cast<unsigned long long>(st.st_size) < kMaxBlock) {
            capacity = static_cast<std::size_t>(st.st_size) + 1;  // + 1 sees the end at once
        }
        capacity_ = capacity;
        buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    }

    // True when no byte is left (reads on to find out).
    bool AtEnd() { return pos_ == end_ && !Fill(); }

    // Reads a text and goes past its line end. The text ends before an LF or
    // before a CR directly followed by an LF; any other CR is dropped from it.
    std::u16string ReadTextLine() {
        const std::size_t lf = FindLineEnd();
        std::size_t last = lf;
        if (last > pos_ && buffer_[last - 1] == '\r') {
            --last;
        }
        std::string_view bytes(buffer_.get() + pos_, last - pos_);
        pos_ = lf < end_ ? lf + 1 : end_;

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
                ++pos_;
            }
            if (pos_ < end_) {
                break;
            }
            if (!Fill()) {
                return 0;
            }
        }
        while (end_ - pos_ < kMaxCountBytes && Fill()) {
        }
        const std::size_t start = pos_;
        while (pos_ < end_ && pos_ - start < kMaxCountBytes && static_cast<unsigned char>(buffer_[pos_]) > 32) {
            ++pos_;
        }
        const auto count = ParseCount(std::string_view(buffer_.get() + start, pos_ - start));
        SkipLineEnd();
        return count;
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
        for (;;) {
            const ssize_t got = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
            if (got > 0) {
                end_ += static_cast<std::size_t>(got);
                return true;
            }
            if (got == 0) {
                eof_ = true;
                return false;
            }
            if (errno != EINTR) {
                ThrowErrno(errno);
            }
        }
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

    // Skips every byte up to and including the next LF, keeping nothing of them.
    void SkipLineEnd() {
        for (;;) {
            const void* lf = std::memchr(buffer_.get() + pos_, '\n', end_ - pos_);
            if (lf != nullptr) {
                pos_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.get()) + 1;
                return;
            }
            pos_ = end_;
            if (!Fill()) {
                return;
            }
        }
    }

    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
};

// CompareStringW with NORM_IGNORECASE on texts of equal length: with a
// version made of digits and a dot this is an exact comparison.
bool SameVersion(const std::u16string& line) {
    const std::u16string_view version = kProgramVersion;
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

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno);
        }
        if (put == 0) {
            ThrowErrno(ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

// The file the save replaces: a symbolic link is followed to the file it
// names, so that the link stays a link.
std::string ResolveTarget(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;  // not there yet (or unreachable: the steps below report why)
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A temporary file next to the target that is removed unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        const std::string folder = ParentFolder(target);
        const auto slash = target.find_last_of('/');
        std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        if (base.size() > 200) {
            base.resize(200);  // leave room for the suffix within a file name's limit
        }
        name_ = (slash == std::string::npos ? std::string() : folder + "/") + "." + base + ".XXXXXX";
        const int fd = mkostemp(name_.data(), O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            throw EInOutError(err == ENOENT ? kPathNotFound : CodeFromErrno(err));
        }
        fd_ = fd;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!renamed_) {
            ::unlink(name_.c_str());
        }
    }

    int Fd() const { return fd_; }

    void FlushAndClose() {
        if (::fsync(fd_) != 0) {
            ThrowErrno(errno);
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            ThrowErrno(errno);
        }
    }

    void RenameTo(const std::string& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0) {
            ThrowErrno(errno);
        }
        renamed_ = true;
    }

private:
    std::string name_;
    int fd_ = -1;
    bool renamed_ = false;
};

// Writes the lines in blocks of about this size.
constexpr std::size_t kBlockSize = 256 * 1024;

}  // namespace

void SavePropertyFile(const std::string& path, const PropertyFileTarget& source) {
    if (path.empty()) {
        throw EInOutError(kPathNotFound);
    }
    const std::string target = ResolveTarget(path);

    // An existing file must be writable: checked first, since the file itself
    // is never opened (it is replaced whole). A file without any write bit
    // counts as read-only also for a user who may write anyway (root).
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    mode_t mode = 0;
    if (exists) {
        if (S_ISDIR(old.st_mode) || (old.st_mode & 0222) == 0) {
            throw EInOutError(kAccessDenied);
        }
        if (access(target.c_str(), W_OK) != 0) {
            ThrowErrno(errno);
        }
        mode = old.st_mode & 07777;
    } else {
        const int err = errno;
        if (err != ENOENT) {
            ThrowErrno(err);
        }
        mode = 0666 & ~CurrentUmask();
    }

    TemporaryFile temp(target);
    if (::fchmod(temp.Fd(), mode) != 0) {
        ThrowErrno(errno);
    }
    if (exists && ::fchown(temp.Fd(), old.st_uid, old.st_gid) != 0) {
        // Only a privileged user may give the file to its old owner; otherwise
        // the replaced file belongs to the one who saved it.
    }

    std::string block;
    block.reserve(kBlockSize + 4096);
    const auto flushIfFull = [&] {
        if (block.size() >= kBlockSize) {
            WriteAll(temp.Fd(), block);
            block.clear();
        }
    };

    AppendTextLine(block, kProgramVersion);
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
    WriteAll(temp.Fd(), block);
    temp.FlushAndClose();
    temp.RenameTo(target);

    // Make the new name durable too; a failure here leaves the file complete.
    const int folder = ::open(ParentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

LoadResult LoadPropertyFile(const std::string& path, PropertyFileTarget& target) {
    Descriptor file(OpenForReading(path));
    LineReader reader(file.Get());

    const auto closeAndCheck = [&file] {
        if (const int err = file.Close(); err != 0) {
            ThrowErrno(err);
        }
    };

    LoadResult result;
    result.firstLine = reader.ReadTextLine();
    if (!SameVersion(result.firstLine)) {
        closeAndCheck();
        return result;
    }

    for (const Control control : kControlsInFileOrder) {
        target.SetText(control, reader.ReadTextLine());
    }

    const std::int32_t colCount = CheckedCount(reader.ReadCountLine());
    if (colCount > kMaxColCount) {
        ThrowTooMany("столбцов", kMaxColCount);
    }
    target.SetColCount(colCount);

    const std::int32_t rowCount = CheckedCount(reader.ReadCountLine());
    if (rowCount > kMaxRowCount) {
        ThrowTooMany("строк", kMaxRowCount);
    }
    if (static_cast<long long>(target.ColCount()) * (rowCount - 1LL) > kMaxCellCount) {
        ThrowTooMany("ячеек", kMaxCellCount);
    }
    target.SetRowCount(rowCount);

    // The counts as the table took them.
    const int cols = target.ColCount();
    const int rows = target.RowCount();
    for (int c = 0; c < cols; ++c) {
        for (int r = 1; r < rows; ++r) {
            if (reader.AtEnd()) {
                // Every further text reads as empty: clear the rest at once.
                target.ClearColumn(c, r, rows);
                break;
            }
            target.SetCell(c, r, reader.ReadTextLine());
        }
    }
    TemperatureBlock temperatures = ReadTemperatureBlock([&reader]() -> std::optional<std::u16string> {
        if (reader.AtEnd()) return std::nullopt;
        return reader.ReadTextLine();
    });
    target.SetTemperatures(std::move(temperatures.texts));
    result.temperatureProblem = std::move(temperatures.problem);
    closeAndCheck();
    result.loaded = true;
    return result;
}

}  // namespace files
