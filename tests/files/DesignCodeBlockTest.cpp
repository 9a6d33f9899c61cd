/*
 * Checks the design-code block: the lines WriteDesignCodeBlock gives, when SavePropertyFile writes
 * the block, and how LoadPropertyFile reads it after the cells, temperatures or data source.
 * CodeTarget adds an optional design code and a DataSource to FakeTarget. BlockLines encodes the
 * writer's lines the way the file stores them, so expected bytes can be built by appending its
 * output to FreshFileBytes. For the program's own codes a save writes the same bytes as a target
 * with no code at all, whatever was chosen. A damaged block leaves the code unset and reports the
 * reason in LoadResult::designCodeProblem.
 */
#include "files/DesignCodeBlock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/DesignCodes.h"
#include "files/CodePage.h"
#include "files/PropertyFile.h"
#include "tests/files/TestSupport.h"

namespace {

using files_test::FakeTarget;
using files_test::FreshFileBytes;
using files_test::Lines;
using files_test::ReadBytes;
using files_test::ScratchFolder;
using files_test::WriteBytes;

// The fake window with a chosen design code and a data source.
class CodeTarget : public FakeTarget {
public:
    // Empty means no code is chosen. 0 and 1 index core::kDesignCodes, as BlockLines(0) and
    // BlockLines(1) show.
    std::optional<int> designCode;
    // Present so that a source block can come before the design-code block in
    // ReadAfterTheBlocksBeforeIt.
    core::DataSource source;

