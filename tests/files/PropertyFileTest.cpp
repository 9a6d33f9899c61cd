/*
 * Checks that LoadPropertyFile and SavePropertyFile read and write a window's property file. The
 * file holds a version line, five control texts, a column count and a row count, then the data
 * cells column by column. Each load case starts from the same window state, Before(), and compares
 * the whole fake target afterwards, including the count calls it recorded. The save tests check
 * exact bytes, conversion of characters into one byte each, and line breaks inside texts. On POSIX
 * systems they also check how the file is replaced: permission bits, the umask, symbolic links,
 * writing in place and a failure midway. Failures arrive as EInOutError, and the tests check each
 * one's code and message.
 */
#include "files/PropertyFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "files/InOutError.h"

namespace {

using files::EInOutError;
using files::LoadPropertyFile;
using files::SavePropertyFile;
using files_test::CellName;
using files_test::ExpectInOutError;
using files_test::FakeTarget;
using files_test::FileContent;
using files_test::FreshFileBytes;
using files_test::Lines;
using files_test::ReadBytes;
using files_test::ScratchFolder;
using files_test::WriteBytes;

// What a window held before a load: other texts, other counts, a few cells and
// one text stored beyond the row count.
FakeTarget Before() {
    FakeTarget t;
    t.texts = {u"x1", u"x2", u"x3", u"x4", u"x5"};
    t.colCount = 3;
    t.rowCount = 2;
    t.Put(0, 1, u"b");
    t.Put(1, 1, u"c");
    t.Put(2, 1, u"d");
    // With row count 2 only data row 1 exists, so (1, 5) lies past the count; the cases below show
    // when a load leaves such a cell alone and when it clears it.
    t.Put(1, 5, u"hidden");
    return t;
}

// Before() after loading the fresh window's file.
FakeTarget FreshOverBefore() {
    FakeTarget t = Before();
    t.texts = {u"1.5", u"2.6", u"1", u"3", u"2"};
    t.colCount = 5;
    t.rowCount = 4;
    // Rows 1 to 3 of all five columns are overwritten, column 0 with "1", "2", "3" and the rest
    // with empty text; Before()'s cell (1, 5) lies past row count 4 and is expected to survive the
    // load.
    for (int c = 0; c < 5; ++c) {
        for (int r = 1; r < 4; ++r) {
            t.Put(c, r, c == 0 ? std::u16string(1, static_cast<char16_t>(u'0' + r)) : u"");
        }
    }
    return t;
}

FakeTarget WithTexts(FakeTarget t, files::ControlTexts texts) {
    // The target is taken by value, so callers can pass Before() and get a changed copy back.
    t.texts = std::move(texts);
    return t;
}

std::string Replace(std::string bytes, std::string_view from, std::string_view to) {
    const auto at = bytes.find(from);
    // A pattern that is not found fails the test instead of silently leaving the bytes unchanged,
    // which would quietly turn the case into a plain fresh file.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        bytes.replace(at, from.size(), to);
    }
    return bytes;
}

// The fresh file with line n (from 1) replaced.
std::string FreshWithLine(int n, std::string_view line) {
    std::string bytes = FreshFileBytes();
    std::size_t start = 0;
    // Skips n − 1 CRLF line ends. For n = 7 this passes the version line and five text lines and
    // lands on the column count "5". It relies on the CRLF bytes that FreshFileBytes() gives by
    // default.
    for (int i = 1; i < n; ++i) {
        start = bytes.find("\r\n", start) + 2;
    }
    const std::size_t end = bytes.find("\r\n", start);
    bytes.replace(start, end - start, line);
    return bytes;
}

const files::ControlTexts kFreshTexts = {u"1.5", u"2.6", u"1", u"3", u"2"};

// One load scenario: the bytes written to disk, the state Before() must turn into, and what
// LoadPropertyFile must report or throw.
struct LoadCase {
    const char* name = "";
    std::string bytes;
    std::function<FakeTarget()> expected;
    // The count calls the target records, in order: 'C' for columns and 'R' for rows, each with
    // the value passed. That value can differ from the count the target ends up holding.
    std::vector<std::pair<char, int>> countSets;
    bool loaded = true;
    // The version line as read; the refused cases show it is returned untrimmed, blanks included.
    std::u16string firstLine = u"1.0";
    std::string error;          // message of the EInOutError (code 106) when not empty
    long long endedAtLine = 0;  // where a file cut off ended
};

// Lets gtest print a case by its name instead of dumping its bytes and function object.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class PropertyFileLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(PropertyFileLoad, SetsWhatTheFileHolds) {
    const LoadCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder / "in.ani";
    WriteBytes(path, c.bytes);
    FakeTarget target = Before();
    // Even on the throwing path the target is compared afterwards, so a refused file must leave
    // Before() exactly as it was.
    if (c.error.empty()) {
        const files::LoadResult result = LoadPropertyFile(path, target);
        EXPECT_EQ(result.loaded, c.loaded);
        EXPECT_EQ(result.firstLine, c.firstLine);
        EXPECT_EQ(result.endedAtLine, c.endedAtLine);
    } else {
        try {
            LoadPropertyFile(path, target);
            ADD_FAILURE() << "no failure";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Code(), files::kInvalidNumericInput);
            EXPECT_STREQ(e.what(), c.error.c_str());
        }
    }
    EXPECT_EQ(target, c.expected());
    EXPECT_EQ(target.countSets, c.countSets);
}

