// The Windows twin of SystemCallTest.cpp: the file layer where only a failing
// system takes it, a short write or read, a full disk or a failing device
// midway through a save, and a replacement that cannot finish. The layer here
// is the files_seam build, whose file calls come to files::seam below; each
// goes on to the system's own call unless the test scripted what its next
// calls do instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptedCalls.h"
#include "TestSupport.h"
#include "files/FileSystem.h"
#include "files/PropertyFile.h"
#include "files/SystemCallsWindows.h"

namespace {

using files_test::AtMost;
using files_test::Fail;
using files_test::Next;
using files_test::Pass;
using files_test::Script;
using files_test::ScriptedCalls;
using files_test::Step;

// For a call that fails without doing anything: the error set, and its result.
template <typename Result>
Result Failed(const Step& step, Result result) {
    SetLastError(static_cast<DWORD>(step.err));
    return result;
}

DWORD Limited(const Step& step, DWORD size) {
    return step.kind == Step::kAtMost ? static_cast<DWORD>(std::min<std::size_t>(size, step.at_most)) : size;
}

}  // namespace

namespace files::seam {

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE model) {
    const Step step = Next("CreateFileW");
    return step.kind == Step::kFail ? Failed(step, INVALID_HANDLE_VALUE)
                                    : ::CreateFileW(name, access, share, security, disposition, flags, model);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD got, LPOVERLAPPED overlapped) {
    const Step step = Next("ReadFile");
    return step.kind == Step::kFail ? Failed<BOOL>(step, FALSE)
                                    : ::ReadFile(file, buffer, Limited(step, size), got, overlapped);
}

BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD put, LPOVERLAPPED overlapped) {
    const Step step = Next("WriteFile");
    return step.kind == Step::kFail ? Failed<BOOL>(step, FALSE)
                                    : ::WriteFile(file, bytes, Limited(step, size), put, overlapped);
}

BOOL FlushFileBuffers(HANDLE file) {
    const Step step = Next("FlushFileBuffers");
    return step.kind == Step::kFail ? Failed<BOOL>(step, FALSE) : ::FlushFileBuffers(file);
}

// A close that fails has closed the handle all the same.
BOOL CloseHandle(HANDLE handle) {
    const Step step = Next("CloseHandle");
    const BOOL closed = ::CloseHandle(handle);
    return step.kind == Step::kFail ? Failed<BOOL>(step, FALSE) : closed;
}

// ERROR_UNABLE_TO_MOVE_REPLACEMENT as the system gives it: the replaced file
// is gone already, the replacement still under its own name.
BOOL ReplaceFileW(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude, LPVOID reserved) {
    const Step step = Next("ReplaceFileW");
    if (step.kind == Step::kFail) {
        if (static_cast<DWORD>(step.err) == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            ::DeleteFileW(replaced);
        }
        return Failed<BOOL>(step, FALSE);
    }
    return ::ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    const Step step = Next("MoveFileExW");
    return step.kind == Step::kFail ? Failed<BOOL>(step, FALSE) : ::MoveFileExW(from, to, flags);
}

// The calls no test makes fail.
BOOL DeleteFileW(LPCWSTR name) { return ::DeleteFileW(name); }
DWORD GetFileAttributesW(LPCWSTR name) { return ::GetFileAttributesW(name); }
DWORD GetFileType(HANDLE file) { return ::GetFileType(file); }
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) { return ::GetFileSizeEx(file, size); }

}  // namespace files::seam

