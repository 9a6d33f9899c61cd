// The file layer where only a failing system takes it: a call interrupted
// (EINTR), a short write or read, a full disk or a failing device midway
// through a save. The layer here is the files_seam build, whose system calls
// come to files::seam below; each goes on to the system's own call unless the
// test scripted what its next calls do instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "ScriptedCalls.h"
#include "TestSupport.h"
#include "files/FileSystem.h"
#include "files/PropertyFile.h"
#include "files/SystemCallsPosix.h"

namespace {

using files_test::AtMost;
using files_test::Fail;
using files_test::Next;
using files_test::Pass;
using files_test::Script;
using files_test::ScriptedCalls;
using files_test::Step;

// For a call that fails without doing anything: -1 with errno set.
template <typename Result>
Result Failed(int err) {
    errno = err;
    return static_cast<Result>(-1);
}

}  // namespace

namespace files::seam {

int open(const char* path, int flags, mode_t mode) {
    const Step step = Next("open");
    return step.kind == Step::kFail ? Failed<int>(step.err) : ::open(path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t size) {
    const Step step = Next("read");
    if (step.kind == Step::kFail) {
        return Failed<ssize_t>(step.err);
    }
    return ::read(fd, buffer, step.kind == Step::kAtMost ? std::min(size, step.at_most) : size);
}

ssize_t write(int fd, const void* bytes, size_t size) {
    const Step step = Next("write");
    if (step.kind == Step::kFail) {
        return Failed<ssize_t>(step.err);
    }
    return ::write(fd, bytes, step.kind == Step::kAtMost ? std::min(size, step.at_most) : size);
}

int fsync(int fd) {
    const Step step = Next("fsync");
    return step.kind == Step::kFail ? Failed<int>(step.err) : ::fsync(fd);
}

// A close that fails has closed the descriptor all the same, as on Linux.
int close(int fd) {
    const Step step = Next("close");
    const int result = ::close(fd);
    return step.kind == Step::kFail ? Failed<int>(step.err) : result;
}

int mkostemp(char* name, int flags) {
    const Step step = Next("mkostemp");
    return step.kind == Step::kFail ? Failed<int>(step.err) : ::mkostemp(name, flags);
}

int rename(const char* from, const char* to) {
    const Step step = Next("rename");
    return step.kind == Step::kFail ? Failed<int>(step.err) : ::rename(from, to);
}

// The calls no test makes fail.
int fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int stat(const char* path, struct stat* st) { return ::stat(path, st); }
int lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int access(const char* path, int mode) { return ::access(path, mode); }
ssize_t readlink(const char* path, char* buffer, size_t size) { return ::readlink(path, buffer, size); }
char* realpath(const char* path, char* resolved) { return ::realpath(path, resolved); }
int fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int unlink(const char* path) { return ::unlink(path); }
mode_t umask(mode_t mask) { return ::umask(mask); }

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

const std::string kDevice = "1117:I/O error 1117";

// clang-format off
INSTANTIATE_TEST_SUITE_P(FileSystemPosix, SaveUnderFailingCalls, testing::Values(
    // Interrupted and short calls are carried on: the save is whole.
    SaveCase{"WriteInterrupted",        true,  {{"write", {Fail(EINTR), Fail(EINTR)}}},                "ok",      Left::kNew},
    SaveCase{"ShortWrites",             true,  {{"write", {AtMost(1), AtMost(7), AtMost(kMidway)}}},   "ok",      Left::kNew},
    SaveCase{"NewFileShortWrite",       false, {{"write", {AtMost(10)}}},                              "ok",      Left::kNew},
    // A failure midway through the temporary file leaves the old file.
    SaveCase{"WriteOfNothing",          true,  {{"write", {AtMost(kMidway), AtMost(0)}}},              kDiskFull, Left::kOld},
    SaveCase{"DiskFullMidway",          true,  {{"write", {AtMost(kMidway), Fail(ENOSPC)}}},           kDiskFull, Left::kOld},
    SaveCase{"QuotaMidway",             true,  {{"write", {AtMost(kMidway), Fail(EDQUOT)}}},           kDiskFull, Left::kOld},
    SaveCase{"DeviceFailsMidway",       true,  {{"write", {AtMost(kMidway), Fail(EIO)}}},              kDevice,   Left::kOld},
    SaveCase{"FlushFails",              true,  {{"fsync", {Fail(EIO)}}},                               kDevice,   Left::kOld},
    SaveCase{"CloseFails",              true,  {{"close", {Fail(EIO)}}},                               kDevice,   Left::kOld},
    SaveCase{"NewFileDiskFull",         false, {{"write", {Fail(ENOSPC)}}},                            kDiskFull, Left::kNone},
    SaveCase{"RenameFails",             true,  {{"rename", {Fail(EIO)}}},                              kDevice,   Left::kOld},
    // A file that cannot be replaced is written over from the temporary file;
    // a new one cannot be made that way.
    SaveCase{"RenameRefused",           true,  {{"rename", {Fail(EPERM)}}},                            "ok",      Left::kNew},
    SaveCase{"RenameRefusedNewFile",    false, {{"rename", {Fail(EACCES)}}},                           kDenied,   Left::kNone},
    SaveCase{"RenameRefusedThenFull",   true,  {{"rename", {Fail(EPERM)}},
                                                {"write", {Pass(), AtMost(kMidway), Fail(ENOSPC)}}},   kDiskFull, Left::kPrefix},
    // No temporary file in the folder: the content goes over the file in
    // place, where a failure midway leaves it cut short (the stated risk).
    SaveCase{"InPlace",                 true,  {{"mkostemp", {Fail(EACCES)}},
                                                {"write", {AtMost(kMidway)}}},                         "ok",      Left::kNew},
    SaveCase{"InPlaceInterrupted",      true,  {{"mkostemp", {Fail(EACCES)}},
                                                {"write", {Fail(EINTR)}}},                             "ok",      Left::kNew},
    SaveCase{"InPlaceDiskFullMidway",   true,  {{"mkostemp", {Fail(EACCES)}},
                                                {"write", {AtMost(kMidway), Fail(ENOSPC)}}},           kDiskFull, Left::kPrefix},
    SaveCase{"InPlaceDeviceFails",      true,  {{"mkostemp", {Fail(EACCES)}},
                                                {"write", {AtMost(kMidway), Fail(EIO)}}},              kDevice,   Left::kPrefix},
    SaveCase{"InPlaceFlushFails",       true,  {{"mkostemp", {Fail(EPERM)}},
                                                {"fsync", {Fail(EIO)}}},                               kDevice,   Left::kNew},
    SaveCase{"InPlaceOpenFails",        true,  {{"mkostemp", {Fail(EACCES)}},
                                                {"open", {Fail(EIO)}}},                                kDevice,   Left::kOld},
    SaveCase{"NoTemporaryNoNewFile",    false, {{"mkostemp", {Fail(EACCES)}}},                         kDenied,   Left::kNone},
    SaveCase{"TemporaryFailsOtherwise", true,  {{"mkostemp", {Fail(EIO)}}},                            kDevice,   Left::kOld}),
    [](const testing::TestParamInfo<SaveCase>& p) { return std::string(p.param.name); });
// clang-format on

// A property file saved through short and interrupted writes, and loaded
// through short and interrupted reads, comes back whole.
TEST(FileSystemPosixCalls, PropertyFileSurvivesShortAndInterruptedCalls) {
    ScratchFolder folder;
    const std::string path = folder / "big.ani";
    const FakeTarget big = files_test::BigTable(3000);
    {
        ScriptedCalls calls({{"write", {AtMost(3), Fail(EINTR), AtMost(4096), Fail(EINTR)}}});
        files::SavePropertyFile(path, big);
        EXPECT_TRUE(calls.Used());
    }
    ScratchFolder plain;
    files::SavePropertyFile(plain / "big.ani", big);
    EXPECT_EQ(ReadBytes(path), ReadBytes(plain / "big.ani"));

    ScriptedCalls calls({{"read", {Fail(EINTR), AtMost(1), AtMost(2), Fail(EINTR), AtMost(1000), Fail(EINTR)}}});
    FakeTarget loaded;
    ASSERT_TRUE(files::LoadPropertyFile(path, loaded).loaded);
    EXPECT_TRUE(calls.Used());
    EXPECT_EQ(loaded, big);
}

// A read that fails midway, or a close that fails at the end, fails the load.
TEST(FileSystemPosixCalls, LoadFailsWithTheFailingCall) {
    ScratchFolder folder;
    const std::string path = folder / "big.ani";
    files::SavePropertyFile(path, files_test::BigTable(3000));
    // clang-format off
    const std::vector<std::pair<Script, std::string>> cases = {
        // After the version line the file is refused whole, and the message says so.
        {{{"read", {AtMost(500), Fail(EIO)}}},  "1117:I/O error 1117. Файл не загружен"},
        {{{"read", {Fail(EISDIR)}}},            "5:File access denied"},
        {{{"close", {Fail(EIO)}}},              "1117:I/O error 1117. Файл не загружен"},
        {{{"open", {Fail(EMFILE)}}},            "4:Too many open files"},
    };
    // clang-format on
    files_test::ExpectLoadOutcomes(path, cases);
}

}  // namespace