// Seven columns of two data rows, cell (c, r) holding "c<c>r<r>".
std::string SevenColumnFile() { return FileContent{.colCount = 7, .rowCount = 3, .cell = CellName}.Bytes(); }

// Overwrites rows 1 and 2 of all seven columns; Before()'s (1, 5) stays, being past row count 3.
FakeTarget SevenColumnState() {
    FakeTarget t = WithTexts(Before(), kFreshTexts);
    t.colCount = 7;
    t.rowCount = 3;
    for (int c = 0; c < 7; ++c) {
        for (int r = 1; r < 3; ++r) {
            const std::string text = CellName(c, r);
            // Cell names are ASCII, so widening each byte to one char16_t gives the same text.
            t.Put(c, r, std::u16string(text.begin(), text.end()));
        }
    }
    return t;
}

const std::string kFiveTexts = Lines({"1.0", "1.5", "2.6", "1", "3", "2"});

using CountSets = std::vector<std::pair<char, int>>;

// A file that loads (or fails with error) and leaves Before() as expected().
LoadCase Case(const char* name, std::string bytes, std::function<FakeTarget()> expected, CountSets countSets,
              std::string error = "") {
    LoadCase c;
    c.name = name;
    c.bytes = std::move(bytes);
    c.expected = std::move(expected);
    c.countSets = std::move(countSets);
    // An empty error means the load is expected to return normally rather than throw.
    c.error = std::move(error);
    return c;
}

// A file that ends on the given line before its last value.
LoadCase CutOff(LoadCase c, long long line) {
    c.endedAtLine = line;
    return c;
}

// A file refused for its first line: nothing changes.
LoadCase Refused(const char* name, std::string bytes, std::u16string firstLine) {
    // The expected state is Before() itself with no count calls: a refused version line changes
    // nothing at all.
    LoadCase c = Case(name, std::move(bytes), Before, {});
    c.loaded = false;
    c.firstLine = std::move(firstLine);
    return c;
}

std::vector<LoadCase> LoadCases() {
    return {
        Case("FreshFileCrLf", FreshFileBytes(), FreshOverBefore, {{'C', 5}, {'R', 4}}),
        Case("FreshFileLfOnly", FreshFileBytes("\n"), FreshOverBefore, {{'C', 5}, {'R', 4}}),
        Case("LastLineWithoutLineEnd", FreshFileBytes().substr(0, FreshFileBytes().size() - 2) + "x",
             [] {
                 // The substr drops the CRLF that ended the last cell (4, 3), so the appended "x"
                 // is that cell's text with no line end after it.
                 FakeTarget t = FreshOverBefore();
                 t.Put(4, 3, u"x");
                 return t;
             },
             {{'C', 5}, {'R', 4}}),
        Case("LinesAfterLastCellIgnored", FreshFileBytes() + Lines({"junk", "7", "more"}), FreshOverBefore,
             {{'C', 5}, {'R', 4}}),
        Refused("EmptyFileRefused", "", u""), Refused("BlankBeforeVersionRefused", " " + FreshFileBytes(), u" 1.0"),
        Refused("BlankAfterVersionRefused", FreshWithLine(1, "1.0 "), u"1.0 "),
        Refused("OtherVersionRefused", FreshWithLine(1, "1.1"), u"1.1"),
        CutOff(Case("FileEndsAfterLine6", Lines({"1.0", "a", "b", "c", "d", "e"}),
                    [] {
                        // Six lines supply the version and the five texts, so the texts are set;
                        // both counts then meet the end of the file, are recorded as 0, and the
                        // target holds 1 for each.
                        FakeTarget t = WithTexts(Before(), {u"a", u"b", u"c", u"d", u"e"});
                        t.colCount = 1;
                        t.rowCount = 1;
                        return t;
                    },
                    {{'C', 0}, {'R', 0}}),
               7),
        CutOff(Case("FileEndsAfterVersion", "1.0",
                    [] {
                        FakeTarget t = WithTexts(Before(), {});
                        t.colCount = 1;
                        t.rowCount = 1;
                        return t;
                    },
                    {{'C', 0}, {'R', 0}}),
               1),
        CutOff(Case("FileEndsBeforeRowCount", kFiveTexts + Lines({"5"}),
                    [] {
                        FakeTarget t = WithTexts(Before(), kFreshTexts);
                        t.colCount = 5;
                        t.rowCount = 1;
                        return t;
                    },
                    {{'C', 5}, {'R', 0}}),
               8),
        CutOff(Case("FileEndsInBlankLinesWhereACountBelongs", kFiveTexts + Lines({"", " \t"}),
                    [] {
                        FakeTarget t = WithTexts(Before(), kFreshTexts);
                        t.colCount = 1;
                        t.rowCount = 1;
                        return t;
                    },
                    {{'C', 0}, {'R', 0}}),
               9),
        CutOff(Case("FileEndsInsideACell", kFiveTexts + Lines({"5", "4", "1", "2", "3"}) + "\xD1\xF2\xE0",
                    [] {
                        FakeTarget t = FreshOverBefore();
                        t.Put(1, 1, u"Ста");
                        return t;
                    },
                    {{'C', 5}, {'R', 4}}),
               12),
        Case("CountFollowedByWord", FreshWithLine(7, "5 abc"), FreshOverBefore, {{'C', 5}, {'R', 4}}),
        // A file refused for a count sets nothing, not even the texts before it.
        Case("WordAsColumnCount", FreshWithLine(7, "abc"), Before, {}, "Invalid numeric input. Файл не загружен"),
        Case("WordAsRowCount", FreshWithLine(8, "four"), Before, {}, "Invalid numeric input. Файл не загружен"),
        Case("EmptyLinesBeforeCountSkipped", Replace(FreshFileBytes(), "2\r\n5\r\n", "2\r\n\r\n \t\r\n5\r\n"),
             FreshOverBefore, {{'C', 5}, {'R', 4}}),
        Case("SevenColumns", SevenColumnFile(), SevenColumnState, {{'C', 7}, {'R', 3}}),
        Case("NegativeCountsTakenAsOne", kFiveTexts + Lines({"-3", "-1"}),
             [] {
                 // The negative counts reach countSets unchanged while the state holds 1 for both;
                 // with no data rows no cell is read.
                 FakeTarget t = WithTexts(Before(), kFreshTexts);
                 t.colCount = 1;
                 t.rowCount = 1;
                 return t;
             },
             {{'C', -3}, {'R', -1}}),
        Case("LoneCrDropped", Replace(FreshWithLine(2, "1\r.5"), "3\r\n\r\n", "3\r\na\rb\r\r\n"),
             [] {
                 FakeTarget t = FreshOverBefore();
                 t.Put(1, 1, u"ab");
                 return t;
             },
             {{'C', 5}, {'R', 4}}),
        Case("CrAtEndOfFile", FreshFileBytes().substr(0, FreshFileBytes().size() - 2) + "x\r",
             [] {
                 // A final CR with no LF after it is dropped too, leaving "x" in cell (4, 3).
                 FakeTarget t = FreshOverBefore();
                 t.Put(4, 3, u"x");
                 return t;
             },
             {{'C', 5}, {'R', 4}}),
        Case("CyrillicGradeAndControlBytes",
             Replace(FreshFileBytes(), "3\r\n\r\n\r\n",
                     "3\r\n\xCC\xE0\xF0\xEA\xE0 \xF1\xF2\xE0\xEB\xE8\r\n" + std::string("a\x1A\0b\x98", 5) + "\r\n"),
             [] {
                 FakeTarget t = FreshOverBefore();
                 t.Put(1, 1, u"Марка стали");
                 // Each byte becomes one character, NUL and control bytes included, which is why
                 // this text is built with an explicit length of 5.
                 t.Put(1, 2, std::u16string(u"a\u001A\0b\u0098", 5));
                 return t;
             },
             {{'C', 5}, {'R', 4}}),
        CutOff(Case("FileEndsInsideFirstColumn", kFiveTexts + Lines({"5", "4", "1", "2"}),
                    [] {
                        // Column 0 stops after rows 1 and 2; row 3 and every cell after it are
                        // cleared, so (0, 3) is empty instead of "3".
                        FakeTarget t = FreshOverBefore();
                        t.Put(0, 3, u"");
                        return t;
                    },
                    {{'C', 5}, {'R', 4}}),
               11),
        Case("TooManyColumns", kFiveTexts + Lines({"65", "4"}), Before, {},
             "Слишком много столбцов в файле (не более 64). Файл не загружен"),
        Case("TooManyRows", kFiveTexts + Lines({"5", "4194305"}), Before, {},
             "Слишком много строк в файле (не более 4194304). Файл не загружен"),
        Case("TooManyCells", kFiveTexts + Lines({"64", "262146"}), Before, {},
             "Слишком много ячеек в файле (не более 16777216). Файл не загружен")};
}