    std::optional<int> DesignCode() const override { return designCode; }
    void SetDesignCode(std::optional<int> code) override { designCode = code; }
    core::DataSource Source() const override { return source; }
    void SetSource(core::DataSource from) override { source = std::move(from); }
};

// As in the other tests: the base part is set to the fresh window, and the added fields stay
// empty.
CodeTarget Fresh() {
    CodeTarget t;
    static_cast<FakeTarget&>(t) = FakeTarget::Fresh();
    return t;
}

// "ГОСТ 14249-89" and "ПНАЭ Г-7-002-86" in Windows-1251.
const std::string kVessels = "\xC3\xCE\xD1\xD2 14249-89";
const std::string kPlants = "\xCF\xCD\xC0\xDD \xC3-7-002-86";

// Collects the writer's lines through its callback, each encoded to Windows-1251 and ended with
// CRLF. The result can then be appended directly to a file's bytes.
std::string BlockLines(std::optional<int> code) {
    std::string out;
    files::WriteDesignCodeBlock(code, [&out](std::u16string_view line) {
        out += files::EncodeCp1251(line);
        out += "\r\n";
    });
    return out;
}

// The block names the code by its identity, in the file's code page; no code, no block.
TEST(DesignCodeBlock, WritesTheMarkerAndTheIdentity) {
    // A valid index gives the marker plus the code's identity. No code, or an index one past the
    // end of kDesignCodes, gives no lines.
    EXPECT_EQ(BlockLines(0), Lines({"@NORM", kPlants}));
    EXPECT_EQ(BlockLines(1), Lines({"@NORM", kVessels}));
    EXPECT_EQ(BlockLines(std::nullopt), "");
    EXPECT_EQ(BlockLines(static_cast<int>(core::kDesignCodes.size())), "");
}

// Whatever was chosen, the program's own codes are what their factors say,
// so a save keeps today's bytes.
TEST(DesignCodeBlock, CodeTheFactorsSayWritesNoBlock) {
    struct Case {
        const char* name;
        std::optional<int> chosen;
        std::u16string yield, tensile;
    };
    // Every case, including one that chose 1 and then typed other factors, must write the same
    // bytes as a target without a design code.
    const Case cases[] = {
        {"NoneChosen", std::nullopt, u"1.5", u"2.6"},
        {"PlantsChosen", 0, u"1.5", u"2.6"},
        {"VesselsChosenWithTheirFactors", 1, u"1.5", u"2.4"},
        {"VesselsChosenThenFactorsTyped", 1, u"1.7", u"2.6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        CodeTarget t = Fresh();
        t.designCode = c.chosen;
        t.texts[files::Control::YieldFactor] = c.yield;
        t.texts[files::Control::TensileFactor] = c.tensile;
        SavePropertyFile(folder / "s.ani", t);
        // `plain` has the same texts but no DesignCode override, so its file is the reference with
        // no block in it.
        FakeTarget plain = FakeTarget::Fresh();
        plain.texts = t.texts;
        SavePropertyFile(folder / "plain.ani", plain);
        // Equal bytes mean no design-code block was written.
        EXPECT_EQ(ReadBytes(folder / "s.ani"), ReadBytes(folder / "plain.ani"));
    }
}

// The block after the cells, the temperatures or the data source sets the
// code; a file without it sets none, and so does a block after a line that
// is no block's marker (the blocks end there).
TEST(DesignCodeBlock, ReadAfterTheBlocksBeforeIt) {
    struct Case {
        const char* name;
        std::string after;  // lines after the last cell
        std::optional<int> code;
        bool withSource;
    };
    // The last cell, the temperatures and the source are each a place where the block may follow.
    // An unknown line ends the blocks, so a block after it is never read.
    const Case cases[] = {
        {"AfterTheCells", BlockLines(1), 1, false},
        {"AfterTheTemperatures", Lines({"@TEMPERATURES", "1", "20"}) + BlockLines(0), 0, false},
        {"AfterTheSource", Lines({"@SOURCE", "doc", "t", "p", "0", "0"}) + BlockLines(1), 1, true},
        {"AfterAnUnknownLine", Lines({"x"}) + BlockLines(1), std::nullopt, false},
        {"WithoutTheLastLineEnd", Lines({"@NORM"}) + kVessels, 1, false},
        {"NoBlock", "", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        WriteBytes(folder / "in.ani", FreshFileBytes() + c.after);
        CodeTarget loaded;
        // Starts with the opposite of the expected code, so the load must overwrite it. The value
        // is 1 when expecting 0 or none, and 0 when expecting 1; with no code expected the 1 must
        // be cleared.
        loaded.designCode = 1 - c.code.value_or(0);
        const files::LoadResult result = LoadPropertyFile(folder / "in.ani", loaded);
        ASSERT_TRUE(result.loaded);
        // None of these files is damaged, so neither problem text may be set.
        EXPECT_EQ(result.designCodeProblem, u"");
        EXPECT_EQ(result.sourceProblem, u"");
        EXPECT_EQ(loaded.designCode, c.code);
        // Only AfterTheSource has a source block; in every other case the document must stay
        // empty.
        EXPECT_EQ(loaded.source.document, c.withSource ? u"doc" : u"");
        // The cells and texts equal a fresh window's, so the block after them was not read as
        // table data.
        EXPECT_EQ(static_cast<const FakeTarget&>(loaded), FakeTarget::Fresh());
    }
}

// A damaged block: the bytes after the last cell and the designCodeProblem text expected.
struct DamagedCase {
    const char* name;
    std::string after;  // lines after the last cell
    std::u16string problem;
};

// Every non-empty problem starts with this prefix and ends by saying that the code was chosen from
// the factors.
const std::u16string kDamaged = u"Нормы расчета в файле повреждены: ";

// clang-format off
const DamagedCase kDamagedCases[] = {
    {"EndsAfterTheMarker",      Lines({"@NORM"}),                 kDamaged + u"нет обозначения норм; нормы выбраны по коэффициентам запаса."},
    {"UnknownCode",             Lines({"@NORM", "\xC3\xCE\xD1\xD2 34233.1"}), kDamaged + u"неизвестные нормы «ГОСТ 34233.1»; нормы выбраны по коэффициентам запаса."},
    {"NameInsteadOfIdentity",   Lines({"@NORM", "\xC3\xCE\xD1\xD2 14249-89 (\xF1\xEE\xF1\xF3\xE4\xFB)"}),
     kDamaged + u"неизвестные нормы «ГОСТ 14249-89 (сосуды)»; нормы выбраны по коэффициентам запаса."},
    {"MarkerWithABlankIsNoBlock", Lines({"@NORM ", kVessels}),    u""},
};
// clang-format on

class DamagedDesignCodeTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedDesignCodeTest, TableLoadsAndTheCodeFollowsTheFactors) {
    const DamagedCase& p = GetParam();
    ScratchFolder folder;
    WriteBytes(folder / "in.ani", FreshFileBytes() + p.after);
    CodeTarget loaded;
    // Starts with code 1, so the expected nullopt proves that a damaged block clears the code
    // instead of keeping the old one.
    loaded.designCode = 1;
    const files::LoadResult result = LoadPropertyFile(folder / "in.ani", loaded);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(static_cast<const FakeTarget&>(loaded), FakeTarget::Fresh());
    // In every case, including a marker with a trailing blank that is no block at all, the loaded
    // code is empty.
    EXPECT_EQ(loaded.designCode, std::nullopt);
    EXPECT_EQ(result.designCodeProblem, p.problem);
}

// The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedDesignCodeTest, ::testing::ValuesIn(kDamagedCases),
                         [](const ::testing::TestParamInfo<DamagedCase>& param) { return param.param.name; });

}  // namespace
