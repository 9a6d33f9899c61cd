#include "files/CodePage.h"

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace files {

namespace {

// Bytes 0x80-0xFF of Windows-1251. 0x98 is undefined there and kept as U+0098.
constexpr char16_t kUpperHalf[128] = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',  // 80
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',  // 88
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',  // 90
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',  // 98
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',  // A0
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',  // A8
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',  // B0
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',  // B8
    u'\u0410', u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417',  // C0
    u'\u0418', u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F',  // C8
    u'\u0420', u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427',  // D0
    u'\u0428', u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F',  // D8
    u'\u0430', u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437',  // E0
    u'\u0438', u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F',  // E8
    u'\u0440', u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447',  // F0
    u'\u0448', u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F',  // F8
};

constexpr std::array<char16_t, 256> MakeDecodeTable() {
    std::array<char16_t, 256> table{};
    for (std::size_t b = 0; b < 128; ++b) {
        table[b] = static_cast<char16_t>(b);
        table[b + 128] = kUpperHalf[b];
    }
    return table;
}

constexpr std::array<char16_t, 256> kDecode = MakeDecodeTable();

// The byte of every UTF-16 unit that the code page holds; 0 for the others
// (U+0000 itself is told apart by the caller).
constexpr std::array<unsigned char, 65536> MakeEncodeTable() {
    std::array<unsigned char, 65536> table{};
    for (std::size_t b = 1; b < 256; ++b) {
        table[kDecode[b]] = static_cast<unsigned char>(b);
    }
    return table;
}

constexpr std::array<unsigned char, 65536> kEncode = MakeEncodeTable();

// The base letter of the accented Latin letters U+00C0-U+017F; '?' where
// there is no single similar letter (ligatures, signs).
constexpr char kLatinBase[] =
    "AAAAAA?CEEEEIIII"
    "DNOOOOO?OUUUUY??"
    "aaaaaa?ceeeeiiii"
    "dnooooo?ouuuuy?y"
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii??JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "Oo??RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";
static_assert(sizeof(kLatinBase) == 0x180 - 0xC0 + 1);

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The similar letter for a character outside the code page. Besides the
// Latin table above, glibc's transliteration is asked; its answer is taken
// only when it is one printable byte, so a substitute is never a control byte
// (in particular never 26, which old readers take as the end of the data).
class Substitutes {
public:
    Substitutes() = default;
    Substitutes(const Substitutes&) = delete;
    Substitutes& operator=(const Substitutes&) = delete;
    ~Substitutes() {
        if (opened_ && cd_ != invalid()) {
            iconv_close(cd_);
        }
    }

    char For(char16_t ch) {
        if (ch >= 0xC0 && ch < 0x180 && kLatinBase[ch - 0xC0] != '?') {
            return kLatinBase[ch - 0xC0];
        }
        if (!opened_) {
            cd_ = iconv_open("CP1251//TRANSLIT", "WCHAR_T");
            opened_ = true;
        }
        if (cd_ == invalid()) {
            return '?';
        }
        wchar_t in = static_cast<wchar_t>(ch);
        char* inPtr = reinterpret_cast<char*>(&in);
        std::size_t inLeft = sizeof in;
        char outBuf[8];
        char* outPtr = outBuf;
        std::size_t outLeft = sizeof outBuf;
        const std::size_t done = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const auto written = outPtr - outBuf;
        if (done == static_cast<std::size_t>(-1) || inLeft != 0 || written != 1) {
            return '?';
        }
        const auto byte = static_cast<unsigned char>(outBuf[0]);
        return byte >= 0x20 && byte != 0x7F ? outBuf[0] : '?';
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(std::intptr_t{-1}); }

    bool opened_ = false;
    iconv_t cd_ = invalid();
};

}  // namespace

char16_t Cp1251Char(unsigned char byte) { return kDecode[byte]; }

void AppendDecodedCp1251(std::string_view bytes, std::u16string& out) {
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char16_t* dst = out.data() + start;
    for (const char c : bytes) {
        *dst++ = kDecode[static_cast<unsigned char>(c)];
    }
}

namespace {

// Decodes while it is read, so that a string is built from the bytes in one
// pass, without filling it first.
class DecodingIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = char16_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const char16_t*;
    using reference = char16_t;

    explicit DecodingIterator(const char* at) : at_(at) {}
    char16_t operator*() const { return kDecode[static_cast<unsigned char>(*at_)]; }
    DecodingIterator& operator++() {
        ++at_;
        return *this;
    }
    DecodingIterator operator++(int) {
        DecodingIterator before = *this;
        ++at_;
        return before;
    }
    difference_type operator-(const DecodingIterator& other) const { return at_ - other.at_; }
    bool operator==(const DecodingIterator& other) const { return at_ == other.at_; }

private:
    const char* at_;
};

}  // namespace

std::u16string DecodeCp1251(std::string_view bytes) {
    return std::u16string(DecodingIterator(bytes.data()), DecodingIterator(bytes.data() + bytes.size()));
}

void AppendEncodedCp1251(std::u16string_view text, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char* const first = out.data() + start;
    char* dst = first;
    Substitutes substitutes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        const unsigned char byte = kEncode[ch];
        if (byte != 0 || ch == 0) {
            *dst++ = static_cast<char>(byte);
        } else if (IsHighSurrogate(ch) || IsLowSurrogate(ch)) {
            // A pair is one character beyond the code page; a lone half is junk.
            if (IsHighSurrogate(ch) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
                ++i;
            }
            *dst++ = '?';
        } else {
            *dst++ = substitutes.For(ch);
        }
    }
    out.resize(start + static_cast<std::size_t>(dst - first));
}

std::string EncodeCp1251(std::u16string_view text) {
    std::string out;
    AppendEncodedCp1251(text, out);
    return out;
}

}  // namespace files