// Each instantiated test is named after its case, so a failure points straight at the scenario.
INSTANTIATE_TEST_SUITE_P(PropertyFile, PropertyFileLoad, testing::ValuesIn(LoadCases()),
                         [](const testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

// How the column count's line is converted.
struct CountCase {
    // One column count line and the value it must be recorded as.
    const char* name;
    std::string line;
    std::optional<int> value;  // none: "Invalid numeric input"
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class PropertyFileCount : public testing::TestWithParam<CountCase> {};

// Worked numbers from the cases below: "$FFFFFFFF" wraps to -1 and "$80000000" to INT_MIN, while
// "$100000000" and decimal "2147483648" are refused. The token is cut after 32 bytes, so 31 zeros
// then "12" reads as 31 zeros then "1", value 1, and forty 1s overflow. Blanks and tabs around the
// number are allowed, and a control byte ends it.
TEST_P(PropertyFileCount, ConvertsAs32BitInteger) {
    const CountCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder / "count.ani";
    WriteBytes(path, kFiveTexts + c.line + "\r\n2\r\n");
    FakeTarget target = Before();
    if (c.value) {
        EXPECT_TRUE(LoadPropertyFile(path, target).loaded);
        ASSERT_FALSE(target.countSets.empty());
        EXPECT_EQ(target.countSets[0], std::make_pair('C', *c.value));
    } else {
        try {
            LoadPropertyFile(path, target);
            ADD_FAILURE() << "no failure";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Code(), 106);
            EXPECT_STREQ(e.what(), "Invalid numeric input. Файл не загружен");
        }
        // On a bad count nothing is set: no count call is made and Before()'s column count 3
        // stays.
        EXPECT_TRUE(target.countSets.empty());
        EXPECT_EQ(target.colCount, 3);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PropertyFile, PropertyFileCount, testing::Values(
    CountCase{"Plain",                 "5",                         5},
    CountCase{"PlusSign",              "+5",                        5},
    CountCase{"LeadingZeros",          "0005",                      5},
    CountCase{"MinusSign",             "-12",                       -12},
    CountCase{"MinusZero",             "-0",                        0},
    CountCase{"Dollar",                "$1F",                       31},
    CountCase{"LowerX",                "x10",                       16},
    CountCase{"UpperX",                "X10",                       16},
    CountCase{"ZeroX",                 "0x3f",                      63},
    CountCase{"ZeroUpperX",            "0X3F",                      63},
    CountCase{"SignedHex",             "-$10",                      -16},
    CountCase{"HexAllOnes",            "$FFFFFFFF",                 -1},
    CountCase{"HexTopBit",             "$80000000",                 INT_MIN},
    CountCase{"Int32Min",              "-2147483648",               INT_MIN},
    CountCase{"BlanksAndTabsAround",   " \t 7\t",                   7},
    CountCase{"EndedByControlByte",    "6\x01x",                    6},
    CountCase{"TokenCutAfter32Bytes",  std::string(31, '0') + "12", 1},
    CountCase{"Word",                  "abc",                       std::nullopt},
    CountCase{"SignAlone",             "+",                         std::nullopt},
    CountCase{"MinusAlone",            "-",                         std::nullopt},
    CountCase{"DollarAlone",           "$",                         std::nullopt},
    CountCase{"ZeroXAlone",            "0x",                        std::nullopt},
    CountCase{"DecimalPoint",          "1.5",                       std::nullopt},
    CountCase{"DecimalComma",          "1,5",                       std::nullopt},
    CountCase{"TrailingLetter",        "12a",                       std::nullopt},
    CountCase{"HexDigitWithoutPrefix", "1F",                        std::nullopt},
    CountCase{"BadHexDigit",           "$1G",                       std::nullopt},
    CountCase{"DoubleSign",            "--1",                       std::nullopt},
    CountCase{"AboveInt32Max",         "2147483648",                std::nullopt},
    CountCase{"BelowInt32Min",         "-2147483649",               std::nullopt},
    CountCase{"HexAbove32Bits",        "$100000000",                std::nullopt},
    CountCase{"LongDigitRun",          std::string(40, '1'),        std::nullopt}),
    [](const testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });
// clang-format on

// A count in range but above the reader's limit is named as such.
TEST(PropertyFileCountLimit, Int32MaxIsRefusedAsTooManyColumns) {
    ScratchFolder folder;
    const std::string path = folder / "max.ani";
    // 2147483647 converts as a 32-bit integer, so the refusal comes from the 64-column limit, with
    // the same code 106 but its own message.
    WriteBytes(path, kFiveTexts + Lines({"2147483647", "4"}));
    FakeTarget target = Before();
    try {
        LoadPropertyFile(path, target);
        ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Code(), 106);
        EXPECT_STREQ(e.what(), "Слишком много столбцов в файле (не более 64). Файл не загружен");
    }
    EXPECT_TRUE(target.countSets.empty());
}

// Counts at the limits in a file that ends after them: the rest of every
// column is cleared in one call, not read cell by cell.
TEST(PropertyFileCountLimit, HugeCountsOfAShortFileAreCheap) {
    struct Limits {
        int cols;
        int rows;
    };
    // The cell limit counts data rows, rowCount − 1. Here 64 × 262144 = 16777216 is accepted,
    // while TooManyCells has 262146 rows, and 64 × 262145 = 16777280 is refused. Four columns at
    // the row limit give 4 × 4194303 = 16777212 cells.
    for (const Limits limits : {Limits{64, 262145}, Limits{4, files::kMaxRowCount}}) {
        ScratchFolder folder;
        const std::string path = folder / "huge.ani";
        WriteBytes(path, kFiveTexts + Lines({std::to_string(limits.cols), std::to_string(limits.rows), "first"}));
        FakeTarget target = Before();
        const files::LoadResult result = LoadPropertyFile(path, target);
        ASSERT_TRUE(result.loaded);
        EXPECT_EQ(result.endedAtLine, 10);
        EXPECT_EQ(target.colCount, limits.cols);
        EXPECT_EQ(target.rowCount, limits.rows);
        // Only (0, 1) is set from the file; each column then gets one clear call instead of one
        // call per remaining cell.
        EXPECT_EQ(target.setCellCalls, 1);
        EXPECT_EQ(target.clearColumnCalls, limits.cols);
        EXPECT_EQ(target.Cell(0, 1), u"first");
        EXPECT_EQ(target.Cell(1, 1), u"");
        EXPECT_EQ(target.Cell(1, 5), u"") << "inside the count: cleared";
    }
}

TEST(PropertyFileSave, FreshWindowGivesTheExactFile) {
    ScratchFolder folder;
    const std::string path = folder / "fresh.ani";
    // The fresh file has 23 lines: the version, five texts, counts 5 and 4, and 5 × 3 cells. That
    // is 17 visible bytes plus 46 line-end bytes, 63 in all.
    SavePropertyFile(path, FakeTarget::Fresh());
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes, FreshFileBytes());
    EXPECT_EQ(bytes.size(), 63u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 23);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 23);

    FakeTarget loaded = Before();
    ASSERT_TRUE(LoadPropertyFile(path, loaded).loaded);
    // Loading it back over Before() must give the same state as the fresh load cases above.
    EXPECT_EQ(loaded, FreshOverBefore());
}

