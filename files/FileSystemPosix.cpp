// FileSystem.h and PlatformSave.h on POSIX: descriptors, read(2) and
// write(2), mkostemp, fsync and rename, with errno mapped onto the codes of
// InOutError.h. Every system call goes through FILES_SYSCALL
// (SystemCallsPosix.h), so that tests can make it fail.

#include <cerrno>
#include <cstdlib>

#include "files/FileSystem.h"
#include "files/InOutError.h"
#include "files/PlatformSave.h"
#include "files/SystemCallsPosix.h"

namespace files {

namespace {

[[noreturn]] void ThrowErrno(int err) { throw EInOutError(CodeFromErrno(err)); }

// As many links as the system itself follows in one path (Linux: 40).
constexpr int kMaxLinkHops = 40;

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
    return FILES_SYSCALL(stat)(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = FILES_SYSCALL(write)(fd, bytes.data(), bytes.size());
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
// names, so that the link stays a link, also when that file does not exist yet.
std::string ResolveTarget(const std::string& path) {
    if (char* resolved = FILES_SYSCALL(realpath)(path.c_str(), nullptr); resolved != nullptr) {
        std::string target(resolved);
        std::free(resolved);
        return target;
    }
    // Not there yet (or unreachable: the steps that follow report why). Links
    // of the last component are followed by hand, as far as they lead.
    std::string target = path;
    for (int hops = 0; hops < kMaxLinkHops; ++hops) {
        struct stat st {};
        if (FILES_SYSCALL(lstat)(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return target;
        }
        std::string link(256, '\0');
        for (;;) {
            const ssize_t length = FILES_SYSCALL(readlink)(target.c_str(), link.data(), link.size());
            if (length < 0) {
                ThrowErrno(errno);
            }
            if (static_cast<std::size_t>(length) < link.size()) {
                link.resize(static_cast<std::size_t>(length));
                break;
            }
            link.resize(link.size() * 2);
        }
        const auto slash = target.find_last_of('/');
        target = link.front() == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
    }
    ThrowErrno(ELOOP);
}

mode_t CurrentUmask() {
    const mode_t mask = FILES_SYSCALL(umask)(0);
    FILES_SYSCALL(umask)(mask);
    return mask;
}

// A descriptor, closed by the destructor unless FlushAndClose closed it.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            FILES_SYSCALL(close)(fd_);
        }
    }
    int Get() const { return fd_; }
    void FlushAndClose() {
        if (FILES_SYSCALL(fsync)(fd_) != 0) {
            ThrowErrno(errno);
        }
        const int fd = fd_;
        fd_ = -1;
        if (FILES_SYSCALL(close)(fd) != 0) {
            ThrowErrno(errno);
        }
    }

private:
    int fd_;
};

// A temporary file next to the target that is removed unless it was renamed.
class TemporaryFile {
public:
    // The name for the target; Create makes the file.
    explicit TemporaryFile(const std::string& target) {
        const auto slash = target.find_last_of('/');
        std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        if (base.size() > 200) {
            base.resize(200);  // leave room for the suffix within a file name's limit
        }
        name_ = (slash == std::string::npos ? std::string() : ParentFolder(target) + "/") + "." + base + ".XXXXXX";
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        const bool made = fd_.has_value();
        fd_.reset();
        if (made && !renamed_) {
            FILES_SYSCALL(unlink)(name_.c_str());
        }
    }

    // 0 when made, else the errno of the failure.
    int Create() {
        const int fd = FILES_SYSCALL(mkostemp)(name_.data(), O_CLOEXEC);
        if (fd < 0) {
            return errno;
        }
        fd_.emplace(fd);
        return 0;
    }

    int Fd() const { return fd_->Get(); }
    const std::string& Name() const { return name_; }
    void FlushAndClose() { fd_->FlushAndClose(); }

    // 0 when renamed, else the errno of the failure.
    int RenameTo(const std::string& target) {
        if (FILES_SYSCALL(rename)(name_.c_str(), target.c_str()) != 0) {
            return errno;
        }
        renamed_ = true;
        return 0;
    }

private:
    std::string name_;
    std::optional<Descriptor> fd_;  // set once the file was made
    bool renamed_ = false;
};

// The folder exists but takes no new file in it: no write right, or a file
// system that makes no files there (ENOENT from /proc).
bool FolderRefusesNewFiles(int err, const std::string& folder) {
    return err == EACCES || err == EPERM || (err == ENOENT && IsFolder(folder));
}

std::string ReadWhole(const std::string& path) {
    InputFile file(path);
    std::string bytes;
    if (const auto size = file.RegularFileSize()) {
        bytes.reserve(static_cast<std::size_t>(*size));
    }
    char block[64 * 1024];
    while (const std::size_t got = file.Read(block, sizeof block)) {
        bytes.append(block, got);
    }
    file.Close();
    return bytes;
}

}  // namespace

