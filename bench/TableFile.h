#pragma once
// The property file the window benchmarks load: five columns of typical texts
// (row number, steel grade, temperature, yield and tensile strength with two
// decimals) in Windows-1251, written without the program's own writer. Every
// cell is a function of its column and row, so a check can name any cell.
// Also the glibc iconv conversions that serve as baselines and as the
// independent decoder for those checks, and the temporary folder.

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bench/Harness.h"

namespace bench {

// One conversion of glibc iconv, opened for the whole run.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        Require(cd_ != Invalid(), "iconv knows CP1251 and UTF-16LE");
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts all of in; returns the bytes written to out, or -1 on any failure.
    long long Convert(const void* in, std::size_t inBytes, void* out, std::size_t outBytes) {
        char* from = const_cast<char*>(static_cast<const char*>(in));
        char* to = static_cast<char*>(out);
        std::size_t outLeft = outBytes;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &from, &inBytes, &to, &outLeft) == static_cast<std::size_t>(-1) || inBytes != 0) return -1;
        return static_cast<long long>(outBytes - outLeft);
    }

private:
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }
    iconv_t cd_;
};

// Windows-1251 bytes as UTF-16, by iconv (not by the program's code page table).
inline std::u16string DecodeWithIconv(std::string_view bytes) {
    static Iconv decoder("UTF-16LE", "CP1251");
    std::u16string text(bytes.size(), u'\0');
    const long long written = decoder.Convert(bytes.data(), bytes.size(), text.data(), 2 * text.size());
    Require(written == static_cast<long long>(2 * bytes.size()), "iconv decodes one character per byte");
    return text;
}

inline constexpr int kColumns = 5;

// Typical grades; two of the six are longer than seven characters.
inline constexpr const char* kGradeBytes[] = {
    "12"
    "\xD5"
    "18"
    "\xCD"
    "10"
    "\xD2",  // 12Х18Н10Т
    "09"
    "\xC3"
    "2"
    "\xD1",  // 09Г2С
    "15"
    "\xD5"
    "5"
    "\xCC",  // 15Х5М
    "08"
    "\xD5"
    "18"
    "\xCD"
    "10"
    "\xD2",  // 08Х18Н10Т
    "16"
    "\xC3\xD1",  // 16ГС
    "\xD1\xF2"
    "3"
    "\xF1\xEF",  // Ст3сп
};
inline constexpr const char16_t* kGrades[] = {u"12Х18Н10Т", u"09Г2С", u"15Х5М", u"08Х18Н10Т", u"16ГС", u"Ст3сп"};
inline constexpr int kGradeCount = 6;

// The line values before the cells: version, factors, selectors.
inline constexpr const char* kHeadLines[] = {"1.0", "1.5", "2.6", "1", "3", "2"};

inline std::uint32_t Mix(int col, int row) {
    std::uint32_t h = static_cast<std::uint32_t>(row) * 2654435761u ^ static_cast<std::uint32_t>(col) * 2246822519u;
    h ^= h >> 15;
    h *= 2654435761u;
    h ^= h >> 13;
    return h;
}

// The bytes of cell (col, row), row >= 1. Columns past the fifth (for tables
// that are wider on purpose) hold short numbers too.
inline void AppendCellBytes(std::string& out, int col, int row) {
    const std::uint32_t h = Mix(col, row);
    char buffer[32];
    int length = 0;
    switch (col) {
        case 0: length = static_cast<int>(std::to_chars(buffer, buffer + sizeof buffer, row).ptr - buffer); break;
        case 1: out.append(kGradeBytes[row % kGradeCount]); return;
        case 2: length = std::snprintf(buffer, sizeof buffer, "%u", 20 + (h % 60) * 10); break;
        case 3: length = std::snprintf(buffer, sizeof buffer, "%u.%02u", 150 + h % 400, (h >> 9) % 100); break;
        case 4: length = std::snprintf(buffer, sizeof buffer, "%u.%02u", 300 + h % 600, (h >> 11) % 100); break;
        default: length = std::snprintf(buffer, sizeof buffer, "%u.%u", 10 + h % 40, (h >> 7) % 10); break;
    }
    out.append(buffer, static_cast<std::size_t>(length));
}

inline std::string CellBytes(int col, int row) {
    std::string bytes;
    AppendCellBytes(bytes, col, row);
    return bytes;
}

// Cells longer than the seven characters a short text holds (all of them grades).
inline long long LongCellCount(int dataRows) {
    long long count = 0;
    for (int r = 1; r <= dataRows; ++r)
        if (std::char_traits<char16_t>::length(kGrades[r % kGradeCount]) > 7) ++count;
    return count;
}

// Writes the property file of a table with dataRows data rows, in blocks.
inline void WriteTableFile(const std::string& path, int dataRows, int columns = kColumns) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Require(file != nullptr, "the benchmark file can be created");
    std::string block;
    block.reserve(1 << 20);
    const auto line = [&](std::string_view value) {
        block.append(value);
        block.append("\r\n");
    };
    const auto flush = [&] {
        Require(std::fwrite(block.data(), 1, block.size(), file) == block.size(), "the benchmark file is written");
        block.clear();
    };
    for (const char* head : kHeadLines) line(head);
    line(std::to_string(columns));
    line(std::to_string(dataRows + 1));
    for (int c = 0; c < columns; ++c) {
        for (int r = 1; r <= dataRows; ++r) {
            AppendCellBytes(block, c, r);
            block.append("\r\n");
            if (block.size() >= (1 << 20) - 64) flush();
        }
    }
    flush();
    Require(std::fclose(file) == 0, "the benchmark file is closed");
}

// A file's bytes, read whole with read(2) into a buffer that is not zeroed first.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::string_view View() const { return {data.get(), size}; }
};

inline FileBytes ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Require(fd >= 0, "a benchmark file can be opened");
    struct stat st {};
    Require(::fstat(fd, &st) == 0, "a benchmark file has a size");
    FileBytes bytes{std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(st.st_size)),
                    static_cast<std::size_t>(st.st_size)};
    std::size_t done = 0;
    while (done < bytes.size) {
        const ssize_t got = ::read(fd, bytes.data.get() + done, bytes.size - done);
        Require(got > 0, "a benchmark file can be read");
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return bytes;
}

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/interp-bench-XXXXXX";
        Require(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace bench
