/*
 * Checks the Save, Save as and Load commands against FakeHost, which answers dialogs and yes/no
 * questions from queues and records every dialog, message and question. Each command returns a
 * FileCommandResult. Apply acts as the window does: it takes the result's file name as the current
 * file and rethrows any failure, so tests check both the current name and the EInOutError code and
 * text. Other tests cover the Substitutes functions, which find texts without a Windows-1251 byte,
 * build the question and show the stored texts. The rest cover the messages a load gives for cut
 * or foreign files, save failures that must leave the old file as it was, and the mapping from
 * errno to error codes.
 */
#include "files/FileCommands.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/DataSource.h"
#include "files/CodePage.h"
#include "files/FileSystem.h"
#include "files/Substitutes.h"
#include "files/TableTarget.h"
#include "files/InOutError.h"

namespace {

using files::EInOutError;
using files_test::ExpectInOutError;
using files_test::FakeTarget;
using files_test::FileContent;
using files_test::FreshFileBytes;
using files_test::Lines;
using files_test::ReadBytes;
using files_test::ScratchFolder;
using files_test::WriteBytes;

// The window as the commands see it: dialogs answer from a script, and every
// dialog shown and message given is recorded.
class FakeHost : public files::FileCommandHost {
public:
    // One scripted dialog answer: whether it was confirmed, and the name handed back when it was.
    struct Answer {
        bool confirm;
        std::string name;
    };

    // The state Save writes and Load fills. The commands reach it only through Target().
    FakeTarget target = FakeTarget::Fresh();
    // Consumed front first, one answer per dialog. If a dialog opens when the queue is empty, the
    // test fails.
    std::deque<Answer> openAnswers;
    std::deque<Answer> saveAnswers;
    // Only counted, because the name an open dialog starts on is never checked.
    int openDialogs = 0;
    // The name each save dialog opened on, taken before Take overwrites it. Tests use it to see
    // how many save dialogs opened and on which name.
    std::vector<std::string> saveDialogsOpenedOn;
    std::vector<std::u16string> messages;