int CodeFromErrno(int err) {
    switch (err) {
        case ENOENT: return kFileNotFound;
        case ENOTDIR: return kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return kAccessDenied;
        case ENOSPC:
        case EDQUOT: return kDiskFull;
        case ETXTBSY:
        case EBUSY: return kSharingViolation;
        // EIO and everything without a closer Windows code (EFBIG, ENAMETOOLONG,
        // ELOOP, EINVAL, ...) is reported as a failing device.
        default: return kIoDevice;
    }
}

// ---------------------------------------------------------------- reading

InputFile::InputFile(const std::string& path) {
    const int fd = FILES_SYSCALL(open)(path.c_str(), O_RDONLY | O_CLOEXEC);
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
        FILES_SYSCALL(close)(Fd(handle_));
    }
}

std::optional<std::uint64_t> InputFile::RegularFileSize() const {
    struct stat st {};
    if (FILES_SYSCALL(fstat)(Fd(handle_), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0) {
        return static_cast<std::uint64_t>(st.st_size);
    }
    return std::nullopt;
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = FILES_SYSCALL(read)(Fd(handle_), buffer, size);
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
    if (FILES_SYSCALL(close)(fd) != 0) {
        ThrowErrno(errno);
    }
}

// ---------------------------------------------------------------- writing

namespace platform {

struct SaveTarget::State {
    explicit State(const std::string& path) : target(path), temp(path) {}

    std::string target;
    bool exists = false;
    struct stat old {};  // the existing target's
    mode_t mode = 0;     // the permission bits the saved file is to have
    TemporaryFile temp;
};

SaveTarget::SaveTarget(const std::string& path) : state_(std::make_unique<State>(ResolveTarget(path))) {
    State& state = *state_;
    // An existing file must be writable: checked first, since the file itself
    // is normally not opened (it is replaced whole). A file without any write
    // bit counts as read-only also for a user who may write anyway (root).
    state.exists = FILES_SYSCALL(stat)(state.target.c_str(), &state.old) == 0;
    if (state.exists) {
        if (S_ISDIR(state.old.st_mode) || (state.old.st_mode & 0222) == 0) {
            throw EInOutError(kAccessDenied);
        }
        if (FILES_SYSCALL(access)(state.target.c_str(), W_OK) != 0) {
            ThrowErrno(errno);
        }
        state.mode = state.old.st_mode & 07777;
    } else {
        const int err = errno;
        if (err != ENOENT) {
            ThrowErrno(err);
        }
        state.mode = 0666 & ~CurrentUmask();
    }
}

SaveTarget::~SaveTarget() = default;

bool SaveTarget::Exists() const { return state_->exists; }

bool SaveTarget::CreateTemporary() {
    State& state = *state_;
    if (const int err = state.temp.Create(); err != 0) {
        if (!FolderRefusesNewFiles(err, ParentFolder(state.target))) {
            throw EInOutError(err == ENOENT ? kPathNotFound : CodeFromErrno(err));
        }
        return false;
    }
    if (FILES_SYSCALL(fchmod)(state.temp.Fd(), state.mode) != 0) {
        ThrowErrno(errno);
    }
    if (state.exists && FILES_SYSCALL(fchown)(state.temp.Fd(), state.old.st_uid, state.old.st_gid) != 0) {
        // Only a privileged user may give the file to its old owner; otherwise
        // the replaced file belongs to the one who saved it.
    }
    return true;
}

void SaveTarget::WriteTemporary(std::string_view bytes) { WriteAll(state_->temp.Fd(), bytes); }

bool SaveTarget::ReplaceTarget() {
    State& state = *state_;
    state.temp.FlushAndClose();
    if (const int err = state.temp.RenameTo(state.target); err != 0) {
        // Another user's file in a sticky folder (or a folder that lost its
        // write right meanwhile) cannot be replaced, but may be written.
        if (err != EPERM && err != EACCES) {
            ThrowErrno(err);
        }
        return false;
    }

    // Make the new name durable too; a failure here leaves the file complete.
    const int folder = FILES_SYSCALL(open)(ParentFolder(state.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        FILES_SYSCALL(fsync)(folder);
        FILES_SYSCALL(close)(folder);
    }
    return true;
}

std::string SaveTarget::ReadTemporary() const { return ReadWhole(state_->temp.Name()); }

// Opened, and so emptied, only now that the content is complete. No O_CREAT,
// which the kernel refuses for another user's file in a sticky folder
// (fs.protected_regular).
void SaveTarget::RewriteInPlace(std::string_view content) {
    Descriptor file(FILES_SYSCALL(open)(state_->target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (file.Get() < 0) {
        ThrowErrno(errno);
    }
    WriteAll(file.Get(), content);
    file.FlushAndClose();
}

}  // namespace platform

}  // namespace files
