/*
 * Tests the Windows-1251 conversions. DecodeCp1251 and Cp1251Char are checked against the system
 * table: MultiByteToWideChar on Windows, iconv elsewhere. EncodeCp1251 is checked for round trips,
 * Cyrillic, control characters and the substitutes it writes for characters outside the code page.
 * Byte 0x98 and U+0098 map to each other, so every byte string survives decode and encode. Outside
 * characters must come out as one printable byte each, a similar letter or '?', with a surrogate
 * pair counting as one character. Off Windows, substitutes are compared with glibc's
 * transliteration across the Basic Multilingual Plane, and only the listed ranges may differ.
 */
#include "files/CodePage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

using files::DecodeCp1251;
using files::EncodeCp1251;

// Byte b sits at index b, so decoded text can be indexed by byte.
std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

#ifdef _WIN32
// The system's own table for one byte, or 0 where it has none.
char16_t SystemChar(unsigned char byte) {
    const char in = static_cast<char>(byte);
    wchar_t out[2] = {};
    // MB_ERR_INVALID_CHARS makes an unmapped byte fail rather than yield a default character. Any
    // result other than one wide character gives 0.
    if (MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &in, 1, out, 2) != 1) {
        return 0;
    }
    return static_cast<char16_t>(out[0]);
}
#else
// glibc's own table for one byte, or 0 where it has none (0x98).
char16_t SystemChar(unsigned char byte) {
    // A fresh converter per byte carries no state from one call to the next.
    iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(std::intptr_t{-1})) {
        ADD_FAILURE() << "no CP1251 in iconv";
        return 0;
    }
    char in = static_cast<char>(byte);
    char* inPtr = &in;
    std::size_t inLeft = 1;
    unsigned char out[4] = {};
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Four bytes of room with two left means exactly one UTF-16 unit came out.
    if (done == static_cast<std::size_t>(-1) || outLeft != 2) {
        return 0;
    }
    // UTF-16LE puts the low byte first.
    return static_cast<char16_t>(out[0] | (out[1] << 8));
}
#endif

TEST(CodePage, DecodeAgreesWithTheSystemAndKeepsTheUndefinedByte) {
    const std::u16string text = DecodeCp1251(AllBytes());
    ASSERT_EQ(text.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        // 0x98 is expected as U+0098 whatever the system says, since the system gives no character
        // for it.
        const char16_t expected = byte == 0x98 ? u'\u0098' : SystemChar(byte);
        EXPECT_EQ(static_cast<unsigned>(text[byte]), static_cast<unsigned>(expected)) << "byte " << b;
        // The single-byte lookup must agree with whole-string decoding.
        EXPECT_EQ(files::Cp1251Char(byte), text[byte]);
    }
}

TEST(CodePage, EveryByteRoundTrips) {
    const std::string bytes = AllBytes();
    // This holds because every byte, 0x98 included, decodes to a character that encodes back to
    // the same byte.
    EXPECT_EQ(EncodeCp1251(DecodeCp1251(bytes)), bytes);
}

TEST(CodePage, CyrillicTakesOneBytePerLetter) {
    EXPECT_EQ(EncodeCp1251(u"Марка стали"), "\xCC\xE0\xF0\xEA\xE0 \xF1\xF2\xE0\xEB\xE8");
    EXPECT_EQ(EncodeCp1251(u"12Х18Н10Т Ёё №"),
              "12\xD5"
              "18\xCD"
              "10\xD2 \xA8\xB8 \xB9");
    EXPECT_EQ(DecodeCp1251("\xCC\xE0\xF0\xEA\xE0 \xF1\xF2\xE0\xEB\xE8"), u"Марка стали");
}

TEST(CodePage, ControlCharactersOfTheTextAreWrittenAsThemselves) {
    // Lengths are given explicitly because the embedded zero would otherwise end both literals
    // early.
    EXPECT_EQ(EncodeCp1251(std::u16string(u"a\u001Ab\u0000c", 5)), std::string("a\x1A"
                                                                               "b\0c",
                                                                               5));
}

struct SubstituteCase {
    const char* name;
    std::u16string text;
    std::string bytes;
};

// Lets gtest print a failing parameter by its name rather than its contents.
void PrintTo(const SubstituteCase& c, std::ostream* os) { *os << c.name; }

class CodePageSubstitute : public testing::TestWithParam<SubstituteCase> {};