    bool ExecuteOpenDialog(std::string& fileName) override {
        ++openDialogs;
        return Take(openAnswers, fileName);
    }
    // Records the name first, because a confirmed answer changes fileName.
    bool ExecuteSaveDialog(std::string& fileName) override {
        saveDialogsOpenedOn.push_back(fileName);
        return Take(saveAnswers, fileName);
    }
    void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
    // Records the question, then answers from yesNoAnswers. An unexpected question fails the test
    // and answers no, so the command takes its refusal path.
    bool AskYesNo(const std::u16string& text) override {
        questions.push_back(text);
        if (yesNoAnswers.empty()) {
            ADD_FAILURE() << "a question was asked that the test did not expect";
            return false;
        }
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    files::PropertyFileTarget& Target() override { return target; }

    // Answers for AskYesNo in order; a false answer refuses saving with substitutes.
    std::deque<bool> yesNoAnswers;
    std::vector<std::u16string> questions;

private:
    // Pops the next answer. A confirm writes its name into fileName; a cancel leaves fileName as
    // it was, as a cancelled dialog would.
    static bool Take(std::deque<Answer>& answers, std::string& fileName) {
        if (answers.empty()) {
            ADD_FAILURE() << "a dialog was shown that the test did not expect";
            return false;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        if (answer.confirm) {
            fileName = answer.name;
        }
        return answer.confirm;
    }
};

// Runs a command as the window does: current becomes the file the command
// leaves, and its failure goes on.
bool Apply(const files::FileCommandResult& result, std::string& current) {
    // Set before the rethrow, so a failed command still leaves its chosen name as current (see
    // FailedFirstSaveKeepsTheNameChosen).
    current = result.fileName;
    if (result.failure) std::rethrow_exception(result.failure);
    return result.done;
}

// A window state that differs from the fresh one in every part the file holds.
FakeTarget Edited() {
    // Every part differs from the fresh window: all five texts (the yield factor written with a
    // comma), one more data row, and filled cells.
    FakeTarget t = FakeTarget::Fresh();
    t.texts = {u"1,5", u"2.4", u"2", u"4", u"3"};
    t.rowCount = 5;
    // The new row 4 gets its number in column 0, as FreshCell gives for fresh rows.
    t.Put(0, 4, u"4");
    t.Put(1, 1, u"Сталь 20");
    t.Put(2, 1, u"20");
    return t;
}

TEST(FileCommandsSave, CancelledWithoutCurrentFileWritesNothingAndAsksAgain) {
    ScratchFolder folder;
    FakeHost host;
    std::string current;
    // The first Save is cancelled and the second confirms first.ani.
    host.saveAnswers = {{false, ""}, {true, folder / "first.ani"}};
    EXPECT_FALSE(Apply(files::SaveCommand(host, current), current));
    // A cancel without a current file leaves the name empty and writes nothing.
    EXPECT_EQ(current, "");
    EXPECT_TRUE(folder.Names().empty());

    EXPECT_TRUE(Apply(files::SaveCommand(host, current), current));
    // Both dialogs opened on the empty name, because the cancel left current empty.
    EXPECT_EQ(host.saveDialogsOpenedOn, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(current, folder / "first.ani");
    EXPECT_EQ(ReadBytes(current), FreshFileBytes());
}

TEST(FileCommandsSave, AfterTheFirstSaveWritesAtOnceWithoutAsking) {
    ScratchFolder folder;
    FakeHost host;
    std::string current;
    host.saveAnswers = {{true, folder / "data.ani"}};
    EXPECT_TRUE(Apply(files::SaveCommand(host, current), current));
    ASSERT_EQ(ReadBytes(folder / "data.ani"), FreshFileBytes());

    host.target = Edited();
    EXPECT_TRUE(Apply(files::SaveCommand(host, current), current));  // an unexpected dialog fails the test
    // Still only the first Save's dialog: once current is set, Save writes without asking.
    EXPECT_EQ(host.saveDialogsOpenedOn.size(), 1u);
    FakeTarget loaded;
    ASSERT_TRUE(files::LoadPropertyFile(folder / "data.ani", loaded).loaded);
    EXPECT_EQ(loaded, Edited());
}

TEST(FileCommandsSaveAs, OpensOnTheCurrentFileAndMovesIt) {
    ScratchFolder folder;
    FakeHost host;
    // current names a file that does not yet exist. Save writes there without a dialog, which
    // gives old.ani's bytes.
    std::string current = folder / "old.ani";
    EXPECT_TRUE(Apply(files::SaveCommand(host, current), current));
    const std::string oldBytes = ReadBytes(current);

    host.target = Edited();
    host.saveAnswers = {{true, folder / "new.ani"}};
    EXPECT_TRUE(Apply(files::SaveAsCommand(host, current), current));
    // Save as opens its dialog on the current file, not on an empty name.
    EXPECT_EQ(host.saveDialogsOpenedOn, std::vector<std::string>{folder / "old.ani"});
    EXPECT_EQ(current, folder / "new.ani");
    // Save as writes only the new file; the old one keeps its bytes.
    EXPECT_EQ(ReadBytes(folder / "old.ani"), oldBytes);

    // After Save as, plain Save goes to new.ani, and old.ani is still untouched.
    host.target.texts.yieldFactor = u"1.7";
    EXPECT_TRUE(Apply(files::SaveCommand(host, current), current));
    FakeTarget loaded;
    ASSERT_TRUE(files::LoadPropertyFile(folder / "new.ani", loaded).loaded);
    EXPECT_EQ(loaded.texts.yieldFactor, u"1.7");
    EXPECT_EQ(ReadBytes(folder / "old.ani"), oldBytes);
}

TEST(FileCommandsSaveAs, CancelledKeepsTheCurrentFileAndWritesNothing) {
    ScratchFolder folder;
    FakeHost host;
    std::string current = folder / "kept.ani";
    host.saveAnswers = {{false, ""}};
    // A cancelled Save as keeps the current name and creates no file.
    EXPECT_FALSE(Apply(files::SaveAsCommand(host, current), current));
    EXPECT_EQ(current, folder / "kept.ani");
    EXPECT_TRUE(folder.Names().empty());
}

// ---- Characters outside the code page ------------------------------------------------

const std::u16string kSubstitutesIntro =
    u"Этих символов нет в кодировке файла (Windows-1251), в файл они будут записаны заменами (похожими буквами "
    u"или «?»):\n";

// Edited() plus a cell and the yield-factor text holding characters with no byte in the code page.
// The question lists the control before the cell.
FakeTarget WithForeignCharacters() {
    FakeTarget t = Edited();
    t.Put(1, 1, u"AISI 321 ≈ 12Х18Н10Т ★");
    t.texts.yieldFactor = u"1.5★";
    return t;
}

// Нет: nothing is written, the window keeps its texts and the current file.
// Да: the file holds the substitutes and the window then shows them.
TEST(FileCommandsSave, CharactersWithoutAByteAreAskedAboutFirst) {
    ScratchFolder folder;
    FakeHost host;
    host.target = WithForeignCharacters();
    std::string current = folder / "steel.ani";
    // One line per text found, each with its place, the whole text and every missing character
    // with its substitute; then the closing question.
    const std::u16string question = kSubstitutesIntro +
                                    u"Коэффициент запаса по пределу текучести: «1.5★» — ★ → ?\n"
                                    u"Строка 1, «Марка стали»: «AISI 321 ≈ 12Х18Н10Т ★» — ≈ → ?, ★ → ?\n"
                                    u"Сохранить с заменами?";

    host.yesNoAnswers = {false};
    EXPECT_FALSE(Apply(files::SaveCommand(host, current), current));
    EXPECT_EQ(host.questions, std::vector<std::u16string>{question});
    EXPECT_TRUE(folder.Names().empty());
    // A refused save leaves the window as it was, because substitutes reach it only after a
    // confirmed write.
    EXPECT_EQ(host.target, WithForeignCharacters());

    host.yesNoAnswers = {true};
    EXPECT_TRUE(Apply(files::SaveCommand(host, current), current));
    EXPECT_EQ(current, folder / "steel.ani");
    // The cell's line in the file has '?' where each of the two foreign characters was.
    EXPECT_NE(ReadBytes(current).find("AISI 321 ? 12\xD5"
                                      "18\xCD"
                                      "10\xD2 ?\r\n"),
              std::string::npos);
    FakeTarget expected = WithForeignCharacters();
    expected.Put(1, 1, u"AISI 321 ? 12Х18Н10Т ?");
    expected.texts.yieldFactor = u"1.5?";
    EXPECT_EQ(host.target, expected);
    FakeTarget loaded;
    ASSERT_TRUE(files::LoadPropertyFile(current, loaded).loaded);
    // After the save the window equals what a load of the file gives.
    EXPECT_EQ(loaded, host.target) << "the window shows what the file holds";

    // Nothing is left to ask about.
    EXPECT_TRUE(Apply(files::SaveCommand(host, current), current));
    // The third Save finds nothing to ask, so only the first two saves asked.
    EXPECT_EQ(host.questions.size(), 2u);
}

TEST(FileCommandsSaveAs, CharactersWithoutAByteRefusedKeepTheCurrentFile) {
    ScratchFolder folder;
    FakeHost host;
    host.target = WithForeignCharacters();
    std::string current = folder / "old.ani";
    host.saveAnswers = {{true, folder / "new.ani"}};
    host.yesNoAnswers = {false};
    // The dialog confirmed new.ani, but the question was refused, so current stays old.ani and no
    // file is written.
    EXPECT_FALSE(Apply(files::SaveAsCommand(host, current), current));
    EXPECT_EQ(current, folder / "old.ani");
    EXPECT_TRUE(folder.Names().empty());
}

TEST(Substitutes, FindsEveryPlaceAndShowsWhatTheFileHolds) {
    files::TableTarget target;
    target.table.SetCell(3, 2, u"2\u00B35");                               // ³: none in the code page
    target.table.SetCell(1, 1, u"Ст3 № 5 — «x» °C ±1");                    // all of these have their byte
    target.texts = {u"1.5", u"2.6", u"1", u"3", u"\U0001F600\U0001F600"};  // the result row's text
    target.temperatures = {u"20", u"100\u2009°"};                          // a thin space
    // The order is control, cell, temperature, which is the order of the question's lines and not
    // the order in which the parts were set.
    const std::vector<files::UnencodableText> found = files::UnencodableTexts(target);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].part, files::UnencodableText::Part::Control);
    EXPECT_EQ(found[0].control, files::Control::ResultRow);
    EXPECT_EQ(found[0].chars, u"\U0001F600") << "a pair is one character, listed once";
    EXPECT_EQ(found[0].stored, u"??");
    EXPECT_EQ(found[1].part, files::UnencodableText::Part::Cell);
    // Column 3, row 2, the ³ cell; the table's other cell has a byte for every character.
    EXPECT_EQ(std::pair(found[1].col, found[1].row), std::pair(3, 2));
    EXPECT_EQ(found[2].part, files::UnencodableText::Part::Temperature);
    // Counted from 1: the second temperature gives 2, as its line in the question shows.
    EXPECT_EQ(found[2].index, 2);
    // The thin space gets a space as its substitute, while ³ and the emoji get '?'.
    EXPECT_EQ(files::SubstitutesQuestion(found),
              kSubstitutesIntro + u"Номер строки «Результат»: «\U0001F600\U0001F600» — \U0001F600 → ?\n" +
                  u"Строка 2, «Предел текучести, МПа»: «2\u00B35» — \u00B3 → ?\n" +
                  u"Расчетная температура 2: «100\u2009°» — \u2009 → пробел\n" + u"Сохранить с заменами?");
    // With a limit of 1 only the first place is listed; the other two are replaced by a count line
    // before the closing question.
    EXPECT_EQ(files::SubstitutesQuestion(found, 1),
              kSubstitutesIntro + u"Номер строки «Результат»: «\U0001F600\U0001F600» — \U0001F600 → ?\n" +
                  u"и ещё 2\n" + u"Сохранить с заменами?");

    // Replaces each found text with its round trip through the code page, so the window shows what
    // a file would hold.
    files::ShowStoredTexts(target, found);
    for (const files::UnencodableText& t : found) {
        const std::u16string shown = t.part == files::UnencodableText::Part::Control ? target.texts.resultRow
                                     : t.part == files::UnencodableText::Part::Cell  ? target.table.Cell(t.col, t.row)
                                                                                     : target.temperatures[1];
        EXPECT_EQ(shown, files::DecodeCp1251(files::EncodeCp1251(t.text)));
    }
    EXPECT_EQ(target.temperatures[0], u"20");
    // After the texts are replaced, nothing is left to ask about.
    EXPECT_TRUE(files::UnencodableTexts(target).empty());
}

// The data source's texts are written too: asked about, named by their
// field, and shown as the file holds them after the save.
TEST(Substitutes, DataSourceTextsAreAskedAboutAndShownAsStored) {
    files::TableTarget target;
    target.source.document = u"ГОСТ 34233.1-2017";  // every character has its byte
    target.source.product = u"труба Ø57";           // Ø: none in the code page
    target.source.note = u"σ ≥ 0\nвторая строка";
    // The document has a byte for every character, so only the product and the note are found.
    const std::vector<files::UnencodableText> found = files::UnencodableTexts(target);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].part, files::UnencodableText::Part::Source);
    // Source fields are told apart by the kSource constants, not by a column or a list position.
    EXPECT_EQ(found[0].index, files::kSourceProduct);
    EXPECT_EQ(found[1].index, files::kSourceNote);
    // Source lines are named by their field's label. Here Ø and σ get letter substitutes and ≥
    // gets '?'; the note's line break stays inside the quoted text.
    EXPECT_EQ(files::SubstitutesQuestion(found),
              kSubstitutesIntro + u"Источник данных, «Полуфабрикат и толщина»: «труба Ø57» — Ø → O\n" +
                  u"Источник данных, «Примечание»: «σ ≥ 0\nвторая строка» — σ → s, ≥ → ?\n" + u"Сохранить с заменами?");
    files::ShowStoredTexts(target, found);
    // A field with nothing to replace is left as it was.
    EXPECT_EQ(target.source.document, u"ГОСТ 34233.1-2017");
    EXPECT_EQ(target.source.product, files::DecodeCp1251(files::EncodeCp1251(u"труба Ø57")));
    EXPECT_EQ(target.source.note, files::DecodeCp1251(files::EncodeCp1251(u"σ ≥ 0\nвторая строка")));
    // The note really changed, so the check above is not met trivially.
    EXPECT_NE(target.source.note, u"σ ≥ 0\nвторая строка");
    EXPECT_TRUE(files::UnencodableTexts(target).empty());
}