namespace {

using files_test::FakeTarget;
using files_test::kDenied;
using files_test::kDiskFull;
using files_test::kMidway;
using files_test::Left;
using files_test::ReadBytes;
using files_test::SaveCase;
using files_test::SaveUnderFailingCalls;
using files_test::ScratchFolder;

const std::string kWriteFault = "29:I/O error 29";

// An existing file's first CreateFileW is the check that it may be written;
// the second makes the temporary file.
// clang-format off
INSTANTIATE_TEST_SUITE_P(FileSystemWindows, SaveUnderFailingCalls, testing::Values(
    // Short writes are carried on: the save is whole.
    SaveCase{"ShortWrites",              true,  {{"WriteFile", {AtMost(1), AtMost(7), AtMost(kMidway)}}},               "ok",        Left::kNew},
    // A failure midway through the temporary file leaves the old file.
    SaveCase{"WriteOfNothing",           true,  {{"WriteFile", {AtMost(kMidway), AtMost(0)}}},                          kDiskFull,   Left::kOld},
    SaveCase{"DiskFullMidway",           true,  {{"WriteFile", {AtMost(kMidway), Fail(ERROR_DISK_FULL)}}},              kDiskFull,   Left::kOld},
    SaveCase{"DeviceFailsMidway",        true,  {{"WriteFile", {AtMost(kMidway), Fail(ERROR_WRITE_FAULT)}}},            kWriteFault, Left::kOld},
    SaveCase{"FlushFails",               true,  {{"FlushFileBuffers", {Fail(ERROR_WRITE_FAULT)}}},                      kWriteFault, Left::kOld},
    SaveCase{"NewFileDiskFull",          false, {{"WriteFile", {Fail(ERROR_DISK_FULL)}}},                               kDiskFull,   Left::kNone},
    // Where ReplaceFileW cannot, the file is moved over the old one.
    SaveCase{"ReplaceFailsMoveStands",   true,  {{"ReplaceFileW", {Fail(ERROR_WRITE_FAULT)}}},                          "ok",        Left::kNew},
    SaveCase{"ReplaceAndMoveFail",       true,  {{"ReplaceFileW", {Fail(ERROR_WRITE_FAULT)}},
                                                 {"MoveFileExW", {Fail(ERROR_WRITE_FAULT)}}},                           kWriteFault, Left::kOld},
    // The old file gone and the new one not moved in: its only copy stays.
    SaveCase{"ReplacementNotMoved",      true,  {{"ReplaceFileW", {Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT)}},
                                                 {"MoveFileExW", {Fail(ERROR_WRITE_FAULT)}}},                           kWriteFault, Left::kTemporary},
    // A file that may be written but not replaced is written over from the
    // temporary file; a new one cannot be made that way.
    SaveCase{"ReplaceRefused",           true,  {{"ReplaceFileW", {Fail(ERROR_ACCESS_DENIED)}},
                                                 {"MoveFileExW", {Fail(ERROR_ACCESS_DENIED)}}},                         "ok",        Left::kNew},
    SaveCase{"MoveRefusedNewFile",       false, {{"MoveFileExW", {Fail(ERROR_ACCESS_DENIED)}}},                         kDenied,     Left::kNone},
    SaveCase{"ReplaceRefusedThenFull",   true,  {{"ReplaceFileW", {Fail(ERROR_ACCESS_DENIED)}},
                                                 {"MoveFileExW", {Fail(ERROR_ACCESS_DENIED)}},
                                                 {"WriteFile", {Pass(), AtMost(kMidway), Fail(ERROR_DISK_FULL)}}},      kDiskFull,   Left::kPrefix},
    // No temporary file in the folder: the content goes over the file in
    // place, where a failure midway leaves it cut short (the stated risk).
    SaveCase{"InPlace",                  true,  {{"CreateFileW", {Pass(), Fail(ERROR_ACCESS_DENIED)}},
                                                 {"WriteFile", {AtMost(kMidway)}}},                                     "ok",        Left::kNew},
    SaveCase{"InPlaceDiskFullMidway",    true,  {{"CreateFileW", {Pass(), Fail(ERROR_ACCESS_DENIED)}},
                                                 {"WriteFile", {AtMost(kMidway), Fail(ERROR_DISK_FULL)}}},              kDiskFull,   Left::kPrefix},
    SaveCase{"InPlaceFlushFails",        true,  {{"CreateFileW", {Pass(), Fail(ERROR_ACCESS_DENIED)}},
                                                 {"FlushFileBuffers", {Fail(ERROR_WRITE_FAULT)}}},                      kWriteFault, Left::kNew},
    SaveCase{"NoTemporaryNoNewFile",     false, {{"CreateFileW", {Fail(ERROR_ACCESS_DENIED)}}},                         kDenied,     Left::kNone},
    SaveCase{"TemporaryFailsOtherwise",  true,  {{"CreateFileW", {Pass(), Fail(ERROR_WRITE_FAULT)}}},                   kWriteFault, Left::kOld}),
    [](const testing::TestParamInfo<SaveCase>& p) { return std::string(p.param.name); });
// clang-format on

// A property file saved through short writes and loaded through short reads
// comes back whole; a read that fails midway, or a close that fails at the
// end, fails the load.
TEST(FileSystemWindowsCalls, PropertyFileThroughShortAndFailingCalls) {
    ScratchFolder folder;
    const std::string path = folder / "big.ani";
    const FakeTarget big = files_test::BigTable(3000);
    {
        ScriptedCalls calls({{"WriteFile", {AtMost(3), AtMost(4096)}}});
        files::SavePropertyFile(path, big);
        EXPECT_TRUE(calls.Used());
    }
    ScratchFolder plain;
    files::SavePropertyFile(plain / "big.ani", big);
    EXPECT_EQ(ReadBytes(path), ReadBytes(plain / "big.ani"));
    {
        ScriptedCalls calls({{"ReadFile", {AtMost(1), AtMost(2), AtMost(1000)}}});
        FakeTarget loaded;
        ASSERT_TRUE(files::LoadPropertyFile(path, loaded).loaded);
        EXPECT_TRUE(calls.Used());
        EXPECT_EQ(loaded, big);
    }
    // clang-format off
    const std::vector<std::pair<Script, std::string>> failures = {
        // After the version line the file is refused whole, and the message says so.
        {{{"ReadFile", {AtMost(500), Fail(ERROR_CRC)}}},  "23:I/O error 23. Файл не загружен"},
        {{{"CloseHandle", {Fail(ERROR_WRITE_FAULT)}}},     kWriteFault + ". Файл не загружен"},
        {{{"CreateFileW", {Fail(ERROR_TOO_MANY_OPEN_FILES)}}}, "4:Too many open files"},
    };
    // clang-format on
    files_test::ExpectLoadOutcomes(path, failures);
}

}  // namespace
