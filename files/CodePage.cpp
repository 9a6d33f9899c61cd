/*
 * Converts between Windows-1251 bytes and UTF-16 text through two tables built at compile time:
 * kDecode gives the character of each byte, and kEncode gives a byte for each of the 65536 UTF-16
 * units. kEncode is built from kDecode, so the two agree on the code page's own characters. Other
 * characters fall back to an unaccented Latin letter, a listed look-alike or '?'. Decoding writes
 * one unit per byte, encoding writes one byte per character and folds a valid surrogate pair into
 * one byte, and IsCp1251Char asks whether a unit survives the trip through both tables.
 */
#include "files/CodePage.h"

#include <array>
#include <cstddef>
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

// The lower half is the identity, so bytes 0x00-0x7F decode to the same ASCII values; the upper
// half is kUpperHalf in byte order, with b + 128 reaching each of 0x80-0xFF once.
constexpr std::array<char16_t, 256> MakeDecodeTable() {
    std::array<char16_t, 256> table{};
    for (std::size_t b = 0; b < 128; ++b) {
        table[b] = static_cast<char16_t>(b);
        table[b + 128] = kUpperHalf[b];
    }
    return table;
}

// A constexpr variable, so it is built during compilation and can feed MakeEncodeTable in a
// constant expression.
constexpr std::array<char16_t, 256> kDecode = MakeDecodeTable();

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
// Holds the row layout fixed: 192 letters for U+00C0-U+017F plus the terminating null, so a
// missing or extra letter in any row stops the build instead of shifting every later mapping.
static_assert(sizeof(kLatinBase) == 0x180 - 0xC0 + 1);

// One look-alike: the UTF-16 unit ch and the printable ASCII byte written in its place.
struct Substitute {
    char16_t ch;
    char byte;
};