TEST_P(CodePageSubstitute, BecomesSimilarLetterOrQuestionMark) {
    EXPECT_EQ(EncodeCp1251(GetParam().text), GetParam().bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CodePage, CodePageSubstitute, testing::Values(
    SubstituteCase{"AccentedLatin",                  u"éÖőŁžñ",                         "eOoLzn"},
    SubstituteCase{"Ligature",                       u"ÆßŒﬁ",                           "????"},
    SubstituteCase{"Ideograph",                      u"中",                             "?"},
    SubstituteCase{"SurrogatePairIsOneCharacter",    u"a\U0001F600b",                   "a?b"},
    SubstituteCase{"LoneHighSurrogate",              std::u16string(u"a\xD83D" u"b"),   "a?b"},
    SubstituteCase{"LoneLowSurrogate",               std::u16string(u"a\xDE00" u"b"),   "a?b"},
    SubstituteCase{"HighSurrogateAtEnd",             std::u16string(u"a\xD83D"),        "a?"},
    SubstituteCase{"C1ControlOutsideTheCodePage",    u"\u0085\u009A",                   "??"},
    SubstituteCase{"UndefinedByteKeepsItsCharacter", u"\u0098",                         "\x98"},
    SubstituteCase{"NotEqualSign",                   u"≠",                              "?"}),
    [](const testing::TestParamInfo<SubstituteCase>& p) { return std::string(p.param.name); });
// clang-format on

// No character outside the code page may come out as a control byte (26 in
// particular marks the end of data for old readers).
TEST(CodePage, NoSubstituteIsAControlByte) {
    std::u16string outside;
    // Every character from 0x80 up, surrogates excluded, that fails an encode-decode round trip
    // lies outside the code page.
    for (std::uint32_t ch = 0x80; ch <= 0xFFFF; ++ch) {
        if (ch >= 0xD800 && ch <= 0xDFFF) {
            continue;
        }
        const std::u16string one(1, static_cast<char16_t>(ch));
        if (DecodeCp1251(EncodeCp1251(one)) != one) {
            outside += one;
        }
    }
    // More than 60,000 such characters are required, so the check covers nearly the whole plane.
    ASSERT_GT(outside.size(), 60000u);
    const std::string bytes = EncodeCp1251(outside);
    // One byte per character, so byte i belongs to outside[i] in the failure message.
    ASSERT_EQ(bytes.size(), outside.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Every substitute must be printable, meaning no byte below 0x20 and no 0x7F.
        ASSERT_TRUE(byte >= 0x20 && byte != 0x7F) << "U+" << std::hex << static_cast<unsigned>(outside[i]);
    }
}

#ifndef _WIN32
// What glibc's transliteration to Windows-1251 gives for one character: its
// byte in the code page, else the similar character when that is one
// printable byte, else "?".
unsigned char IconvByte(iconv_t exact, iconv_t translit, char16_t ch) {
    // The exact converter is tried first, and the transliterating one only if the exact one gives
    // no single byte.
    for (iconv_t cd : {exact, translit}) {
        wchar_t in = static_cast<wchar_t>(ch);
        char* inPtr = reinterpret_cast<char*>(&in);
        std::size_t inLeft = sizeof in;
        char out[8];
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Null input resets the converter's state, so the next character starts fresh.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A result counts only if the whole wchar_t was consumed into exactly one byte.
        if (done != static_cast<std::size_t>(-1) && inLeft == 0 && outPtr - out == 1) {
            const auto byte = static_cast<unsigned char>(out[0]);
            // An exact byte is taken as it is, but a transliteration only if printable; otherwise
            // the answer is '?'.
            if (cd == exact || (byte >= 0x20 && byte != 0x7F)) {
                return byte;
            }
        }
    }
    return '?';
}

// Where the code page's own table answers otherwise than glibc, on purpose.
struct AcceptedDifference {
    char16_t first;
    char16_t last;
    const char* reason;
};

// clang-format off
constexpr AcceptedDifference kAcceptedDifferences[] = {
    {u'\u0098', u'\u0098', "undefined in the code page, kept as its byte so that every file round-trips"},
    {u'\u00C0', u'\u017F', "accented Latin letters become their base letter; glibc does so only under some locales, \"?\" in the C one"},
};
// clang-format on

// The table stands in for glibc's transliteration on every platform: the
// same answer for every character of the Basic Multilingual Plane, but for
// the listed ones.
TEST(CodePage, SubstitutesAgreeWithIconvOnTheBasicPlane) {
    // WCHAR_T is the source encoding because IconvByte feeds each character in as a wchar_t.
    const iconv_t exact = iconv_open("CP1251", "WCHAR_T");
    const iconv_t translit = iconv_open("CP1251//TRANSLIT", "WCHAR_T");
    const auto invalid = reinterpret_cast<iconv_t>(std::intptr_t{-1});
    ASSERT_NE(exact, invalid);
    ASSERT_NE(translit, invalid);
    // One counter per accepted range. Each must still be hit at least once, so an entry that no
    // longer differs fails the test.
    std::vector<int> differencesPerEntry(std::size(kAcceptedDifferences));
    std::vector<std::string> unexpected;
    int substitutes = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;  // halves of pairs, no characters
        }
        const auto ch = static_cast<char16_t>(code);
        const std::string ours = EncodeCp1251(std::u16string(1, ch));
        // Even characters outside the page must encode to exactly one byte.
        ASSERT_EQ(ours.size(), 1u);
        const auto ourByte = static_cast<unsigned char>(ours[0]);
        const unsigned char theirs = IconvByte(exact, translit, ch);
        // A byte other than '?' that decodes to a different character is a similar-letter
        // substitute, and more than 300 are required.
        if (ourByte != '?' && DecodeCp1251(ours) != std::u16string(1, ch)) {
            ++substitutes;
        }
        if (ourByte == theirs) {
            continue;
        }
        bool accepted = false;
        for (std::size_t i = 0; i < std::size(kAcceptedDifferences); ++i) {
            if (ch >= kAcceptedDifferences[i].first && ch <= kAcceptedDifferences[i].last) {
                ++differencesPerEntry[i];
                accepted = true;
            }
        }
        // At most 50 unexpected differences are kept, each showing the code point, this table's
        // byte and iconv's.
        if (!accepted && unexpected.size() < 50) {
            char line[64];
            std::snprintf(line, sizeof line, "U+%04X: table %02X, iconv %02X", static_cast<unsigned>(code),
                          static_cast<unsigned>(ourByte), static_cast<unsigned>(theirs));
            unexpected.emplace_back(line);
        }
    }
    iconv_close(exact);
    iconv_close(translit);
    for (const std::string& line : unexpected) {
        ADD_FAILURE() << line;
    }
    for (std::size_t i = 0; i < std::size(kAcceptedDifferences); ++i) {
        EXPECT_GT(differencesPerEntry[i], 0) << "no longer differs: " << kAcceptedDifferences[i].reason;
    }
    EXPECT_GT(substitutes, 300) << "similar letters besides the code page's own";
}
#endif

}  // namespace
