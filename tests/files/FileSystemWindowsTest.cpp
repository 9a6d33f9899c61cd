// The property file's plumbing on Windows: what the POSIX-only tests of
// permission bits, links and other users check there, here in Windows terms.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "files/FileSystem.h"
#include "files/InOutError.h"
#include "files/PropertyFile.h"

namespace {

using files::LoadPropertyFile;
using files::SavePropertyFile;
using files_test::ExpectInOutError;
using files_test::FakeTarget;
using files_test::FreshFileBytes;
using files_test::Outcome;
using files_test::ReadBytes;
using files_test::ScratchFolder;
using files_test::WriteBytes;

const std::string kOldBytes = "old file\r\n";

std::wstring Wide(const std::string& utf8) {
    // The buffer holds one wide character per UTF-8 byte. A UTF-8 sequence never yields more
    // UTF-16 units than it has bytes, so the buffer is large enough. It is then cut to the count
    // the conversion returns, and if the conversion fails that count is 0 and the result is empty.
    std::wstring wide(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                           static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

// Converts the UTF-8 path the same way the tests pass it, so attributes are read from the very
// file the program wrote.
DWORD AttributesOf(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()); }

// A name in the folder as the program passes paths: UTF-8 (the folder's own
// name is ASCII).
std::string Utf8Path(const ScratchFolder& folder, const std::string& name) {
    // The name's bytes are appended unchanged, so whatever bytes the test gives reach the program
    // exactly as written.
    return folder.Path().string() + "\\" + name;
}

// One row of the error table: a label for the test name, the Win32 error fed in, the program's
// expected code, and the message expected for that code.
struct CodeCase {
    const char* name;
    unsigned long error;
    int code;
    const char* message;
};

// GoogleTest prints a parameter with this, so a failure names the row by its label.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class WindowsErrorCode : public testing::TestWithParam<CodeCase> {};

TEST_P(WindowsErrorCode, IsTheCodeOfTheMessage) {
    const CodeCase& c = GetParam();
    // The Win32 error is passed explicitly, so no failing system call is needed to produce it.
    const int code = files::CodeFromLastError(c.error);
    EXPECT_EQ(code, c.code);
    // The message is looked up from the converted code, not from the Win32 error, so each row
    // checks both steps of the chain.
    EXPECT_EQ(files::InOutMessage(code), c.message);
}

// The lambda turns each label into the test's name, so every label must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(
    FileSystemWindows, WindowsErrorCode,
    testing::Values(CodeCase{"FileNotFound", ERROR_FILE_NOT_FOUND, 2, "File not found"},
                    CodeCase{"PathNotFound", ERROR_PATH_NOT_FOUND, 3, "Путь не найден"},
                    CodeCase{"TooManyOpenFiles", ERROR_TOO_MANY_OPEN_FILES, 4, "Too many open files"},
                    CodeCase{"AccessDenied", ERROR_ACCESS_DENIED, 5, "File access denied"},
                    CodeCase{"SharingViolation", ERROR_SHARING_VIOLATION, 32, "I/O error 32"},
                    CodeCase{"LockViolation", ERROR_LOCK_VIOLATION, 33, "I/O error 33"},
                    CodeCase{"HandleDiskFull", ERROR_HANDLE_DISK_FULL, 39, "I/O error 39"},
                    CodeCase{"DiskFull", ERROR_DISK_FULL, 112, "I/O error 112"},
                    CodeCase{"NoUnicodeTranslation", ERROR_NO_UNICODE_TRANSLATION, 1113, "I/O error 1113"},
                    CodeCase{"NoErrorIsADeviceFailure", ERROR_SUCCESS, 1117, "I/O error 1117"}),
    [](const testing::TestParamInfo<CodeCase>& p) { return std::string(p.param.name); });

// A UTF-8 name reaches the system as the same characters.
TEST(FileSystemWindows, CyrillicNameIsTheWideName) {
    ScratchFolder folder;
    const std::string path = Utf8Path(folder, "\xD0\xA1\xD1\x82\xD0\xB0\xD0\xBB\xD1\x8C 20.ani");  // "Сталь 20.ani"
    SavePropertyFile(path, FakeTarget::Fresh());
    WIN32_FIND_DATAW found{};
    // The file is listed through the wide API, independently of the program, to see which name was
    // actually created.
    const HANDLE find = FindFirstFileW((folder.Path().wstring() + L"\\*.ani").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // The handle is closed before any expectation can fail.
    FindClose(find);
    EXPECT_EQ(std::wstring(found.cFileName), std::wstring(L"\u0421\u0442\u0430\u043B\u044C 20.ani"));
    FakeTarget loaded;
    // Loading by the same UTF-8 path must find the file and return what was saved.
    ASSERT_TRUE(LoadPropertyFile(path, loaded).loaded);
    EXPECT_EQ(loaded, FakeTarget::Fresh());
}

TEST(FileSystemWindows, NameThatIsNoUtf8IsRefused) {
    ScratchFolder folder;
    const std::string path = Utf8Path(folder, "\xC0\x80.ani");
    // Both the save and the load report 1113, the code the table maps from
    // ERROR_NO_UNICODE_TRANSLATION.
    ExpectInOutError([&] { SavePropertyFile(path, FakeTarget::Fresh()); }, 1113, "I/O error 1113");
    FakeTarget target;
    ExpectInOutError([&] { LoadPropertyFile(path, target); }, 1113, "I/O error 1113");
    // The refused name must not leave a file behind under some other name.
    EXPECT_TRUE(folder.Names().empty());
}

// The read-only attribute refuses the save whatever else the file allows;
// the file, its attributes and the folder stay as they were.
TEST(FileSystemWindows, ReadOnlyHiddenFileIsRefusedAndKept) {
    ScratchFolder folder;
    const std::string path = folder / "ro.ani";
    WriteBytes(path, kOldBytes);
    // The hidden flag is set alongside read-only so the test can check that both survive the
    // refused save.
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    ExpectInOutError([&] { SavePropertyFile(path, FakeTarget::Fresh()); }, 5, "File access denied");
    EXPECT_EQ(AttributesOf(path) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(ReadBytes(path), kOldBytes);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"ro.ani"});
    FakeTarget loaded;
    const files::LoadResult result = LoadPropertyFile(path, loaded);  // read: refused for its first line only
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.firstLine, u"old file");
}

