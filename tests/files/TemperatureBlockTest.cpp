/*
 * Tests how the list of design temperatures is stored in a property file. The list goes in as an
 * "@TEMPERATURES" block after the table's last cell: the marker, a count, then one text per line.
 * Each test writes or saves a file in a scratch folder and loads it into a ListTarget. It then
 * checks the table, the list and the LoadResult's temperatureProblem text. Damaged blocks never
 * stop the table from loading; they keep what they hold and are reported, and the next save writes
 * them back as a sound block. The last test runs the load command through a fake host, which shows
 * the report as one message.
 */
#include "files/TemperatureBlock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/FileCommands.h"
#include "files/PropertyFile.h"
#include "tests/files/TestSupport.h"

namespace {

using files_test::FakeTarget;
using files_test::FreshFileBytes;
using files_test::Lines;
using files_test::ReadBytes;
using files_test::ScratchFolder;
using files_test::WriteBytes;

// The fake window with a list of design temperatures.
class ListTarget : public FakeTarget {
public:
    // Read by the writer through Temperatures() and replaced by the reader through
    // SetTemperatures().
    std::vector<std::u16string> temperatures;
    // Lets a test see that a file without a block still sets the list, once, to empty.
    int setTemperaturesCalls = 0;

    std::vector<std::u16string> Temperatures() const override { return temperatures; }
    void SetTemperatures(std::vector<std::u16string> list) override {
        ++setTemperaturesCalls;
        temperatures = std::move(list);
    }
};

// Assigning through the FakeTarget reference overwrites only the base part, so the texts and cells
// come from Fresh() and the list starts empty.
ListTarget FreshList() {
    ListTarget t;
    static_cast<FakeTarget&>(t) = FakeTarget::Fresh();
    return t;
}

// The file of a fresh window with the temperatures 20, " 37,5", "150 °C".
std::string FreshWithListBytes() {
    // Three texts under a count of 3; the leading blank of " 37,5" must survive both ways.
    return FreshFileBytes() + Lines({"@TEMPERATURES", "3", "20", " 37,5",
                                     "150 \xB0"
                                     "C"});
}

TEST(TemperatureBlock, ListIsWrittenAfterTheLastCellAndReadBack) {
    ScratchFolder folder;
    ListTarget t = FreshList();
    // A leading blank and a character beyond ASCII, so the texts must pass through unchanged.
    t.temperatures = {u"20", u" 37,5", u"150 °C"};
    SavePropertyFile(folder / "list.ani", t);
    EXPECT_EQ(ReadBytes(folder / "list.ani"), FreshWithListBytes());

    ListTarget loaded;
    // "old" would stay visible if the load failed to replace the list.
    loaded.temperatures = {u"old"};
    const files::LoadResult result = LoadPropertyFile(folder / "list.ani", loaded);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(result.temperatureProblem, u"");
    // Casting to the base selects FakeTarget's operator==, which compares the table and texts but
    // not the list; the list is checked on the next line.
    EXPECT_EQ(static_cast<const FakeTarget&>(loaded), static_cast<const FakeTarget&>(t));
    EXPECT_EQ(loaded.temperatures, t.temperatures);

    // Saving what was loaded must give the same bytes, so a load-save cycle changes nothing.
    SavePropertyFile(folder / "again.ani", loaded);
    EXPECT_EQ(ReadBytes(folder / "again.ani"), FreshWithListBytes());
}

// A file without a list: the bytes of every earlier writer, and loading it
// empties a list that was there.
TEST(TemperatureBlock, EmptyListWritesTheFileAsBeforeAndClearsTheList) {
    ScratchFolder folder;
    // With an empty list the writer adds no block, so the bytes equal those of a plain fresh file.
    SavePropertyFile(folder / "plain.ani", FreshList());
    EXPECT_EQ(ReadBytes(folder / "plain.ani"), FreshFileBytes());

    ListTarget loaded;
    loaded.temperatures = {u"20"};
    ASSERT_TRUE(LoadPropertyFile(folder / "plain.ani", loaded).loaded);
    // One call with an empty list is what clears the "20" set above.
    EXPECT_EQ(loaded.setTemperaturesCalls, 1);
    EXPECT_TRUE(loaded.temperatures.empty());
}

// A reader that knows nothing of the list (a target without it) loads the
// same table from a file with it as from one without.
TEST(TemperatureBlock, TargetWithoutAListReadsTheTableAlone) {
    ScratchFolder folder;
    WriteBytes(folder / "list.ani", FreshWithListBytes());
    FakeTarget plain;
    // A plain FakeTarget takes no list, yet the table must still come out exactly as Fresh().
    ASSERT_TRUE(LoadPropertyFile(folder / "list.ani", plain).loaded);
    EXPECT_EQ(plain, FakeTarget::Fresh());
}

// One damaged-block case: name becomes the test's suffix, texts is the list expected after
// loading, and problem is the expected report, empty where the block loads without complaint.
struct DamagedCase {
    const char* name;
    std::string after;  // lines after the last cell
    std::vector<std::u16string> texts;
    std::u16string problem;
};

// The shared opening of every report; adjacent literals join it to each case's tail, and the macro
// is undefined once the table ends.
#define DAMAGED u"Список расчетных температур в файле поврежден: "
// clang-format off
const DamagedCase kDamaged[] = {
    {"OtherLinesAfterTheCellsAreIgnored", Lines({"something else", "2", "20"}), {}, u""},
    // Blocks the writer never writes: reported, and what they hold is kept.
    {"MarkerWithABlank", Lines({"@TEMPERATURES ", "1", "20"}), {u"20"}, DAMAGED "метка «@TEMPERATURES »; загружены имеющиеся."},
    {"MarkerInLowerCase", Lines({" @temperatures", "2", "20", "30"}), {u"20", u"30"}, DAMAGED "метка « @temperatures»; загружены имеющиеся."},
    {"CrAloneEndsTheLines", "@TEMPERATURES\r2\r20\r37,5\r", {u"20", u"37,5"}, DAMAGED "строки кончаются одним символом CR; загружены имеющиеся."},
    {"CrAloneAfterOneText", Lines({"@TEMPERATURES", "2", "20"}) + "30\r", {u"20", u"30"}, DAMAGED "строки кончаются одним символом CR; загружены имеющиеся."},
    {"CountNotANumber", Lines({"@TEMPERATURES", "two", "20", "30"}), {u"20", u"30"}, DAMAGED "число температур «two»; загружены имеющиеся."},
    {"CountInHexadecimal", Lines({"@TEMPERATURES", "$2", "20", "30"}), {u"20", u"30"}, DAMAGED "число температур «$2»; загружены имеющиеся."},
    {"CountWithBlankAndSign", Lines({"@TEMPERATURES", " +2", "20", "30"}), {u"20", u"30"}, DAMAGED "число температур « +2»; загружены имеющиеся."},
    {"WithoutACountTheTextsEndAtTheNextBlock", Lines({"@TEMPERATURES", "2 ", "20", "@NEXT", "x"}), {u"20"}, DAMAGED "число температур «2 »; загружены имеющиеся."},
    {"CountMissing", Lines({"@TEMPERATURES"}), {}, DAMAGED "число температур отсутствует; список не загружен."},
    {"CountNegative", Lines({"@TEMPERATURES", "-1"}), {}, DAMAGED "число температур «-1»; список не загружен."},
    {"CountTooLarge", Lines({"@TEMPERATURES", "2000000", "20"}), {u"20"}, DAMAGED "число температур «2000000»; загружены имеющиеся."},
    {"EndsBeforeItsTexts", Lines({"@TEMPERATURES", "3", "20", "100"}), {u"20", u"100"}, DAMAGED "файл кончился после 2 из 3 температур; загружены имеющиеся."},
    {"CountPastTheTextsStopsAtTheSourceBlock", Lines({"@TEMPERATURES", "5", "20", "@SOURCE", "x"}), {u"20"}, DAMAGED "после 1 из 5 температур начался следующий блок; загружены имеющиеся."},
    {"LastTextWithoutLineEnd", Lines({"@TEMPERATURES", "2", "20"}) + "100", {u"20", u"100"}, u""},
    {"LinesAfterTheBlockAreIgnored", Lines({"@TEMPERATURES", "1", "20", "30"}), {u"20"}, u""},
    {"ZeroTextsIsAnEmptyList", Lines({"@TEMPERATURES", "0"}), {}, u""},
    {"CountWithLeadingZero", Lines({"@TEMPERATURES", "01", "20"}), {u"20"}, u""},
};
#undef DAMAGED
// clang-format on

class DamagedBlockTest : public ::testing::TestWithParam<DamagedCase> {};

// In every case the table loads whole and equals Fresh(), whatever follows the cells, and "old" is
// replaced by the case's texts.
TEST_P(DamagedBlockTest, TableLoadsAndTheBlockIsTakenOrReported) {
    const DamagedCase& p = GetParam();
    ScratchFolder folder;
    WriteBytes(folder / "in.ani", FreshFileBytes() + p.after);
    ListTarget loaded;
    loaded.temperatures = {u"old"};
    const files::LoadResult result = LoadPropertyFile(folder / "in.ani", loaded);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(static_cast<const FakeTarget&>(loaded), FakeTarget::Fresh());
    EXPECT_EQ(loaded.temperatures, p.texts);
    EXPECT_EQ(result.temperatureProblem, p.problem);
    // The next save writes what was kept as a sound block.
    SavePropertyFile(folder / "out.ani", loaded);
    // A fresh target: the resaved file must load without a problem and give the same list. For
    // example, CountTooLarge kept {"20"}, so that is what must come back.
    ListTarget again;
    EXPECT_EQ(LoadPropertyFile(folder / "out.ani", again).temperatureProblem, u"");
    EXPECT_EQ(again.temperatures, p.texts);
}

// The generator uses each case's name as the test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedBlockTest, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<DamagedCase>& param) { return param.param.name; });

// "Загрузить" loads a file with a damaged block and then says so; the file
// becomes the current one, since its table was read whole.
TEST(TemperatureBlock, LoadCommandReportsADamagedBlock) {
    // The open dialog returns the preset name and the save dialog declines. AskYesNo fails the
    // test if it is ever called.
    struct Host : files::FileCommandHost {
        std::string name;
        ListTarget target;
        std::vector<std::u16string> shown;
        bool ExecuteOpenDialog(std::string& fileName) override {
            fileName = name;
            return true;
        }
        bool ExecuteSaveDialog(std::string&) override { return false; }
        void ShowMessage(const std::u16string& text) override { shown.push_back(text); }
        bool AskYesNo(const std::u16string&) override {
            ADD_FAILURE() << "a load asks nothing";
            return false;
        }
        files::PropertyFileTarget& Target() override { return target; }
    };
    ScratchFolder folder;
    Host host;
    host.name = folder / "damaged.ani";
    WriteBytes(host.name, FreshFileBytes() + Lines({"@TEMPERATURES", "2", "20"}));
    // An empty current name, so the name comes only from the open dialog and result.fileName must
    // be that name.
    const files::FileCommandResult result = files::LoadCommand(host, "");
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.fileName, host.name);
    // The block claims 2 texts but holds only "20", so exactly one report is shown: the file ended
    // after 1 of 2.
    ASSERT_EQ(host.shown.size(), 1U);
    EXPECT_EQ(host.shown[0],
              u"Список расчетных температур в файле поврежден: файл кончился после 1 из 2 температур; загружены "
              u"имеющиеся.");
    EXPECT_EQ(host.target.temperatures, std::vector<std::u16string>{u"20"});

    // The same file, now with a sound block, is loaded again under the current name and nothing is
    // shown.
    WriteBytes(host.name, FreshWithListBytes());
    host.shown.clear();
    EXPECT_TRUE(files::LoadCommand(host, result.fileName).done);
    EXPECT_TRUE(host.shown.empty());
}

}  // namespace