// An interpolated-row mark is a copy of its row's texts: when those take
// substitutes, the mark takes the same ones and still names its row, in the
// window after the save and in the file it wrote.
TEST(Substitutes, InterpolatedRowMarksKeepMatchingTheirRows) {
    // Rows 1 to 3 get texts in columns 2 to 4. Only row 2 holds characters without a byte: ★ in
    // column 2 and ³ in column 3.
    files::TableTarget target;
    target.table.SetCell(2, 1, u"20");
    target.table.SetCell(3, 1, u"240");
    target.table.SetCell(2, 2, u"100 ★");  // ★: none in the code page
    target.table.SetCell(3, 2, u"230³");
    target.table.SetCell(4, 2, u"470");
    target.table.SetCell(2, 3, u"150");
    target.table.SetCell(3, 3, u"225");
    target.table.SetCell(4, 3, u"465");
    // Both marks are copies of their rows' texts, taken before any substitution.
    const core::InterpolatedRow row2 = core::RowMark(target.table, 2);
    const core::InterpolatedRow row3 = core::RowMark(target.table, 3);
    target.source.interpolated = {row2, row3};
    // Each mark is found by matching its row's current texts.
    ASSERT_EQ(core::InterpolatedRowsOf(target.table, target.source.interpolated), (std::vector<int>{2, 3}));

    ScratchFolder folder;
    const std::string path = folder / "marks.ani";
    const std::vector<files::UnencodableText> found = files::UnencodableTexts(target);
    ASSERT_EQ(found.size(), 2u);
    // Saved before ShowStoredTexts, so the file already holds the substituted row and must hold a
    // mark that matches it.
    files::SavePropertyFile(path, target);
    files::ShowStoredTexts(target, found);
    ASSERT_NE(target.table.Cell(2, 2), u"100 ★");
    EXPECT_EQ(core::InterpolatedRowsOf(target.table, target.source.interpolated), (std::vector<int>{2, 3}));
    // Row 2's mark now equals a fresh mark of the substituted row. Row 3 had nothing to replace,
    // so its mark is unchanged.
    EXPECT_EQ(target.source.interpolated, (std::vector<core::InterpolatedRow>{core::RowMark(target.table, 2), row3}));

    files::TableTarget loaded;
    ASSERT_TRUE(files::LoadPropertyFile(path, loaded).loaded);
    EXPECT_EQ(loaded.source.interpolated, target.source.interpolated) << "the window holds what the file holds";
    // The marks read back still match rows 2 and 3 of the loaded table.
    EXPECT_EQ(core::InterpolatedRowsOf(loaded.table, loaded.source.interpolated), (std::vector<int>{2, 3}));
}

