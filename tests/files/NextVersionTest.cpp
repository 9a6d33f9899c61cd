// The file layer built as a later program version (9.9, files_next_version):
// the program's version and the file format's version line are two facts, so
// files of format 1.0 still load, saves still write 1.0, and only the message
// for a file of another format names the program's version.

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "core/Version.h"
#include "files/FileCommands.h"
#include "files/PropertyFile.h"

namespace {

using files_test::FakeTarget;
using files_test::FileContent;
using files_test::ReadBytes;
using files_test::ScratchFolder;
using files_test::WriteBytes;

TEST(NextProgramVersion, IsTheVersionThisBuildIsMadeAs) {
    EXPECT_EQ(std::u16string(core::kProgramVersion), u"9.9");
    EXPECT_EQ(std::u16string(files::kFormatVersion), u"1.0");
}

TEST(NextProgramVersion, ReadsAndWritesFilesOfFormat1_0) {
    ScratchFolder folder;
    const std::string path = folder / "old.ani";
    FileContent content;
    content.texts = {"1.4", "2.2", "1", "4", "2"};
    content.rowCount = 6;
    content.cell = files_test::CellName;
    WriteBytes(path, content.Bytes());

    FakeTarget loaded;
    const files::LoadResult result = files::LoadPropertyFile(path, loaded);
    ASSERT_TRUE(result.loaded) << "a 1.0 file refused by a later program";
    EXPECT_EQ(loaded.Text(files::Control::TensileFactor), u"2.2");
    EXPECT_EQ(loaded.Cell(4, 5), u"c4r5");

    files::SavePropertyFile(path, loaded);
    EXPECT_EQ(ReadBytes(path), content.Bytes()) << "the save wrote another format";
}

TEST(NextProgramVersion, RefusesOtherFormatsNamingItsOwnVersion) {
    ScratchFolder folder;
    for (const char* line : {"9.9", "0.9"}) {
        const std::string path = folder / "other.ani";
        FileContent content;
        content.version = line;
        WriteBytes(path, content.Bytes());
        FakeTarget loaded;
        EXPECT_FALSE(files::LoadPropertyFile(path, loaded).loaded) << line;
    }
    EXPECT_EQ(files::VersionMismatchMessage(u"0.9"),
              u"Обновите версию программы на сайте https://example.org/interpolation. "
              u"Версия программы - 9.9, версия файла - 0.9");
}

}  // namespace