TEST(PropertyFileSave, CellsGoColumnByColumn) {
    FakeTarget t = FakeTarget::Fresh();
    t.colCount = 3;
    t.rowCount = 3;
    t.Put(1, 1, u"Сталь 20");
    t.Put(1, 2, u" 20 ");
    t.Put(2, 1, u"100");
    t.Put(2, 2, u"3,5");
    // Row 3 is past row count 3, whose data rows are 1 and 2, so this cell is not saved.
    t.Put(1, 3, u"beyond the count");
    ScratchFolder folder;
    const std::string path = folder / "order.ani";
    SavePropertyFile(path, t);
    // Column 0 of the fresh table gives "1" and "2" for its two data rows; blanks around " 20 "
    // are written as they are.
    EXPECT_EQ(ReadBytes(path), Lines({"1.0", "1.5", "2.6", "1", "3", "2", "3", "3", "1", "2", "\xD1\xF2\xE0\xEB\xFC 20",
                                      " 20 ", "100", "3,5"}));
}

// Any file the writer could have made comes back byte for byte: every byte
// but the line ends, and Cyrillic grades.
TEST(PropertyFileSave, LoadThenSaveGivesTheSameBytes) {
    std::string anyByte;
    for (int b = 0; b < 256; ++b) {
        // CR and LF are left out because they end lines; each of the other 254 byte values must
        // survive a load and a save.
        if (b != '\r' && b != '\n') {
            anyByte += static_cast<char>(b);
        }
    }
    // Counts 3 and 4 give three columns of three data rows: column 0 holds "1" to "3", column 1
    // two grade lines and the every-byte line, and column 2 holds "20", "" and "-40"; texts "1,5"
    // and " 2.6" stay untrimmed.
    const std::string bytes = Lines({"1.0", "1,5", " 2.6", "1", "3", "2", "3", "4", "1", "2", "3",
                                     "08\xD5"
                                     "18\xCD"
                                     "10\xD2",
                                     "12\xD5"
                                     "18\xCD"
                                     "10\xD2",
                                     anyByte, "20", "", "-40"});
    ScratchFolder folder;
    WriteBytes(folder / "in.ani", bytes);
    FakeTarget target;
    // A default target is loaded rather than Before(), so the saved table holds only what came
    // from the file.
    ASSERT_TRUE(LoadPropertyFile(folder / "in.ani", target).loaded);
    EXPECT_EQ(target.Cell(1, 2), u"12Х18Н10Т");
    SavePropertyFile(folder / "out.ani", target);
    EXPECT_EQ(ReadBytes(folder / "out.ani"), bytes);
}