TEST(FileCommandsLoad, CancelledChangesNothing) {
    FakeHost host;
    std::string current = "/some/file.ani";
    host.openAnswers = {{false, ""}};
    // A cancelled open dialog leaves the current name, the window and the messages untouched.
    EXPECT_FALSE(Apply(files::LoadCommand(host, current), current));
    EXPECT_EQ(current, "/some/file.ani");
    EXPECT_EQ(host.target, FakeTarget::Fresh());
    EXPECT_TRUE(host.messages.empty());
}

TEST(FileCommandsLoad, LoadedFileBecomesTheCurrentOne) {
    ScratchFolder folder;
    files::SavePropertyFile(folder / "edited.ani", Edited());
    FakeHost host;
    std::string current = folder / "other.ani";
    host.openAnswers = {{true, folder / "edited.ani"}};
    // A load takes the opened file as current and fills the window with it, with no message.
    EXPECT_TRUE(Apply(files::LoadCommand(host, current), current));
    EXPECT_EQ(current, folder / "edited.ani");
    EXPECT_EQ(host.target, Edited());
    EXPECT_TRUE(host.messages.empty());
}

TEST(FileCommandsLoad, OtherVersionShowsTheMessageAndChangesNothing) {
    ScratchFolder folder;
    // FileContent with only the version changed gives an otherwise whole file of another version.
    WriteBytes(folder / "v2.ani", FileContent{.version = "2.0"}.Bytes());
    FakeHost host;
    host.target = Edited();
    std::string current = folder / "before.ani";
    host.openAnswers = {{true, folder / "v2.ani"}};
    // The load is refused: false, one message, and the window and current name stay as they were.
    EXPECT_FALSE(Apply(files::LoadCommand(host, current), current));
    EXPECT_EQ(host.messages, std::vector<std::u16string>{u"Обновите версию программы на сайте "
                                                         u"https://example.org/interpolation. Версия программы - "
                                                         u"1.0, версия файла - 2.0"});
    EXPECT_EQ(host.target, Edited());
    EXPECT_EQ(current, folder / "before.ani");
}

