// FileSystem.h on POSIX: descriptors, read(2) and write(2), mkostemp, fsync
// and rename, with errno mapped onto the codes of InOutError.h.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/FileSystem.h"
#include "files/InOutError.h"

namespace files {

namespace {

[[noreturn]] void ThrowErrno(int err) { throw EInOutError(CodeFromErrno(err)); }

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno);
        }
        if (put == 0) {
            ThrowErrno(ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

// The file the save replaces: a symbolic link is followed to the file it
// names, so that the link stays a link.
std::string ResolveTarget(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;  // not there yet (or unreachable: the steps below report why)
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A temporary file next to the target that is removed unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        const std::string folder = ParentFolder(target);
        const auto slash = target.find_last_of('/');
        std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        if (base.size() > 200) {
            base.resize(200);  // leave room for the suffix within a file name's limit
        }
        name_ = (slash == std::string::npos ? std::string() : folder + "/") + "." + base + ".XXXXXX";
        const int fd = mkostemp(name_.data(), O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            throw EInOutError(err == ENOENT ? kPathNotFound : CodeFromErrno(err));
        }
        fd_ = fd;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!renamed_) {
            ::unlink(name_.c_str());
        }
    }

    int Fd() const { return fd_; }

    void FlushAndClose() {
        if (::fsync(fd_) != 0) {
            ThrowErrno(errno);
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            ThrowErrno(errno);
        }
    }

    void RenameTo(const std::string& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0) {
            ThrowErrno(errno);
        }
        renamed_ = true;
    }

private:
    std::string name_;
    int fd_ = -1;
    bool renamed_ = false;
};

}  // namespace

// ---------------------------------------------------------------- reading

InputFile::InputFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT && !IsFolder(ParentFolder(path))) {
            throw EInOutError(kPathNotFound);
        }
        ThrowErrno(err);
    }
    handle_ = fd;
}

InputFile::~InputFile() {
    if (handle_ >= 0) {
        ::close(Fd(handle_));
    }
}

std::optional<std::uint64_t> InputFile::RegularFileSize() const {
    struct stat st {};
    if (fstat(Fd(handle_), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0) {
        return static_cast<std::uint64_t>(st.st_size);
    }
    return std::nullopt;
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(Fd(handle_), buffer, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            ThrowErrno(errno);
        }
    }
}

void InputFile::Close() {
    const int fd = Fd(handle_);
    handle_ = -1;
    if (::close(fd) != 0) {
        ThrowErrno(errno);
    }
}

// ---------------------------------------------------------------- writing

struct OutputFile::State {
    std::string target;
    std::optional<TemporaryFile> temp;
};

OutputFile::OutputFile(const std::string& path) : state_(std::make_unique<State>()) {
    if (path.empty()) {
        throw EInOutError(kPathNotFound);
    }
    state_->target = ResolveTarget(path);
    const std::string& target = state_->target;

    // An existing file must be writable: checked first, since the file itself
    // is never opened (it is replaced whole). A file without any write bit
    // counts as read-only also for a user who may write anyway (root).
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    mode_t mode = 0;
    if (exists) {
        if (S_ISDIR(old.st_mode) || (old.st_mode & 0222) == 0) {
            throw EInOutError(kAccessDenied);
        }
        if (access(target.c_str(), W_OK) != 0) {
            ThrowErrno(errno);
        }
        mode = old.st_mode & 07777;
    } else {
        const int err = errno;
        if (err != ENOENT) {
            ThrowErrno(err);
        }
        mode = 0666 & ~CurrentUmask();
    }

    TemporaryFile& temp = state_->temp.emplace(target);
    if (::fchmod(temp.Fd(), mode) != 0) {
        ThrowErrno(errno);
    }
    if (exists && ::fchown(temp.Fd(), old.st_uid, old.st_gid) != 0) {
        // Only a privileged user may give the file to its old owner; otherwise
        // the replaced file belongs to the one who saved it.
    }
}

OutputFile::~OutputFile() = default;

void OutputFile::Write(std::string_view bytes) { WriteAll(state_->temp->Fd(), bytes); }

void OutputFile::Commit() {
    state_->temp->FlushAndClose();
    state_->temp->RenameTo(state_->target);

    // Make the new name durable too; a failure here leaves the file complete.
    const int folder = ::open(ParentFolder(state_->target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace files