TEST(PropertyFileSave, CharacterOutsideTheCodePageLeavesLaterCellsIntact) {
    FakeTarget t = FakeTarget::Fresh();
    // The CJK character and the emoji are expected back as "?", and é as "e".
    t.Put(1, 1, u"Сталь 中 é 😀!");
    t.Put(1, 2, u"x");
    t.Put(1, 3, u"Марка стали");
    t.Put(2, 1, u"20");
    ScratchFolder folder;
    SavePropertyFile(folder / "out.ani", t);
    // The fresh 63 bytes had these four cells empty; the saved cells add one byte per character:
    // 12 for "Сталь ? e ?!" (the emoji's two UTF-16 units give a single "?"), then 1, 11 and 2.
    EXPECT_EQ(ReadBytes(folder / "out.ani").size(), 63u + 12 + 1 + 11 + 2);
    FakeTarget loaded;
    ASSERT_TRUE(LoadPropertyFile(folder / "out.ani", loaded).loaded);
    FakeTarget expected = t;
    // Only the converted cell differs; the cells after it keep their text, so the conversion
    // neither shifts nor drops later lines.
    expected.Put(1, 1, u"Сталь ? e ?!");
    EXPECT_EQ(loaded, expected);
}

// A line break inside a text would shift every later line of the file.
TEST(PropertyFileSave, LineBreakInsideATextIsWrittenAsABlank) {
    FakeTarget t = FakeTarget::Fresh();
    t.texts.yieldFactor = u"1\n5";
    t.Put(1, 1, u"a\r\nb\r");
    ScratchFolder folder;
    SavePropertyFile(folder / "out.ani", t);
    const std::string bytes = ReadBytes(folder / "out.ani");
    // Still 23 line ends: every CR and LF inside a text became a blank rather than a line end.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 23);
    FakeTarget loaded;
    ASSERT_TRUE(LoadPropertyFile(folder / "out.ani", loaded).loaded);
    FakeTarget expected = t;
    expected.texts.yieldFactor = u"1 5";
    // "a\r\nb\r" has five characters and comes back as five, each CR and LF turned into a blank.
    expected.Put(1, 1, u"a  b ");
    EXPECT_EQ(loaded, expected);
}

#ifndef _WIN32
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    // Masking with 07777 removes the file type and keeps the permission, set-id and sticky bits.
    return st.st_mode & 07777;
}
#endif

// Read-only for everyone: mode 0444, on Windows the read-only attribute.
constexpr auto kReadOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read;