// A given path loads as after Load's dialog, without showing it.
TEST(FileCommandsLoadFile, LoadsTheGivenPathAsLoadDoes) {
    ScratchFolder folder;
    files::SavePropertyFile(folder / "edited.ani", Edited());
    // A file holding only its version line.
    WriteBytes(folder / "v2.ani", Lines({"2.0"}));
    // A file cut right after the first text line.
    WriteBytes(folder / "cut.ani", Lines({"1.0", "1,5"}));
    FakeHost host;
    std::string current = folder / "before.ani";

    // No dialog opens, because the path is given. The other version gives its message and changes
    // nothing.
    EXPECT_FALSE(Apply(files::LoadFileCommand(host, folder / "v2.ani", current), current));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(current, folder / "before.ani");
    // A missing path throws code 2 and keeps the current name and the window.
    ExpectInOutError(
        [&] { static_cast<void>(Apply(files::LoadFileCommand(host, folder / "none.ani", current), current)); }, 2,
        "File not found");
    EXPECT_EQ(current, folder / "before.ani");
    EXPECT_EQ(host.target, FakeTarget::Fresh());

    EXPECT_TRUE(Apply(files::LoadFileCommand(host, folder / "edited.ani", current), current));
    EXPECT_EQ(current, folder / "edited.ani");
    EXPECT_EQ(host.target, Edited());
    EXPECT_EQ(host.messages.size(), 1u);

    EXPECT_TRUE(Apply(files::LoadFileCommand(host, folder / "cut.ani", current), current));
    EXPECT_EQ(current, folder / "cut.ani");
    EXPECT_EQ(host.target.texts.yieldFactor, u"1,5");
    EXPECT_EQ(host.messages.back(),
              u"Файл закончился раньше времени (строка 3): недостающие значения оставлены пустыми.");
    EXPECT_EQ(host.openDialogs, 0);
}