// The twin of the kept permission bits: a replaced file keeps its attributes.
TEST(FileSystemWindows, ReplacedFileKeepsItsAttributes) {
    ScratchFolder folder;
    const std::string path = folder / "hidden.ani";
    WriteBytes(path, kOldBytes);
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    SavePropertyFile(path, FakeTarget::Fresh());
    EXPECT_NE(AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(ReadBytes(path), FreshFileBytes());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"hidden.ani"}) << "no temporary file left";
}

// Another program holds the file without sharing it: load and save fail with
// code 32 and the file stays as it was.
TEST(FileSystemWindows, FileHeldByAnotherProgramIsASharingViolation) {
    ScratchFolder folder;
    const std::string path = folder / "held.ani";
    WriteBytes(path, FreshFileBytes());
    // A share mode of 0 lets no other handle open the file while this one is held.
    const HANDLE held =
        CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    FakeTarget target;
    const std::string loadOutcome = Outcome([&] { LoadPropertyFile(path, target); });
    const std::string saveOutcome = Outcome([&] { SavePropertyFile(path, FakeTarget::Fresh()); });
    // Both outcomes are captured first, then the handle is closed. Otherwise the ReadBytes check
    // below would itself hit the sharing violation.
    CloseHandle(held);
    // Outcome renders a failure as "code:message" and a success as "ok".
    EXPECT_EQ(loadOutcome, "32:I/O error 32");
    EXPECT_EQ(saveOutcome, "32:I/O error 32");
    EXPECT_EQ(ReadBytes(path), FreshFileBytes());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"held.ani"});
}

// A file that other programs read meanwhile (sharing reading and writing, as
// editors do) is read and replaced.
TEST(FileSystemWindows, FileOpenElsewhereWithSharingIsReadAndReplaced) {
    ScratchFolder folder;
    const std::string path = folder / "shared.ani";
    WriteBytes(path, kOldBytes);
    // This handle shares read, write and delete, and the save is expected to succeed while it
    // stays open.
    const HANDLE other =
        CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const std::string saved = Outcome([&] { SavePropertyFile(path, FakeTarget::Fresh()); });
    CloseHandle(other);
    EXPECT_EQ(saved, "ok");
    EXPECT_EQ(ReadBytes(path), FreshFileBytes());
}

// Back slashes and forward slashes both separate folders.
TEST(FileSystemWindows, EitherSlashSeparatesFolders) {
    ScratchFolder folder;
    ASSERT_TRUE(std::filesystem::create_directory(folder.Path() / "sub"));
    const std::string forward = folder.Path().string() + "/sub/a.ani";
    const std::string back = folder.Path().string() + "\\sub\\b.ani";
    SavePropertyFile(forward, FakeTarget::Fresh());
    SavePropertyFile(back, FakeTarget::Fresh());
    // The result path is built with a forward slash, so reading it back also exercises that
    // separator.
    EXPECT_EQ(ReadBytes(folder / "sub/a.ani"), FreshFileBytes());
    EXPECT_EQ(ReadBytes(folder / "sub/b.ani"), FreshFileBytes());
    // The folder "none" does not exist, so the save fails with code 3 and that code's message.
    ExpectInOutError([&] { SavePropertyFile(folder.Path().string() + "\\none\\c.ani", FakeTarget::Fresh()); }, 3,
                     "Путь не найден");
}

}  // namespace