// Other characters outside the code page with one similar printable ASCII
// character: spaces, dashes, quotes, modifier letters, Greek, letterlike and
// Roman-numeral signs, box corners, small forms. The fullwidth forms
// U+FF01-U+FF5E are added by rule below.
constexpr Substitute kSubstitutes[] = {
    {u'\u00B8', ','},  {u'\u00D7', 'x'}, {u'\u017F', 's'}, {u'\u02BC', '\''}, {u'\u02C6', '^'}, {u'\u02C8', '\''},
    {u'\u02CB', '`'},  {u'\u02CD', '_'}, {u'\u02D0', ':'}, {u'\u02DC', '~'},  {u'\u0370', 'H'}, {u'\u0371', 'h'},
    {u'\u0374', '#'},  {u'\u0376', 'W'}, {u'\u0377', 'w'}, {u'\u037A', 'i'},  {u'\u037B', 's'}, {u'\u037C', 's'},
    {u'\u037D', 's'},  {u'\u037F', 'J'}, {u'\u0384', '`'}, {u'\u0385', '`'},  {u'\u0386', 'A'}, {u'\u0387', ';'},
    {u'\u0388', 'E'},  {u'\u0389', 'I'}, {u'\u038A', 'I'}, {u'\u038C', 'O'},  {u'\u038E', 'Y'}, {u'\u038F', 'O'},
    {u'\u0390', 'I'},  {u'\u0391', 'A'}, {u'\u0392', 'V'}, {u'\u0393', 'G'},  {u'\u0394', 'D'}, {u'\u0395', 'E'},
    {u'\u0396', 'Z'},  {u'\u0397', 'I'}, {u'\u0399', 'I'}, {u'\u039A', 'K'},  {u'\u039B', 'L'}, {u'\u039C', 'M'},
    {u'\u039D', 'N'},  {u'\u039E', 'X'}, {u'\u039F', 'O'}, {u'\u03A0', 'P'},  {u'\u03A1', 'R'}, {u'\u03A3', 'S'},
    {u'\u03A4', 'T'},  {u'\u03A5', 'Y'}, {u'\u03A6', 'F'}, {u'\u03A9', 'O'},  {u'\u03AA', 'I'}, {u'\u03AB', 'Y'},
    {u'\u03AC', 'a'},  {u'\u03AD', 'e'}, {u'\u03AE', 'i'}, {u'\u03AF', 'i'},  {u'\u03B0', 'y'}, {u'\u03B1', 'a'},
    {u'\u03B2', 'v'},  {u'\u03B3', 'g'}, {u'\u03B4', 'd'}, {u'\u03B5', 'e'},  {u'\u03B6', 'z'}, {u'\u03B7', 'i'},
    {u'\u03B9', 'i'},  {u'\u03BA', 'k'}, {u'\u03BB', 'l'}, {u'\u03BC', 'm'},  {u'\u03BD', 'n'}, {u'\u03BE', 'x'},
    {u'\u03BF', 'o'},  {u'\u03C0', 'p'}, {u'\u03C1', 'r'}, {u'\u03C2', 's'},  {u'\u03C3', 's'}, {u'\u03C4', 't'},
    {u'\u03C5', 'y'},  {u'\u03C6', 'f'}, {u'\u03C9', 'o'}, {u'\u03CA', 'i'},  {u'\u03CB', 'y'}, {u'\u03CC', 'o'},
    {u'\u03CD', 'y'},  {u'\u03CE', 'o'}, {u'\u03CF', '&'}, {u'\u03D0', 'b'},  {u'\u03D5', 'f'}, {u'\u03D6', 'p'},
    {u'\u03D7', '&'},  {u'\u03D8', 'Q'}, {u'\u03D9', 'q'}, {u'\u03DA', '6'},  {u'\u03DB', '6'}, {u'\u03DC', 'W'},
    {u'\u03DD', 'w'},  {u'\u03E4', 'F'}, {u'\u03E5', 'f'}, {u'\u03E8', 'H'},  {u'\u03E9', 'h'}, {u'\u03F0', 'k'},
    {u'\u03F1', 'r'},  {u'\u03F2', 's'}, {u'\u03F3', 'j'}, {u'\u03F5', 'e'},  {u'\u03F6', 'e'}, {u'\u03F9', 'S'},
    {u'\u03FA', 'S'},  {u'\u03FB', 's'}, {u'\u03FC', 'r'}, {u'\u03FD', 'S'},  {u'\u03FE', 'S'}, {u'\u03FF', 'S'},
    {u'\u04AE', 'U'},  {u'\u04AF', 'u'}, {u'\u04C0', 'i'}, {u'\u05F3', '\''}, {u'\u05F4', '"'}, {u'\u2002', ' '},
    {u'\u2003', ' '},  {u'\u2004', ' '}, {u'\u2005', ' '}, {u'\u2006', ' '},  {u'\u2008', ' '}, {u'\u2009', ' '},
    {u'\u200A', ' '},  {u'\u2010', '-'}, {u'\u2011', '-'}, {u'\u2012', '-'},  {u'\u2015', '-'}, {u'\u201B', '\''},
    {u'\u201F', '"'},  {u'\u2024', '.'}, {u'\u202F', ' '}, {u'\u2035', '`'},  {u'\u2044', '/'}, {u'\u205F', ' '},
    {u'\u2102', 'C'},  {u'\u210A', 'g'}, {u'\u210B', 'H'}, {u'\u210C', 'H'},  {u'\u210D', 'H'}, {u'\u210E', 'h'},
    {u'\u2110', 'I'},  {u'\u2111', 'I'}, {u'\u2112', 'L'}, {u'\u2113', 'l'},  {u'\u2115', 'N'}, {u'\u2119', 'P'},
    {u'\u211A', 'Q'},  {u'\u211B', 'R'}, {u'\u211C', 'R'}, {u'\u211D', 'R'},  {u'\u2124', 'Z'}, {u'\u2128', 'Z'},
    {u'\u212C', 'B'},  {u'\u212D', 'C'}, {u'\u212E', 'e'}, {u'\u212F', 'e'},  {u'\u2130', 'E'}, {u'\u2131', 'F'},
    {u'\u2133', 'M'},  {u'\u2134', 'o'}, {u'\u2139', 'i'}, {u'\u2145', 'D'},  {u'\u2146', 'd'}, {u'\u2147', 'e'},
    {u'\u2148', 'i'},  {u'\u2149', 'j'}, {u'\u2160', 'I'}, {u'\u2164', 'V'},  {u'\u2169', 'X'}, {u'\u216C', 'L'},
    {u'\u216D', 'C'},  {u'\u216E', 'D'}, {u'\u216F', 'M'}, {u'\u2170', 'i'},  {u'\u2174', 'v'}, {u'\u2179', 'x'},
    {u'\u217C', 'l'},  {u'\u217D', 'c'}, {u'\u217E', 'd'}, {u'\u217F', 'm'},  {u'\u2212', '-'}, {u'\u2215', '/'},
    {u'\u2216', '\\'}, {u'\u2217', '*'}, {u'\u2223', '|'}, {u'\u2236', ':'},  {u'\u223C', '~'}, {u'\u2423', '_'},
    {u'\u2500', '-'},  {u'\u2502', '|'}, {u'\u250C', '+'}, {u'\u2510', '+'},  {u'\u2514', '+'}, {u'\u2518', '+'},
    {u'\u251C', '+'},  {u'\u2524', '+'}, {u'\u252C', '+'}, {u'\u2534', '+'},  {u'\u253C', '+'}, {u'\u25E6', 'o'},
    {u'\u3000', ' '},  {u'\u30A0', '='}, {u'\uFB29', '+'}, {u'\uFE4D', '_'},  {u'\uFE4E', '_'}, {u'\uFE4F', '_'},
    {u'\uFE50', ','},  {u'\uFE52', '.'}, {u'\uFE54', ';'}, {u'\uFE55', ':'},  {u'\uFE57', '!'}, {u'\uFE59', '('},
    {u'\uFE5A', ')'},  {u'\uFE5B', '{'}, {u'\uFE5C', '}'}, {u'\uFE5F', '#'},  {u'\uFE60', '&'}, {u'\uFE61', '*'},
    {u'\uFE62', '+'},  {u'\uFE63', '-'}, {u'\uFE64', '<'}, {u'\uFE65', '>'},  {u'\uFE66', '='}, {u'\uFE68', '\\'},
    {u'\uFE69', '$'},  {u'\uFE6A', '%'}, {u'\uFE6B', '@'},
};