// A refused or failed load keeps the current file: a later Save must not
// overwrite a file that was not read whole.
TEST(FileCommandsLoad, FailedLoadKeepsTheCurrentFile) {
    ScratchFolder folder;
    // "five" stands on the column-count line, so the file is refused before any part is set.
    WriteBytes(folder / "bad.ani", Lines({"1.0", "1.5", "2.6", "1", "3", "2", "five", "4"}));
    FakeHost host;
    std::string current = folder / "before.ani";
    host.openAnswers = {{true, folder / "missing.ani"}, {true, folder / "bad.ani"}};
    // The missing file comes first (code 2), then bad.ani (code 106).
    ExpectInOutError([&] { static_cast<void>(Apply(files::LoadCommand(host, current), current)); }, 2,
                     "File not found");
    EXPECT_EQ(host.target, FakeTarget::Fresh());
    EXPECT_EQ(current, folder / "before.ani");

    // Refused for its column count: nothing was set, and the message says so.
    host.target = Edited();
    // The reader's own text is followed by the note that the file was not loaded.
    ExpectInOutError([&] { static_cast<void>(Apply(files::LoadCommand(host, current), current)); }, 106,
                     "Invalid numeric input. Файл не загружен");
    EXPECT_EQ(host.target, Edited());
    EXPECT_EQ(current, folder / "before.ani");
    // A refusal for a bad count throws and gives no message.
    EXPECT_TRUE(host.messages.empty());
}

// The one message a load gives: a file cut off is loaded as far as it goes
// and says where it ended; a refused file gives the version message alone.
struct LoadMessageCase {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> messages;
    bool loaded;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const LoadMessageCase& c, std::ostream* os) { *os << c.name; }

class FileCommandsLoadMessage : public testing::TestWithParam<LoadMessageCase> {};

// "{in}" in an expected message stands for the loaded file's name.
TEST_P(FileCommandsLoadMessage, SaysWhatTheFileLacks) {
    const LoadMessageCase& c = GetParam();
    ScratchFolder folder;
    WriteBytes(folder / "in.ani", c.bytes);
    FakeHost host;
    host.target = Edited();
    std::string current = folder / "before.ani";
    host.openAnswers = {{true, folder / "in.ani"}};
    // Apply returns whether the load took place, which is c.loaded in each case.
    EXPECT_EQ(Apply(files::LoadCommand(host, current), current), c.loaded);
    const std::string path = folder / "in.ani";
    std::vector<std::u16string> expected = c.messages;
    // Puts the loaded path in place of "{in}", widening its bytes one by one into UTF-16.
    for (std::u16string& m : expected) {
        if (const std::size_t at = m.find(u"{in}"); at != std::u16string::npos)
            m.replace(at, 4, std::u16string(path.begin(), path.end()));
    }
    EXPECT_EQ(host.messages, expected);
    // Only a load that took place makes in.ani the current file.
    EXPECT_EQ(current, c.loaded ? folder / "in.ani" : folder / "before.ani");
    if (!c.loaded) {
        // A refused file leaves the window as it was.
        EXPECT_EQ(host.target, Edited());
    }
}

// Saves Edited() into its own scratch folder and returns the bytes, the base for the cut-off
// cases. Each call saves again.
std::string EditedFileBytes() {
    ScratchFolder folder;
    files::SavePropertyFile(folder / "edited.ani", Edited());
    return ReadBytes(folder / "edited.ani");
}

// The first n lines of the bytes, with their line ends.
std::string FirstLines(const std::string& bytes, int n) {
    // end moves one past each line feed in turn, so after n rounds it marks the end of line n with
    // its line end.
    std::size_t end = 0;
    for (int i = 0; i < n; ++i) {
        end = bytes.find('\n', end) + 1;
    }
    return bytes.substr(0, end);
}

// "{in}" is replaced with the path by the test body.
const std::u16string kNotAPropertyFile = u"Файл «{in}» не является файлом свойств (*.ani).";

// The version message up to its last dash; each case appends the version its file names.
const std::u16string kVersionOfEmptyFile =
    u"Обновите версию программы на сайте https://example.org/interpolation. Версия программы - 1.0, версия файла - ";