std::filesystem::perms PermsOf(const std::string& path) {
    // Masked to the permission bits, so the comparison with kReadOnly ignores other flags.
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

// Old content that must still be there after a save is refused.
const std::string kOldBytes = "old file\r\n";

TEST(PropertyFileSaveFailure, ReadOnlyFileIsRefusedAndKept) {
    ScratchFolder folder;
    const std::string path = folder / "ro.ani";
    WriteBytes(path, kOldBytes);
    std::filesystem::permissions(path, kReadOnly);
    // A file without write permission is refused with code 5.
    ExpectInOutError([&] { SavePropertyFile(path, FakeTarget::Fresh()); }, 5, "File access denied");
    EXPECT_EQ(ReadBytes(path), kOldBytes);
    EXPECT_EQ(PermsOf(path), kReadOnly);
    // Neither the content, the permissions nor the folder listing changes, so no temporary file is
    // left behind.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"ro.ani"});
}

TEST(PropertyFileSaveFailure, MissingFolderIsPathNotFound) {
    ScratchFolder folder;
    ExpectInOutError([&] { SavePropertyFile(folder / "none/out.ani", FakeTarget::Fresh()); }, 3, "Путь не найден");
    // An empty path is reported the same way as a missing folder.
    ExpectInOutError([&] { SavePropertyFile("", FakeTarget::Fresh()); }, 3, "Путь не найден");
    EXPECT_TRUE(folder.Names().empty());
}

TEST(PropertyFileSaveFailure, FolderInPlaceOfTheFileIsAccessDenied) {
    ScratchFolder folder;
    ASSERT_TRUE(std::filesystem::create_directory(folder / "dir.ani"));
    ExpectInOutError([&] { SavePropertyFile(folder / "dir.ani", FakeTarget::Fresh()); }, 5, "File access denied");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"dir.ani"});
}

#ifndef _WIN32
// A new file cannot be made in a folder without write right, nor where the
// file system makes no files (/proc): refused as access, not as a missing path.
TEST(PropertyFileSaveFailure, FolderThatTakesNoNewFileIsAccessDenied) {
    ScratchFolder folder;
    // Mode 0555 takes write right from the folder. The save runs through RunUnprivileged, whose
    // answer is "code:message", because a root test user would pass the permission check.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    EXPECT_EQ(files_test::RunUnprivileged([&] { SavePropertyFile(folder / "new.ani", FakeTarget::Fresh()); }),
              "5:File access denied");
    EXPECT_TRUE(folder.Names().empty());

    struct stat proc {};
    // The /proc part runs only where /proc is mounted.
    if (stat("/proc/self", &proc) == 0) {
        ExpectInOutError([&] { SavePropertyFile("/proc/interp-new.ani", FakeTarget::Fresh()); }, 5,
                         "File access denied");
    }
}

// The file grows past the process's file-size limit while being written.
TEST(PropertyFileSaveFailure, FailureMidwayKeepsTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder / "old.ani";
    WriteBytes(path, kOldBytes);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // A table big enough that its file grows past the 4096-byte limit.
    const FakeTarget big = files_test::BigTable(20000);
    const std::string answer = files_test::RunWithFileSizeLimit(4096, [&] { SavePropertyFile(path, big); });
    // The failure is reported as code 1117. The old file keeps its bytes and mode 0640, so the new
    // content was never written over it.
    EXPECT_EQ(answer, "1117:I/O error 1117");
    EXPECT_EQ(ReadBytes(path), kOldBytes);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.ani"}) << "no temporary file left";

    // Without the limit the same save goes through.
    SavePropertyFile(path, big);
    FakeTarget loaded;
    ASSERT_TRUE(LoadPropertyFile(path, loaded).loaded);
    EXPECT_EQ(loaded, big);
}

#endif  // _WIN32

#ifndef _WIN32
TEST(PropertyFileSaveReplace, ReplacedFileKeepsItsPermissionBits) {
    ScratchFolder folder;
    // 0200 is write-only: the save must still replace the file. The mode is set back to 0600
    // before reading because the owner could not read the file otherwise.
    for (const mode_t mode : {0600u, 0640u, 0664u, 0200u}) {
        const std::string path = folder / "perm.ani";
        WriteBytes(path, kOldBytes);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        SavePropertyFile(path, FakeTarget::Fresh());
        EXPECT_EQ(ModeOf(path), mode);
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(ReadBytes(path), FreshFileBytes());
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"perm.ani"});
    }
}

TEST(PropertyFileSaveReplace, NewFileFollowsTheUmask) {
    ScratchFolder folder;
    // A umask of 027 turns 0666 into 0640. The old mask is restored right after the save so that
    // later tests run under it.
    const mode_t old = umask(027);
    SavePropertyFile(folder / "new.ani", FakeTarget::Fresh());
    umask(old);
    EXPECT_EQ(ModeOf(folder / "new.ani"), 0640u);
}

