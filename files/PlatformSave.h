#pragma once
// The platform's steps of a save, for files/OutputFile.cpp, which holds the
// policy that orders them (a temporary file swapped in, else the whole
// content written in place). One implementation per platform:
// FileSystemPosix.cpp and FileSystemWindows.cpp. Every failure not named as a
// return value throws EInOutError with a code of InOutError.h.

#include <memory>
#include <string>
#include <string_view>

namespace files::platform {

// The file a save writes, and the temporary file beside it.
class SaveTarget {
public:
    // Resolves the path (a symbolic link to the file it names, also one that
    // does not exist yet) and checks that an existing file may be written.
    explicit SaveTarget(const std::string& path);
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;
    // Removes a temporary file that did not take the target's place.
    ~SaveTarget();

    bool Exists() const;

    // Makes the temporary file with the target's permissions. False where the
    // folder takes no new file (no write right, or a file system that makes
    // none there).
    bool CreateTemporary();
    void WriteTemporary(std::string_view bytes);
    // Flushes the temporary file to the disk and puts it in the target's
    // place. False where the target could not be replaced but may still be
    // written (another user's file in a sticky folder, a folder that lost its
    // write right meanwhile); the temporary file stays for ReadTemporary.
    bool ReplaceTarget();
    std::string ReadTemporary() const;

    // Opens the existing target emptied and writes content over it: the file
    // keeps its owner, its permissions and its other names.
    void RewriteInPlace(std::string_view content);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace files::platform
