/*
 * Checks how the report particulars' @SIGN block is saved and loaded: it is written after any
 * temperature and source blocks, read back whole, round-tripped with every other trailing block,
 * omitted when empty, kept to one line per field, partly kept when damaged, and reported when a
 * character falls outside the code page. Each test saves or writes bytes into a ScratchFolder and
 * loads them into SignTarget, a FakeTarget that keeps each trailing block in a plain field. The
 * expected bytes are always built as FreshFileBytes() followed by the trailing blocks, so the base
 * table stays the same in every case.
 */
#include "files/SignatureBlock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/PropertyFile.h"
#include "files/Substitutes.h"
#include "files/TableTarget.h"
#include "tests/files/TestSupport.h"

namespace {

using files_test::FakeTarget;
using files_test::FreshFileBytes;
using files_test::Lines;
using files_test::ReadBytes;
using files_test::ScratchFolder;
using files_test::WriteBytes;

// The fake window with every trailing block.
class SignTarget : public FakeTarget {
public:
    // The overrides below read and write these fields, so a test sets them before a save and
    // compares them after a load.
    std::vector<std::u16string> temperatures;
    core::DataSource source;
    core::ReportSignature signature;

    std::vector<std::u16string> Temperatures() const override { return temperatures; }
    void SetTemperatures(std::vector<std::u16string> list) override { temperatures = std::move(list); }
    core::DataSource Source() const override { return source; }
    void SetSource(core::DataSource from) override { source = std::move(from); }
    core::ReportSignature Signature() const override { return signature; }
    void SetSignature(core::ReportSignature from) override { signature = std::move(from); }
};

// The assignment through FakeTarget& copies only the base part, so the three trailing fields stay
// empty and a save writes only the blocks the test then sets.
SignTarget Fresh() {
    SignTarget t;
    static_cast<FakeTarget&>(t) = FakeTarget::Fresh();
    return t;
}

// Fields in the order object, number, performed by, performed date, checked by, checked date, as
// Fields() takes them; the empty checked date still counts as one of the six.
core::ReportSignature Sample() {
    return {u"Сосуд В-1", u"РР-12/3", u"Иванов И. И.", u"17.12.2026", u"Петров П. П.", u""};
}

// The sample's block in Windows-1251.
std::string SampleBlock() {
    // Must stay in step with Sample(): the count "6" covers the trailing empty text, which is
    // still written as its own empty line.
    return Lines({"@SIGN", "6", "\xD1\xEE\xF1\xF3\xE4 \xC2-1", "\xD0\xD0-12/3", "\xC8\xE2\xE0\xED\xEE\xE2 \xC8. \xC8.",
                  "17.12.2026", "\xCF\xE5\xF2\xF0\xEE\xE2 \xCF. \xCF.", ""});
}

// Written after every block before it, read back whole; a reader that knows
// no trailing block reads the same table.
TEST(SignatureBlock, WrittenLastAndReadBack) {
    // Only the document is set, which the writer gives as the document, two empty texts and two
    // zeros.
    core::DataSource source;
    source.document = u"doc";
    struct Case {
        const char* name;
        std::vector<std::u16string> temperatures;
        core::DataSource source;
        std::string between;
    };
    // between is the bytes expected between the fresh table and the @SIGN block; empty for
    // "Alone".
    const Case cases[] = {
        {"Alone", {}, {}, ""},
        {"AfterTemperatures", {u"20", u"150"}, {}, Lines({"@TEMPERATURES", "2", "20", "150"})},
        {"AfterSource", {}, source, Lines({"@SOURCE", "doc", "", "", "0", "0"})},
        {"AfterBoth", {u"20"}, source, Lines({"@TEMPERATURES", "1", "20", "@SOURCE", "doc", "", "", "0", "0"})},
        // A design temperature typed as the marker is a temperature.
        {"MarkerTypedAsATemperature", {u"20", u"@SIGN"}, {}, Lines({"@TEMPERATURES", "2", "20", "@SIGN"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        SignTarget t = Fresh();
        t.temperatures = c.temperatures;
        t.source = c.source;
        t.signature = Sample();
        SavePropertyFile(folder / "s.ani", t);
        // The @SIGN block comes last in every case, after whatever between holds.
        EXPECT_EQ(ReadBytes(folder / "s.ani"), FreshFileBytes() + c.between + SampleBlock());

        SignTarget loaded;
        const files::LoadResult result = LoadPropertyFile(folder / "s.ani", loaded);
        ASSERT_TRUE(result.loaded);
        EXPECT_EQ(result.signatureProblem, u"");
        EXPECT_EQ(result.sourceProblem, u"");
        EXPECT_EQ(result.temperatureProblem, u"");
        EXPECT_EQ(loaded.signature, t.signature);
        EXPECT_EQ(loaded.source, t.source);
        EXPECT_EQ(loaded.temperatures, t.temperatures);
        EXPECT_EQ(static_cast<const FakeTarget&>(loaded), static_cast<const FakeTarget&>(t));

        // Compared with FakeTarget::Fresh() because Fresh() gave t that same base, so any change
        // here would come from the trailing blocks.
        FakeTarget plain;
        ASSERT_TRUE(LoadPropertyFile(folder / "s.ani", plain).loaded);
        EXPECT_EQ(plain, FakeTarget::Fresh());
    }
}

// Every trailing block at once, in the writer's order (the marks' sources
// inside the data source, then the particulars, then the design code): each
// is read whole, and a save writes the file again byte for byte. Today's
// codes are what their factors say, so the code's block is read but not
// written again (a file without it round-trips whole).
TEST(SignatureBlock, EveryTrailingBlockRoundTripsInOrder) {
    // upToSign is also what a save must write, so the @NORM block is added only to the input file.
    const std::string upToSign =
        FreshFileBytes() + Lines({"@TEMPERATURES", "1", "20"}) +
        Lines({"@SOURCE", "doc", "t", "p", "0", "2",  "250", "191,5", "410", "60",  "330", "480",
               "@FROM",   "0",   "0", "4", "2", "20", "340", "490",   "100", "320", "470"}) +
        SampleBlock();
    // "ПНАЭ Г-7-002-86" in Windows-1251, the code of the fresh file's factors.
    const std::string code = Lines({"@NORM", "\xCF\xCD\xC0\xDD \xC3-7-002-86"});
    for (const bool withCode : {false, true}) {
        SCOPED_TRACE(withCode ? "WithTheCodesBlock" : "WithoutTheCodesBlock");
        ScratchFolder folder;
        WriteBytes(folder / "in.ani", upToSign + (withCode ? code : ""));
        files::TableTarget loaded;
        const files::LoadResult result = LoadPropertyFile(folder / "in.ani", loaded);
        ASSERT_TRUE(result.loaded);
        EXPECT_EQ(result.temperatureProblem, u"");
        EXPECT_EQ(result.sourceProblem, u"");
        EXPECT_EQ(result.signatureProblem, u"");
        EXPECT_EQ(result.designCodeProblem, u"");
        EXPECT_EQ(loaded.temperatures, std::vector<std::u16string>{u"20"});
        EXPECT_EQ(loaded.source.document, u"doc");
        ASSERT_EQ(loaded.source.interpolated.size(), 2U);
        EXPECT_EQ(loaded.source.interpolated[1].row, 4);
        ASSERT_EQ(loaded.source.interpolated[1].from.size(), 2U);
        EXPECT_EQ(loaded.source.interpolated[1].from[1].temperature, u"100");
        EXPECT_EQ(loaded.signature, Sample());
        // A present @NORM block loads as code 0; without it designCode stays empty.
        EXPECT_EQ(loaded.designCode, withCode ? std::optional<int>(0) : std::nullopt);

        SavePropertyFile(folder / "out.ani", loaded);
        // Both loops expect upToSign, so the @NORM block read in the second loop is not written
        // again.
        EXPECT_EQ(ReadBytes(folder / "out.ani"), upToSign);
    }
}

// No particulars: today's bytes, and a load empties what the window had.
TEST(SignatureBlock, EmptyParticularsWriteTheFileAsBefore) {
    ScratchFolder folder;
    SignTarget t = Fresh();
    // The signature stays empty, so the expected bytes end at the temperature block, with no @SIGN
    // block.
    t.temperatures = {u"20"};
    SavePropertyFile(folder / "plain.ani", t);
    EXPECT_EQ(ReadBytes(folder / "plain.ani"), FreshFileBytes() + Lines({"@TEMPERATURES", "1", "20"}));
    SignTarget loaded;
    // Preset so that the check below shows the load clearing particulars when the file has no
    // @SIGN block.
    loaded.signature = Sample();
    ASSERT_TRUE(LoadPropertyFile(folder / "plain.ani", loaded).loaded);
    EXPECT_TRUE(loaded.signature.Empty());
}

// A line break typed into a field stays one line of the file, as in every text.
TEST(SignatureBlock, LineBreakInAFieldIsWrittenAsABlank) {
    ScratchFolder folder;
    SignTarget t = Fresh();
    // The "\r\n" turns into two blanks and the "\n" into one, giving the double space in the
    // expected text; the "@SOURCE" inside then sits mid-line and starts no block, so source stays
    // empty.
    t.signature.object = u"Сосуд\r\n@SOURCE\nВ-1";
    SavePropertyFile(folder / "s.ani", t);
    SignTarget loaded;
    const files::LoadResult result = LoadPropertyFile(folder / "s.ani", loaded);
    EXPECT_EQ(result.signatureProblem, u"");
    EXPECT_EQ(loaded.signature.object, u"Сосуд  @SOURCE В-1");
    EXPECT_TRUE(loaded.source.Empty());
}

struct DamagedCase {
    const char* name;
    std::string after;  // lines after the last cell
    // The particulars expected after the load, which replace the Sample() preset the test starts
    // with.
    core::ReportSignature kept;
    // Empty when the load reports nothing; otherwise kDamaged followed by the case's message.
    std::u16string problem;
};

const std::u16string kDamaged = u"Реквизиты отчета в файле повреждены: ";

// Fields not given stay empty, so Fields(u"obj", u"N1") sets only the object and the number.
core::ReportSignature Fields(std::u16string object, std::u16string number = {}, std::u16string performed = {},
                             std::u16string performedDate = {}, std::u16string checked = {},
                             std::u16string checkedDate = {}) {
    return {std::move(object),        std::move(number),  std::move(performed),
            std::move(performedDate), std::move(checked), std::move(checkedDate)};
}

// clang-format off
const DamagedCase kDamagedCases[] = {
    {"NoBlockOfThisKind",     Lines({"@SIGN ", "6", "a"}), {}, u""},
    {"EndsAfterTheMarker",    Lines({"@SIGN"}), {}, kDamaged + u"число строк отсутствует; реквизиты не загружены."},
    {"CountNotANumber",       Lines({"@SIGN", "x", "a"}), {},
     kDamaged + u"число строк «x» не является числом строк; реквизиты не загружены."},
    {"CountNegative",         Lines({"@SIGN", "-1"}), {},
     kDamaged + u"число строк «-1» не является числом строк; реквизиты не загружены."},
    {"CutAfterTwoTexts",      Lines({"@SIGN", "6", "obj", "N1"}), Fields(u"obj", u"N1"),
     kDamaged + u"файл кончился после 2 из 6 строк; загружено имеющееся."},
    {"FewerTextsAreAllKept",  Lines({"@SIGN", "3", "obj", "N1", "me"}), Fields(u"obj", u"N1", u"me"), u""},
    {"LaterFieldsPassedOver", Lines({"@SIGN", "8", "o", "n", "p", "pd", "c", "cd", "x", "y"}),
     Fields(u"o", u"n", u"p", u"pd", u"c", u"cd"), u""},
    {"AfterASource",          Lines({"@SOURCE", "doc", "t", "p", "0", "0", "@SIGN", "1", "o"}), Fields(u"o"), u""},
    {"BeforeADesignCode",     Lines({"@SIGN", "1", "o", "@NORM", "x"}), Fields(u"o"), u""},
    {"LastLineWithoutEnd",    Lines({"@SIGN", "2", "o"}) + "n", Fields(u"o", u"n"), u""},
};
// clang-format on

class DamagedSignatureTest : public ::testing::TestWithParam<DamagedCase> {};

// Whatever the block holds, the load succeeds and the base table equals the fresh one. Only the
// particulars and the message differ: a marker with a trailing blank is not a block at all, a bad
// count loads nothing, a cut block keeps what it has, and texts beyond the sixth are skipped.
TEST_P(DamagedSignatureTest, TableLoadsAndWhatTheBlockHasIsKept) {
    const DamagedCase& p = GetParam();
    ScratchFolder folder;
    WriteBytes(folder / "in.ani", FreshFileBytes() + p.after);
    SignTarget loaded;
    loaded.signature = Sample();
    const files::LoadResult result = LoadPropertyFile(folder / "in.ani", loaded);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(static_cast<const FakeTarget&>(loaded), FakeTarget::Fresh());
    EXPECT_EQ(loaded.signature, p.kept);
    EXPECT_EQ(result.signatureProblem, p.problem);
}

// Each case's name becomes the test's name, so names must be unique and valid as gtest names.
INSTANTIATE_TEST_SUITE_P(Blocks, DamagedSignatureTest, ::testing::ValuesIn(kDamagedCases),
                         [](const ::testing::TestParamInfo<DamagedCase>& param) { return param.param.name; });

// A character the code page lacks is asked about and shown as stored, like every text.
TEST(SignatureBlock, TextsOutsideTheCodePageAreListedAndStored) {
    SignTarget t = Fresh();
    // One character outside the code page in one field, so exactly one text is found.
    t.signature.checkedBy = u"Łukasz";
    const std::vector<files::UnencodableText> found = files::UnencodableTexts(t);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].part, files::UnencodableText::Part::Signature);
    // The question names the particulars, the field's label and the typed text.
    EXPECT_NE(files::SubstitutesQuestion(found).find(u"Реквизиты отчета, «Проверил»: «Łukasz»"), std::u16string::npos);
    // Replaces the field with its stored form, which the next lines check is no longer the typed
    // text.
    files::ShowStoredTexts(t, found);
    EXPECT_EQ(t.signature.checkedBy, found[0].stored);
    EXPECT_NE(t.signature.checkedBy, u"Łukasz");
}

}  // namespace