TEST(PropertyFileSaveReplace, SymbolicLinkStaysAndItsFileIsReplaced) {
    ScratchFolder folder;
    ASSERT_EQ(mkdir((folder / "real").c_str(), 0755), 0);
    const std::string real = folder / "real/data.ani";
    WriteBytes(real, kOldBytes);
    ASSERT_EQ(symlink("real/data.ani", (folder / "link.ani").c_str()), 0);
    // Saving through the link keeps link.ani a symbolic link and writes the new content to
    // real/data.ani.
    SavePropertyFile(folder / "link.ani", FakeTarget::Fresh());
    struct stat st {};
    ASSERT_EQ(lstat((folder / "link.ani").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(real), FreshFileBytes());
    // Only the link and the real folder remain, so no temporary file is left next to the link.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.ani", "real"}));
}

// An existing writable file that cannot be replaced through a temporary file
// is written over in place: the same file, with its owner and permission bits.
struct InPlaceCase {
    const char* name;
    mode_t folderMode;
    bool fileOfSavingUser;  // else of the test's own user (root), not the saving one
    mode_t fileMode;
    bool keptOnFailure;  // the temporary file is made and fails first: the old file stays
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

// Builds the old file with the case's owner and mode, records its stat, then sets the folder's
// mode last.
class PropertyFileSaveInPlace : public testing::TestWithParam<InPlaceCase> {
protected:
    // The old file in the folder, belonging to the user that saves or to the test's own.
    void SetUp() override {
        const InPlaceCase& c = GetParam();
        // A file owned by the test's own user, rather than the saving one, needs the test to run
        // as root.
        if (!c.fileOfSavingUser && geteuid() != 0) {
            GTEST_SKIP() << "needs a file of another user: runs as root";
        }
        path = folder / "old.ani";
        WriteBytes(path, kOldBytes);
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        if (c.fileOfSavingUser) {
            // The file is handed to the unprivileged user who will run the save.
            ASSERT_EQ(chown(path.c_str(), files_test::UnprivilegedUser(), files_test::UnprivilegedGroup()), 0);
        }
        // Inode, owner and mode are recorded so that ExpectSameFile can tell a write in place from
        // a replacement.
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        ASSERT_EQ(chmod(folder.Path().c_str(), c.folderMode), 0);
    }

    // The same inode, owner and mode, with no extra name in the folder, mean the file was written
    // in place.
    void ExpectSameFile() {
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.ani"}) << "no temporary file left";
    }

    ScratchFolder folder;
    std::string path;
    struct stat before {};
};

TEST_P(PropertyFileSaveInPlace, IsSavedWhole) {
    // RunUnprivileged returns "ok" when the save returns without throwing.
    EXPECT_EQ(files_test::RunUnprivileged([&] { SavePropertyFile(path, FakeTarget::Fresh()); }), "ok");
    EXPECT_EQ(ReadBytes(path), FreshFileBytes());
    ExpectSameFile();
}

// The remaining risk of writing in place: a failure midway is reported, and
// the file is left holding the beginning of the new content only. Where the
// temporary file was made, the failure comes while writing it.
TEST_P(PropertyFileSaveInPlace, FailureMidwayIsReportedAndCutsTheFile) {
    const FakeTarget big = files_test::BigTable(20000);
    ScratchFolder whole;
    // Saved without limits in a separate folder, to know the bytes a complete save writes.
    SavePropertyFile(whole / "whole.ani", big);
    const std::string wholeBytes = ReadBytes(whole / "whole.ani");

    const std::string answer = files_test::RunInChild(
        [] {
            // The child drops privileges first; if that fails its message is returned instead of
            // running the save, otherwise the file size is limited to 4096 bytes.
            const std::string dropped = files_test::DropPrivileges();
            return dropped.empty() ? files_test::LimitFileSize(4096) : dropped;
        },
        [&] { SavePropertyFile(path, big); });
    EXPECT_EQ(answer, "1117:I/O error 1117");
    const std::string left = ReadBytes(path);
    // keptOnFailure cases fail while writing the temporary file, so the old bytes stay. The others
    // fail while overwriting the file itself, leaving a prefix of the new content no longer than
    // the limit.
    if (GetParam().keptOnFailure) {
        EXPECT_EQ(left, kOldBytes);
    } else {
        EXPECT_LE(left.size(), 4096u);
        EXPECT_EQ(left, wholeBytes.substr(0, left.size()));
    }
    ExpectSameFile();
}

// A 0555 folder takes no temporary file at all. In a sticky 01777 folder the temporary file can be
// made, but it cannot take the place of another user's file; there the failure comes while writing
// the temporary file.
INSTANTIATE_TEST_SUITE_P(PropertyFile, PropertyFileSaveInPlace,
                         testing::Values(InPlaceCase{"FolderWithoutWriteRight", 0555, true, 0640, false},
                                         InPlaceCase{"OtherUsersFileInStickyFolder", 01777, false, 0666, true}),
                         [](const testing::TestParamInfo<InPlaceCase>& p) { return std::string(p.param.name); });

// A symbolic link to a file that does not exist yet: the file is made where
// the link points, and the link stays.
struct DanglingLinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name, target ("@" for the folder's path)
    std::string made;                                        // the file made, empty for none
    // Outcome's text: "ok", or "code:message" for a failure.
    std::string answer;
};

void PrintTo(const DanglingLinkCase& c, std::ostream* os) { *os << c.name; }

class PropertyFileSaveDanglingLink : public testing::TestWithParam<DanglingLinkCase> {};

TEST_P(PropertyFileSaveDanglingLink, MakesTheFileTheLinkNames) {
    const DanglingLinkCase& c = GetParam();
    ScratchFolder folder;
    ASSERT_EQ(mkdir((folder / "real").c_str(), 0755), 0);
    for (const auto& [name, target] : c.links) {
        // "@" is replaced by the folder's absolute path, so "@/real/data.ani" gives an absolute
        // link.
        const std::string to = target.front() == '@' ? folder.Path().string() + target.substr(1) : target;
        ASSERT_EQ(symlink(to.c_str(), (folder / name).c_str()), 0);
    }
    EXPECT_EQ(files_test::Outcome([&] { SavePropertyFile(folder / "link.ani", FakeTarget::Fresh()); }), c.answer);
    // Every link must still be a link after the save.
    for (const auto& link : c.links) {
        struct stat st {};
        ASSERT_EQ(lstat((folder / link.first).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link.first;
    }
    std::vector<std::string> made;
    // Lists what the save made inside real; each case names at most one file.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "real")) {
        made.push_back("real/" + entry.path().filename().string());
    }
    EXPECT_EQ(made, c.made.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.made});
    if (!c.made.empty()) {
        EXPECT_EQ(ReadBytes(folder / c.made), FreshFileBytes());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PropertyFile, PropertyFileSaveDanglingLink, testing::Values(
    DanglingLinkCase{"Relative",          {{"link.ani", "real/data.ani"}},                                  "real/data.ani", "ok"},
    DanglingLinkCase{"Absolute",          {{"link.ani", "@/real/data.ani"}},                                "real/data.ani", "ok"},
    DanglingLinkCase{"Chain",             {{"link.ani", "mid.ani"}, {"mid.ani", "real/../real/data.ani"}}, "real/data.ani", "ok"},
    DanglingLinkCase{"IntoMissingFolder", {{"link.ani", "none/data.ani"}},                                  "",              "3:Путь не найден"}),
    [](const testing::TestParamInfo<DanglingLinkCase>& p) { return std::string(p.param.name); });
// clang-format on

#endif  // _WIN32

// A load that fails at opening: makePath builds the situation in the scratch folder and returns
// the path to load.
struct LoadFailureCase {
    const char* name;
    std::function<std::string(const ScratchFolder&)> makePath;
    int code;
    const char* message;
};

void PrintTo(const LoadFailureCase& c, std::ostream* os) { *os << c.name; }

class PropertyFileLoadFailure : public testing::TestWithParam<LoadFailureCase> {};

TEST_P(PropertyFileLoadFailure, ChangesNothing) {
    ScratchFolder folder;
    const std::string path = GetParam().makePath(folder);
    FakeTarget target = Before();
    ExpectInOutError([&] { LoadPropertyFile(path, target); }, GetParam().code, GetParam().message);
    // Nothing is set on a failed open: the target still equals Before(), with no count calls.
    EXPECT_EQ(target, Before());
    EXPECT_TRUE(target.countSets.empty());
}

INSTANTIATE_TEST_SUITE_P(
    PropertyFile, PropertyFileLoadFailure,
    testing::Values(
        LoadFailureCase{"MissingFile", [](const ScratchFolder& f) { return f / "none.ani"; }, 2, "File not found"},
        LoadFailureCase{"MissingFolder", [](const ScratchFolder& f) { return f / "none/x.ani"; }, 3, "Путь не найден"},
        LoadFailureCase{"FileAsFolder",
                        [](const ScratchFolder& f) {
                            // A path through a regular file is reported as a missing path, code 3.
                            WriteBytes(f / "file", "x");
                            return f / "file/x.ani";
                        },
                        3, "Путь не найден"},
        LoadFailureCase{"Folder",
                        [](const ScratchFolder& f) {
                            // A folder opened as the file is refused as access denied, code 5.
                            std::filesystem::create_directory(f / "dir.ani");
                            return f / "dir.ani";
                        },
                        5, "File access denied"}),
    [](const testing::TestParamInfo<LoadFailureCase>& p) { return std::string(p.param.name); });

#ifndef _WIN32
TEST(PropertyFileLoadFailureUnreadable, UnreadableFileIsAccessDenied) {
    // Root can read a 0200 file, so the test only tells something when run by another user.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    ScratchFolder folder;
    const std::string path = folder / "secret.ani";
    WriteBytes(path, FreshFileBytes());
    // Write-only for the owner: the file exists but cannot be read.
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    FakeTarget target = Before();
    ExpectInOutError([&] { LoadPropertyFile(path, target); }, 5, "File access denied");
    EXPECT_EQ(target, Before());
}

#endif  // _WIN32

// ---------------------------------------------------------------- size

// Five columns of a million rows come back byte for byte, and a second load
// over the loaded table gives the table that was saved. (How fast this goes
// beside iconv is a goal of bench_window, not of a test.)
TEST(PropertyFileLarge, MillionRowsComeBackByteForByte) {
    // 1,000,001 rows means 1,000,000 data rows, rows 1 to 1,000,000.
    constexpr int kRows = 1'000'001;
    FakeTarget table = FakeTarget::Fresh();
    table.rowCount = kRows;
    const std::u16string grades[] = {u"12Х18Н10Т", u"Сталь 20", u"09Г2С", u"AISI 316L"};
    for (int r = 1; r < kRows; ++r) {
        const std::string number = std::to_string(r);
        table.Put(0, r, std::u16string(number.begin(), number.end()));
        // Grades cycle by r % 4; row 999999 has 999999 % 4 = 3, the fourth grade, which the check
        // below reads back.
        table.Put(1, r, grades[r % 4]);
        table.Put(2, r, r % 2 == 0 ? u"350" : u"20");
        table.Put(3, r, u"245,5");
        // Every third row leaves column 4 empty, so empty cells appear all through the file.
        table.Put(4, r, r % 3 == 0 ? u"" : u"410.25");
    }
    ScratchFolder folder;
    const std::string path = folder / "big.ani";
    SavePropertyFile(path, table);
    const std::string bytes = ReadBytes(path);

    FakeTarget loaded;
    ASSERT_TRUE(LoadPropertyFile(path, loaded).loaded);
    ASSERT_EQ(loaded.rowCount, kRows);
    ASSERT_EQ(loaded.Cell(1, 999'999), grades[999'999 % 4]);
    // Saving the loaded table must give the first file's bytes exactly.
    SavePropertyFile(folder / "again.ani", loaded);
    ASSERT_EQ(ReadBytes(folder / "again.ani"), bytes);

    // Loading again over the filled target must give the original table, so nothing left from the
    // first load differs.
    ASSERT_TRUE(LoadPropertyFile(path, loaded).loaded);
    EXPECT_EQ(loaded, table);
}

}  // namespace