// The byte of every UTF-16 unit: its own in the code page, a similar letter
// or "?" for any other. Never a control byte for a character outside the
// code page (26 in particular, which old readers take as the end of the data).
// A surrogate gets "?" here; a pair is told apart by the caller.
constexpr std::array<unsigned char, 65536> MakeEncodeTable() {
    // The steps run from the weakest mapping to the strongest, each overwriting the earlier ones:
    // '?' for all, then the Latin base letters, the listed look-alikes, the fullwidth forms and
    // last the code page itself. U+00D7, for example, first gets '?' from kLatinBase and then 'x'
    // from kSubstitutes.
    std::array<unsigned char, 65536> table{};
    for (auto& byte : table) {
        byte = '?';
    }
    for (std::size_t ch = 0xC0; ch < 0x180; ++ch) {
        table[ch] = static_cast<unsigned char>(kLatinBase[ch - 0xC0]);
    }
    for (const Substitute s : kSubstitutes) {
        table[s.ch] = static_cast<unsigned char>(s.byte);
    }
    // The fullwidth forms lie a fixed 0xFEE0 above ASCII: U+FF21 gives 0x41, 'A', and the range
    // stops at U+FF5E, giving '~' (0x7E), so no control byte comes out.
    for (std::size_t ch = 0xFF01; ch <= 0xFF5E; ++ch) {
        table[ch] = static_cast<unsigned char>(ch - 0xFEE0);
    }
    // Runs last so that a character of the code page gets its own byte over any look-alike set
    // above. For the ASCII half this writes b itself (table['A'] = 0x41), and U+0098 gets 0x98.
    for (std::size_t b = 0; b < 256; ++b) {
        table[kDecode[b]] = static_cast<unsigned char>(b);
    }
    return table;
}

// Each 16-bit unit indexes it directly, so encoding needs no range check.
constexpr std::array<unsigned char, 65536> kEncode = MakeEncodeTable();

// D800-DBFF is the leading half of a pair and DC00-DFFF the trailing half.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// Every value 0-255 is a valid index, so every byte decodes, 0x98 included.
char16_t Cp1251Char(unsigned char byte) { return kDecode[byte]; }

// True only when encoding and then decoding give back the same unit. U+00D7 fails because it
// encodes to 'x', which decodes to 'x'. '?' itself passes, while U+FFFD, which is sent to '?',
// does not.
bool IsCp1251Char(char16_t ch) { return kDecode[kEncode[ch]] == ch; }

void AppendDecodedCp1251(std::string_view bytes, std::u16string& out) {
    // Grows out by exactly one unit per byte and writes in place after whatever out already held.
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
    // The cast to unsigned char keeps a byte above 0x7F from becoming a negative index where char
    // is signed.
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
    // The distance in bytes equals the distance in decoded units, because each byte gives one
    // unit.
    difference_type operator-(const DecodingIterator& other) const { return at_ - other.at_; }
    bool operator==(const DecodingIterator& other) const { return at_ == other.at_; }

private:
    const char* at_;
};

}  // namespace

// The range constructor takes the bytes through DecodingIterator and decodes each one as it is
// read, so the result holds one unit per byte, in order.
std::u16string DecodeCp1251(std::string_view bytes) {
    return std::u16string(DecodingIterator(bytes.data()), DecodingIterator(bytes.data() + bytes.size()));
}

void AppendEncodedCp1251(std::u16string_view text, std::string& out) {
    const std::size_t start = out.size();
    // Sizes for one byte per unit, the most the loop can write. A surrogate pair uses two units
    // for one byte, so the string is shrunk afterwards.
    out.resize(start + text.size());
    char* const first = out.data() + start;
    char* dst = first;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        // A pair is one character beyond the code page, one "?"; a lone half is junk, "?" too.
        if (IsHighSurrogate(ch) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Skips the trailing half; the byte written below is the table entry of the leading
            // half.
            ++i;
        }
        *dst++ = static_cast<char>(kEncode[ch]);
    }
    // Drops the unused tail: for "a" followed by a pair (three units), dst moves two, so out ends
    // up start + 2 bytes long.
    out.resize(start + static_cast<std::size_t>(dst - first));
}

// Goes through the appending form, so both forms give the same bytes.
std::string EncodeCp1251(std::u16string_view text) {
    std::string out;
    AppendEncodedCp1251(text, out);
    return out;
}

}  // namespace files