// clang-format off
INSTANTIATE_TEST_SUITE_P(FileCommands, FileCommandsLoadMessage, testing::Values(
    LoadMessageCase{"Whole",                       EditedFileBytes(),                                                 {},                                                                                        true},
    // The writer ends every line: a last line without its end was cut inside.
    LoadMessageCase{"LastLineEndMissing",          EditedFileBytes().substr(0, EditedFileBytes().size() - 2) + "410", {u"Файл, возможно, обрезан: его последняя строка (28) не закончена. Строка 4, «Предел прочности, МПа»: загружено «410»."}, true},
    LoadMessageCase{"CutInsideTheLastValueWithItsCR", EditedFileBytes().substr(0, EditedFileBytes().size() - 2) + "48\r", {u"Файл, возможно, обрезан: его последняя строка (28) не закончена. Строка 4, «Предел прочности, МПа»: загружено «48»."}, true},
    LoadMessageCase{"CutInsideTheTemperatureMarker", EditedFileBytes() + "@TEMPER",                                   {u"Файл, возможно, обрезан: его последняя строка (29) не закончена. Список расчетных температур оборван в своей метке «@TEMPER» и не загружен."}, true},
    LoadMessageCase{"CutInsideTheLastTemperature", EditedFileBytes() + Lines({"@TEMPERATURES", "2", "20"}) + "45",   {u"Файл, возможно, обрезан: его последняя строка (32) не закончена. Расчетная температура 2: загружено «45»."}, true},
    // Text after the last cell that is no temperature list is ignored, as ever.
    LoadMessageCase{"ForeignLastLineAfterTheCells", EditedFileBytes() + "tail",                                       {},                                                                                        true},
    // Without its line end an empty last line is not there: the bytes are those of a file cut before it.
    LoadMessageCase{"EmptyLastLineWithoutLineEnd", EditedFileBytes().substr(0, EditedFileBytes().size() - 2),         {u"Файл закончился раньше времени (строка 28): недостающие значения оставлены пустыми."}, true},
    LoadMessageCase{"CutAfterLine13",              FirstLines(EditedFileBytes(), 13),                                 {u"Файл закончился раньше времени (строка 14): недостающие значения оставлены пустыми."}, true},
    LoadMessageCase{"CutInsideLine13",             FirstLines(EditedFileBytes(), 12) + "\xD1\xF2",                    {u"Файл закончился раньше времени (строка 13): недостающие значения оставлены пустыми."}, true},
    LoadMessageCase{"CutAfterVersion",             Lines({"1.0"}),                                                    {u"Файл закончился раньше времени (строка 2): недостающие значения оставлены пустыми."},  true},
    LoadMessageCase{"OtherVersionCutOff",          Lines({"0.9", "1.5"}),                                             {kVersionOfEmptyFile + u"0.9"},                                                            false},
    LoadMessageCase{"OtherVersionOnly",            Lines({"1.1"}),                                                    {kVersionOfEmptyFile + u"1.1"},                                                            false},
    // A first line that is no version (digits and points, at most 16): not a property file.
    LoadMessageCase{"Empty",                       "",                                                                {kNotAPropertyFile},                                                                       false},
    LoadMessageCase{"Picture",                     std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),                   {kNotAPropertyFile},                                                                       false},
    LoadMessageCase{"Cursor",                      std::string("\0\0\2\0\1\0  \0\0\x0F\0\x10\0", 14),                 {kNotAPropertyFile},                                                                       false},
    LoadMessageCase{"Text",                        Lines({"Марка стали", "09Г2С"}),                                   {kNotAPropertyFile},                                                                       false},
    LoadMessageCase{"SeventeenCharacterVersion",   Lines({"1.0.0.0.0.0.0.0.0"}),                                      {kNotAPropertyFile},                                                                       false},
    LoadMessageCase{"PointsOnly",                  Lines({"..."}),                                                    {kNotAPropertyFile},                                                                       false}),
    [](const testing::TestParamInfo<LoadMessageCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST(FileCommandsSaveFailure, ReadOnlyFileStaysAndTheNameChosenIsKept) {
    // Writes Edited() to a file that is then made read-only, so both saves below must fail to open
    // it for writing.
    ScratchFolder folder;
    const std::string path = folder / "ro.ani";
    files::SavePropertyFile(path, Edited());
    const std::string before = ReadBytes(path);
    // Only read permission is left for owner, group and others, so the old bytes can still be
    // compared.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);

    FakeHost host;
    std::string current = path;
    // Plain Save to the read-only current file fails with code 5 and keeps the name.
    ExpectInOutError([&] { static_cast<void>(Apply(files::SaveCommand(host, current), current)); }, 5,
                     "File access denied");
    EXPECT_EQ(current, path);
    EXPECT_EQ(ReadBytes(path), before);

    std::string other = folder / "other.ani";
    host.saveAnswers = {{true, path}};
    // Save as onto the read-only file fails in the same way, yet the name chosen in the dialog
    // becomes `other`.
    ExpectInOutError([&] { static_cast<void>(Apply(files::SaveAsCommand(host, other), other)); }, 5,
                     "File access denied");
    EXPECT_EQ(other, path) << "a failed Save as keeps the name chosen for it";
    EXPECT_EQ(ReadBytes(path), before);
    // No other file is left in the folder after either failure.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"ro.ani"});
}

// A name chosen in Save's dialog that could not be written is the current
// file all the same: the next Save tries it again without a dialog, and Save
// as moves on to another.
TEST(FileCommandsSaveFailure, FailedFirstSaveKeepsTheNameChosen) {
    ScratchFolder folder;
    FakeHost host;
    std::string current;
    // The first name lies in a folder that does not exist; the second answer serves the later Save
    // as.
    host.saveAnswers = {{true, folder / "none/x.ani"}, {true, folder / "x.ani"}};
    // A missing folder gives code 3 with its own text.
    ExpectInOutError([&] { static_cast<void>(Apply(files::SaveCommand(host, current), current)); }, 3,
                     "Путь не найден");
    // The failed name is current all the same.
    EXPECT_EQ(current, folder / "none/x.ani");
    ExpectInOutError([&] { static_cast<void>(Apply(files::SaveCommand(host, current), current)); }, 3,
                     "Путь не найден");
    // The second Save opened no dialog and tried the same name again.
    EXPECT_EQ(host.saveDialogsOpenedOn, std::vector<std::string>{""});
    // Save as opens on the failed name and takes the second answer, which succeeds.
    EXPECT_TRUE(Apply(files::SaveAsCommand(host, current), current));
    EXPECT_EQ(host.saveDialogsOpenedOn, (std::vector<std::string>{"", folder / "none/x.ani"}));
    EXPECT_EQ(current, folder / "x.ani");
    EXPECT_EQ(ReadBytes(current), FreshFileBytes());
}

#ifndef _WIN32
// The old file must survive a write that fails partway through.
TEST(FileCommandsSaveFailure, FailureMidwayKeepsTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder / "data.ani";
    files::SavePropertyFile(path, Edited());
    const std::string before = ReadBytes(path);

    FakeHost host;
    // A table large enough that saving it passes the file-size limit set below.
    host.target = files_test::BigTable(20000);
    std::string current = path;
    // The result is compared as "code:message"; EFBIG maps to 1117 in the table below.
    const std::string answer = files_test::RunWithFileSizeLimit(
        4096, [&] { static_cast<void>(Apply(files::SaveCommand(host, current), current)); });
    EXPECT_EQ(answer, "1117:I/O error 1117");
    // The old bytes are unchanged and no other file is left, so the failed write never replaced
    // data.ani.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.ani"});
}

#endif  // _WIN32

TEST(FileCommands, VersionMismatchMessage) {
    // An empty version gives the message ending right after its last dash.
    EXPECT_EQ(files::VersionMismatchMessage(u""),
              u"Обновите версию программы на сайте https://example.org/interpolation. Версия программы - 1.0, "
              u"версия файла - ");
}

#ifndef _WIN32
struct CodeCase {
    const char* name;
    int err;
    int code;
    const char* message;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class FileCommandsErrorCode : public testing::TestWithParam<CodeCase> {};

// Maps errno to a code, then the code to a message. An EInOutError built from the code must give
// the same message.
TEST_P(FileCommandsErrorCode, MapsErrnoOntoCodeAndMessage) {
    const CodeCase& c = GetParam();
    const int code = files::CodeFromErrno(c.err);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(files::InOutMessage(code), c.message);
    EXPECT_STREQ(EInOutError(code).what(), c.message);
}

// Several errno values share a code: 4 for both open-file limits; 5 for access, permission,
// read-only and folder errors; 112 for no space and quota; 32 for busy; 1117 for the last three.
// Codes without their own text give "I/O error" followed by the number.
INSTANTIATE_TEST_SUITE_P(FileCommands, FileCommandsErrorCode,
                         testing::Values(CodeCase{"NoEntry", ENOENT, 2, "File not found"},
                                         CodeCase{"NotAFolder", ENOTDIR, 3, "Путь не найден"},
                                         CodeCase{"ProcessFiles", EMFILE, 4, "Too many open files"},
                                         CodeCase{"SystemFiles", ENFILE, 4, "Too many open files"},
                                         CodeCase{"Access", EACCES, 5, "File access denied"},
                                         CodeCase{"Permission", EPERM, 5, "File access denied"},
                                         CodeCase{"ReadOnlyFileSystem", EROFS, 5, "File access denied"},
                                         CodeCase{"IsAFolder", EISDIR, 5, "File access denied"},
                                         CodeCase{"NoSpace", ENOSPC, 112, "I/O error 112"},
                                         CodeCase{"Quota", EDQUOT, 112, "I/O error 112"},
                                         CodeCase{"TextBusy", ETXTBSY, 32, "I/O error 32"},
                                         CodeCase{"Busy", EBUSY, 32, "I/O error 32"},
                                         CodeCase{"DeviceError", EIO, 1117, "I/O error 1117"},
                                         CodeCase{"TooLarge", EFBIG, 1117, "I/O error 1117"},
                                         CodeCase{"NameTooLong", ENAMETOOLONG, 1117, "I/O error 1117"}),
                         [](const testing::TestParamInfo<CodeCase>& p) { return std::string(p.param.name); });

#endif  // _WIN32

// A message given to the constructor replaces the code's own text, which InOutMessage(106) still
// returns.
TEST(FileCommands, OwnMessageKeepsItsCode) {
    const EInOutError error(106, "Слишком много строк в файле (не более 4194304)");
    EXPECT_EQ(error.Code(), 106);
    EXPECT_STREQ(error.what(), "Слишком много строк в файле (не более 4194304)");
    EXPECT_EQ(files::InOutMessage(106), "Invalid numeric input");
}

}  // namespace
