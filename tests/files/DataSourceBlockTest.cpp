/*
 * Checks how the data-source block is written after a property file's cells and temperature list,
 * and how LoadPropertyFile reads it back. SourceTarget adds a temperature list and a DataSource to
 * FakeTarget, so SavePropertyFile and LoadPropertyFile reach these parts through its overrides.
 * Fresh() starts it from FakeTarget's fresh state. Each test saves the target, or writes bytes by
 * hand, into a ScratchFolder and compares them with FreshFileBytes plus the expected block lines.
 * It then loads them into a new target and checks the source, the temperatures and the problem
 * texts in LoadResult. The damaged cases append hand-made lines after the last cell. They check
 * that the table still loads, that the fields read before the damage are kept, and which problem
 * is reported.
 */
#include "files/DataSourceBlock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "files/PropertyFile.h"
#include "tests/files/TestSupport.h"

namespace {

using files_test::FakeTarget;
using files_test::FreshFileBytes;
using files_test::Lines;
using files_test::ReadBytes;
using files_test::ScratchFolder;
using files_test::WriteBytes;

// The fake window with a list of temperatures and a data source.
class SourceTarget : public FakeTarget {
public:
    // The saver reads this list and the loader replaces it whole, both through the two overrides
    // below.
    std::vector<std::u16string> temperatures;
    // Empty by default. An empty source makes the saver write no block at all, as
    // EmptySourceWritesTheFileAsBefore shows.
    core::DataSource source;

