// OutputFile and WriteFileSafely (FileSystem.h): the save's policy, the same
// on every platform. The steps it orders are the platform's (PlatformSave.h).

#include "files/FileSystem.h"
#include "files/InOutError.h"
#include "files/PlatformSave.h"

namespace files {

struct OutputFile::State {
    explicit State(const std::string& path) : target(path) {}

    platform::SaveTarget target;
    // Where no temporary file can be made next to an existing file: the
    // content gathered here and written over the file by Commit.
    bool inPlace = false;
    std::string content;
};

OutputFile::OutputFile(const std::string& path) {
    if (path.empty()) {
        throw EInOutError(kPathNotFound);
    }
    state_ = std::make_unique<State>(path);
    if (!state_->target.CreateTemporary()) {
        // The folder takes no new file: an existing file is written in place,
        // a new one cannot be made.
        if (!state_->target.Exists()) {
            throw EInOutError(kAccessDenied);
        }
        state_->inPlace = true;
    }
}

OutputFile::~OutputFile() = default;

void OutputFile::Write(std::string_view bytes) {
    if (state_->inPlace) {
        state_->content.append(bytes);
    } else {
        state_->target.WriteTemporary(bytes);
    }
}

void OutputFile::Commit() {
    State& state = *state_;
    if (state.inPlace) {
        state.target.RewriteInPlace(state.content);
        return;
    }
    if (!state.target.ReplaceTarget()) {
        // A file that may be written but not replaced: the complete temporary
        // file goes over it in place. A new file has nothing to write over.
        if (!state.target.Exists()) {
            throw EInOutError(kAccessDenied);
        }
        state.target.RewriteInPlace(state.target.ReadTemporary());
    }
}

void WriteFileSafely(const std::string& path, std::string_view bytes) {
    OutputFile file(path);
    file.Write(bytes);
    file.Commit();
}

}  // namespace files
