#pragma once
// The operating system's files as the property file uses them: a file read in
// blocks, and a file written whole that takes the place of the earlier one.
// Every failure throws EInOutError with a code of InOutError.h. Paths are
// native (UTF-8). The save's policy is OutputFile.cpp; the system calls are
// one unit per platform: FileSystemPosix.cpp and FileSystemWindows.cpp.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace files {

#ifdef _WIN32
// Maps a GetLastError() value onto the codes of InOutError.h. They are the
// same numbers (ERROR_FILE_NOT_FOUND is 2, ..., ERROR_DISK_FULL is 112) and
// pass unchanged; only "no error" reads as a failing device.
int CodeFromLastError(unsigned long error);
#else
// Maps an errno value onto the codes of InOutError.h. ENOENT gives
// kFileNotFound; a caller that creates a file maps ENOENT to kPathNotFound
// itself.
int CodeFromErrno(int err);
#endif

// An existing file open for reading; other programs may read it meanwhile.
class InputFile {
public:
    // A missing folder of the path (code 3) is told apart from a missing file (2).
    explicit InputFile(const std::string& path);
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // The size of a regular file; none for a pipe, a device and the like.
    std::optional<std::uint64_t> RegularFileSize() const;
    // Reads up to size bytes into buffer; 0 only at the end of the file.
    std::size_t Read(char* buffer, std::size_t size);
    // Closes now and reports a failure of the closing itself.
    void Close();

private:
    std::intptr_t handle_;
};

// A file written whole. The bytes go to a temporary file in the target's
// folder, which replaces the target only when everything was written and
// flushed: a save that fails leaves an existing file as it was and no
// temporary file behind. Where the folder takes no new file (no write right)
// or the file may be written but not replaced (another user's file in a
// sticky folder), the complete content is written over the existing file in
// place instead: a failure midway then leaves it cut short. A symbolic link
// is followed, also to a file that does not exist yet, so that it stays a
// link; a replaced file keeps its permission bits; a file without write
// permission (or without any write bit, also for root) is refused with code
// 5, and so is a new file in a folder that takes none.
class OutputFile {
public:
    // Checks the target and makes the temporary file.
    explicit OutputFile(const std::string& path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without Commit, removes what the save made.
    ~OutputFile();

    void Write(std::string_view bytes);
    // Flushes the bytes to the disk and puts them in the target's place.
    void Commit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes bytes as the whole content of path through OutputFile: a new file,
// or one that takes the place of the earlier file only once it is complete
// and on the disk. For every file the program saves (property files,
// reports, pictures).
void WriteFileSafely(const std::string& path, std::string_view bytes);

}  // namespace files