    std::vector<std::u16string> Temperatures() const override { return temperatures; }
    void SetTemperatures(std::vector<std::u16string> list) override { temperatures = std::move(list); }
    core::DataSource Source() const override { return source; }
    void SetSource(core::DataSource from) override { source = std::move(from); }
};

// Copies FakeTarget::Fresh() into the base part only. The table, texts and counts are those of a
// fresh window, while the two added fields stay empty.
SourceTarget Fresh() {
    SourceTarget t;
    // The cast makes the assignment target the FakeTarget subobject. SourceTarget's own copy
    // assignment takes only a SourceTarget.
    static_cast<FakeTarget&>(t) = FakeTarget::Fresh();
    return t;
}

// Fills every field once, with a two-line note and one interpolated row, so each part of the
// block's layout appears in SampleBlock.
core::DataSource Sample() {
    core::DataSource s;
    s.document = u"ГОСТ 34233.1-2017";
    s.clause = u"табл. Б.2";
    s.product = u"лист, 4-20 мм";
    // The note has a line break, so the block stores it as a line count followed by that many
    // lines (the "2" in SampleBlock).
    s.note = u"для сварных швов\nкоэффициент 0,9";
    // One mark with no row and no source rows. The block therefore ends with the count "1" and the
    // mark's three texts, with no "@FROM" list after them.
    s.interpolated = {{u"60", u"330", u"480"}};
    return s;
}

// The sample's block in Windows-1251.
std::string SampleBlock() {
    // The order follows Sample's fields: marker, document, clause, product, note line count 2, the
    // two note lines, mark count 1, then the mark's three texts.
    return Lines({"@SOURCE", "\xC3\xCE\xD1\xD2 34233.1-2017", "\xF2\xE0\xE1\xEB. \xC1.2",
                  "\xEB\xE8\xF1\xF2, 4-20 \xEC\xEC", "2", "\xE4\xEB\xFF \xF1\xE2\xE0\xF0\xED\xFB\xF5 \xF8\xE2\xEE\xE2",
                  "\xEA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2 0,9", "1", "60", "330", "480"});
}

// Saves with and without a temperature list, checks the exact bytes, then loads the file back into
// a target that knows the block and into one that does not.
TEST(DataSourceBlock, WrittenAfterTheTemperaturesAndReadBack) {
    struct Case {
        const char* name;
        std::vector<std::u16string> temperatures;
        std::string between;  // the temperatures' block
    };
    // In the first case the temperature block sits between the cells and the source block. In the
    // second case an empty list writes no temperature block, so the source follows the last cell
    // directly.
    const Case cases[] = {
        {"WithTemperatures", {u"20", u"150"}, Lines({"@TEMPERATURES", "2", "20", "150"})},
        {"WithoutTemperatures", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        SourceTarget t = Fresh();
        t.temperatures = c.temperatures;
        t.source = Sample();
        SavePropertyFile(folder / "s.ani", t);
        // The source block always comes after the temperature block. Here that gives a fresh file,
        // then `between`, then SampleBlock.
        EXPECT_EQ(ReadBytes(folder / "s.ani"), FreshFileBytes() + c.between + SampleBlock());

        // The document starts non-empty, so an equal source after the load proves the load
        // replaced it rather than merged into it.
        SourceTarget loaded;
        loaded.source.document = u"old";
        const files::LoadResult result = LoadPropertyFile(folder / "s.ani", loaded);
        ASSERT_TRUE(result.loaded);
        EXPECT_EQ(result.sourceProblem, u"");
        EXPECT_EQ(result.temperatureProblem, u"");
        EXPECT_EQ(loaded.source, t.source);
        EXPECT_EQ(loaded.temperatures, t.temperatures);
        // Compares only the FakeTarget parts, so the cells and texts must come through unchanged
        // with the extra blocks present.
        EXPECT_EQ(static_cast<const FakeTarget&>(loaded), static_cast<const FakeTarget&>(t));

        // A reader that knows neither block reads the same table.
        FakeTarget plain;
        ASSERT_TRUE(LoadPropertyFile(folder / "s.ani", plain).loaded);
        // The plain reader's table equals a fresh one, so neither block's lines were taken as
        // cells.
        EXPECT_EQ(plain, FakeTarget::Fresh());
    }
}

// The block's marker typed as a design temperature is one of the texts: the
// count says so, and the file ends or the real block starts right after them.
TEST(DataSourceBlock, MarkerTypedAsATemperatureIsReadBackAsOne) {
    struct Case {
        const char* name;
        std::vector<std::u16string> temperatures;
        bool withSource;
    };
    // Each list holds the source marker as a temperature text. Only the count before the texts
    // tells the reader it is a temperature, and only the line after the counted texts may start a
    // real source block.
    const Case cases[] = {
        {"InTheMiddleWithASource", {u"20", u"@SOURCE", u"150"}, true},
        {"InTheMiddleWithoutASource", {u"20", u"@SOURCE", u"150"}, false},
        {"LastWithASource", {u"20", u"@SOURCE"}, true},
        {"AloneWithoutASource", {u"@SOURCE"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        SourceTarget t = Fresh();
        t.temperatures = c.temperatures;
        // Without a source nothing follows the temperatures, so in AloneWithoutASource the marker
        // text is the file's last line.
        if (c.withSource) t.source = Sample();
        SavePropertyFile(folder / "s.ani", t);
        SourceTarget loaded;
        const files::LoadResult result = LoadPropertyFile(folder / "s.ani", loaded);
        ASSERT_TRUE(result.loaded);
        EXPECT_EQ(result.temperatureProblem, u"");
        EXPECT_EQ(result.sourceProblem, u"");
        EXPECT_EQ(loaded.temperatures, t.temperatures);
        // An empty expected source in the cases without one proves the marker text did not start a
        // block.
        EXPECT_EQ(loaded.source, t.source);
    }
}

// A note of many lines (a pasted excerpt) is read back whole, and the marks after it.
TEST(DataSourceBlock, LongNoteIsReadBackWhole) {
    ScratchFolder folder;
    SourceTarget t = Fresh();
    t.source = Sample();
    t.source.note.clear();
    // Builds "0\n1\n...\n20000": 20001 lines, so the note's count line reads 20001 and the reader
    // must take all of them before the mark count.
    for (int i = 0; i < 20'001; ++i) t.source.note += (i > 0 ? u"\n" : u"") + core::IntToStr(i);
    SavePropertyFile(folder / "s.ani", t);
    SourceTarget loaded;
    const files::LoadResult result = LoadPropertyFile(folder / "s.ani", loaded);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(result.sourceProblem, u"");
    // Equality covers the mark after the note as well, so a reader that stopped early inside the
    // note would fail here.
    EXPECT_EQ(loaded.source, t.source);
}

// Marks that know their source rows, or name their rows, add the rows after
// the marks; a block without them stays as it was (the sample's bytes above).
TEST(DataSourceBlock, MarkSourcesFollowTheMarksAndAreReadBack) {
    ScratchFolder folder;
    SourceTarget t = Fresh();
    t.source = Sample();
    // `older` names no row and no source rows; `made` names row 4 and two source rows. Only `made`
    // carries real content in the "@FROM" list.
    core::InterpolatedRow older{u"250", u"191,5", u"410"};
    core::InterpolatedRow made{u"60", u"330", u"480"};
    made.row = 4;
    made.from = {{u"20", u"340", u"490"}, {u"100", u"320", u"470"}};
    t.source.interpolated = {older, made};
    SavePropertyFile(folder / "s.ani", t);
    const std::string block = SampleBlock();
    // The expected bytes are the sample block without its last four lines (count 1 and one mark),
    // then count 2 and both marks. The "@FROM" list follows, with each mark's row and source count
    // in turn: 0 and 0 for `older`, then 4 and 2 and the two source rows' three texts each.
    EXPECT_EQ(ReadBytes(folder / "s.ani"), FreshFileBytes() +
                                               block.substr(0, block.size() - Lines({"1", "60", "330", "480"}).size()) +
                                               Lines({"2", "250", "191,5", "410", "60", "330", "480", "@FROM", "0", "0",
                                                      "4", "2", "20", "340", "490", "100", "320", "470"}));
    SourceTarget loaded;
    const files::LoadResult result = LoadPropertyFile(folder / "s.ani", loaded);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(result.sourceProblem, u"");
    // The loaded marks must keep their row and source rows, not only their three texts.
    EXPECT_EQ(loaded.source, t.source);
}

// No source: the file is byte for byte what it was, and a load empties the
// source the window had.
TEST(DataSourceBlock, EmptySourceWritesTheFileAsBefore) {
    ScratchFolder folder;
    // Fresh() has an empty source, so the bytes must equal those of a fresh file with nothing
    // appended.
    SavePropertyFile(folder / "plain.ani", Fresh());
    EXPECT_EQ(ReadBytes(folder / "plain.ani"), FreshFileBytes());
    SourceTarget loaded;
    // The target starts with the sample source. A file without a block must leave it empty rather
    // than keep the old one.
    loaded.source = Sample();
    ASSERT_TRUE(LoadPropertyFile(folder / "plain.ani", loaded).loaded);
    EXPECT_TRUE(loaded.source.Empty());
}

// One damaged file. `after` is appended after a fresh file's last cell, `kept` is the source the
// reader must still set, and `problem` is the expected sourceProblem (empty when the reader finds
// nothing wrong).
struct DamagedCase {
    const char* name;
    std::string after;  // lines after the last cell
    core::DataSource kept;
    std::u16string problem;
};

// Only the texts are set. Omitted ones and `interpolated` stay empty, as when a reader stops
// before the marks.
core::DataSource Texts(std::u16string document, std::u16string clause = {}, std::u16string product = {},
                       std::u16string note = {}) {
    core::DataSource s;
    s.document = std::move(document);
    s.clause = std::move(clause);
    s.product = std::move(product);
    s.note = std::move(note);
    return s;
}

// Every non-empty problem text starts with this prefix; the rest names what was missing or wrong.
const std::u16string kDamaged = u"Источник данных в файле поврежден: ";

// Appends one mark with the sample mark's three texts and the given row and source rows, for the
// cases that end inside or after the "@FROM" list.
core::DataSource WithMark(core::DataSource s, int row, std::vector<core::SourceRow> from) {
    core::InterpolatedRow mark{u"60", u"330", u"480"};
    mark.row = row;
    mark.from = std::move(from);
    s.interpolated.push_back(std::move(mark));
    return s;
}

// clang-format off
const DamagedCase kDamagedCases[] = {
    {"OtherLinesAreIgnored",   Lines({"@SOURCE ", "doc"}), {}, u""},
    {"EndsAfterTheMarker",     Lines({"@SOURCE"}), {}, kDamaged + u"нет документа; загружено имеющееся."},
    {"EndsAfterTheDocument",   Lines({"@SOURCE", "doc"}), Texts(u"doc"), kDamaged + u"нет таблицы; загружено имеющееся."},
    {"NoteCountNotANumber",    Lines({"@SOURCE", "doc", "t", "p", "x"}), Texts(u"doc", u"t", u"p"),
     kDamaged + u"число строк примечания «x» не является числом строк; загружено имеющееся."},
    {"NoteCutShort",           Lines({"@SOURCE", "doc", "t", "p", "3", "a", "b"}), Texts(u"doc", u"t", u"p", u"a\nb"),
     kDamaged + u"примечание оборвано; загружено имеющееся."},
    {"RowsCountMissing",       Lines({"@SOURCE", "doc", "t", "p", "0"}), Texts(u"doc", u"t", u"p"),
     kDamaged + u"число интерполированных строк отсутствует; загружено имеющееся."},
    {"AfterTemperaturesToo",   Lines({"@TEMPERATURES", "1", "20", "@SOURCE", "doc"}), Texts(u"doc"),
     kDamaged + u"нет таблицы; загружено имеющееся."},
    {"LastLineWithoutLineEnd", Lines({"@SOURCE", "doc", "t", "p", "0"}) + "0", Texts(u"doc", u"t", u"p"), u""},
    {"SourcesEndAfterTheMarker", Lines({"@SOURCE", "doc", "t", "p", "0", "1", "60", "330", "480", "@FROM"}),
     WithMark(Texts(u"doc", u"t", u"p"), 0, {}),
     kDamaged + u"номер интерполированной строки отсутствует; загружено имеющееся."},
    {"SourcesOfOneRow",        Lines({"@SOURCE", "doc", "t", "p", "0", "1", "60", "330", "480", "@FROM", "2", "1"}),
     WithMark(Texts(u"doc", u"t", u"p"), 2, {}),
     kDamaged + u"число исходных строк «1» не равно ни 0, ни 2; загружено имеющееся."},
    {"SourcesCutShort",        Lines({"@SOURCE", "doc", "t", "p", "0", "1", "60", "330", "480", "@FROM", "2", "2",
                                      "20", "340", "490", "100"}),
     WithMark(Texts(u"doc", u"t", u"p"), 2, {}),
     kDamaged + u"список исходных строк оборван; загружено имеющееся."},
    {"OtherLineAfterTheMarks", Lines({"@SOURCE", "doc", "t", "p", "0", "1", "60", "330", "480", "@NEXT", "1"}),
     WithMark(Texts(u"doc", u"t", u"p"), 0, {}), u""},
};
// clang-format on

class DamagedSourceTest : public ::testing::TestWithParam<DamagedCase> {};

// The table must equal a fresh one in every case, so damage in the block never reaches the cells.
// The source must equal p.kept, which holds what was read before the damage.
TEST_P(DamagedSourceTest, TableLoadsAndWhatTheBlockHasIsKept) {
    const DamagedCase& p = GetParam();
    ScratchFolder folder;
    // The bytes are written directly rather than saved, so they can hold layouts the saver never
    // produces.
    WriteBytes(folder / "in.ani", FreshFileBytes() + p.after);
    SourceTarget loaded;
    const files::LoadResult result = LoadPropertyFile(folder / "in.ani", loaded);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(static_cast<const FakeTarget&>(loaded), FakeTarget::Fresh());
    EXPECT_EQ(loaded.source, p.kept);
    EXPECT_EQ(result.sourceProblem, p.problem);
}

// The lambda makes each case's name the test's name, so a failure points at the case.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSourceTest, ::testing::ValuesIn(kDamagedCases),
                         [](const ::testing::TestParamInfo<DamagedCase>& param) { return param.param.name; });

}  // namespace
