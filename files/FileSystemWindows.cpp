// FileSystem.h and PlatformSave.h on Windows: wide paths, CreateFileW,
// ReadFile and WriteFile, FlushFileBuffers and ReplaceFileW / MoveFileExW.
// GetLastError() values are the codes of InOutError.h already and are passed
// on unchanged. Every file call goes through FILES_SYSCALL
// (SystemCallsWindows.h), so that tests can make it fail.

#include <algorithm>
#include <climits>
#include <string>

#include "files/FileSystem.h"
#include "files/InOutError.h"
#include "files/PlatformSave.h"
#include "files/SystemCallsWindows.h"

namespace files {

namespace {

[[noreturn]] void ThrowCode(DWORD error) { throw EInOutError(CodeFromLastError(error)); }
[[noreturn]] void ThrowLastError() { ThrowCode(GetLastError()); }

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A path of UTF-8 bytes as the wide text the system takes. Bytes that are no
// UTF-8 fail with ERROR_NO_UNICODE_TRANSLATION.
std::wstring Wide(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    if (path.size() > static_cast<std::size_t>(INT_MAX)) {
        ThrowCode(ERROR_FILENAME_EXCED_RANGE);
    }
    const int size = static_cast<int>(path.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (length <= 0) {
        ThrowLastError();
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length) != length) {
        ThrowLastError();
    }
    return wide;
}

// Blocks of at most 1 GiB, so that a size always fits a DWORD.
DWORD Chunk(std::size_t size) { return static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30)); }

void WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD put = 0;
        if (!FILES_SYSCALL(WriteFile)(file, bytes.data(), Chunk(bytes.size()), &put, nullptr)) {
            ThrowLastError();
        }
        if (put == 0) {
            ThrowCode(ERROR_DISK_FULL);
        }
        bytes.remove_prefix(put);
    }
}

// A handle, closed by the destructor unless FlushAndClose closed it.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            FILES_SYSCALL(CloseHandle)(handle_);
        }
    }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    void FlushAndClose() {
        if (!FILES_SYSCALL(FlushFileBuffers)(handle_)) {
            ThrowLastError();
        }
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!FILES_SYSCALL(CloseHandle)(handle)) {
            ThrowLastError();
        }
    }

private:
    HANDLE handle_;
};

// A temporary file next to the target that is removed unless it took the
// target's place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring& target) : target_(target) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        const bool made = file_.has_value();
        file_.reset();
        if (made && !moved_) {
            FILES_SYSCALL(DeleteFileW)(name_.c_str());
        }
    }

    // ERROR_SUCCESS when made, else the error of the failure. The name is the
    // target's with a suffix of its own; a name taken already is tried again.
    // The file is made with the given attributes (those of the file it will
    // replace), so that they stay whichever way it takes the target's place.
    DWORD Create(DWORD attributes) {
        static unsigned counter = 0;
        const unsigned long long seed =
            GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 20);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const unsigned long long tag = (seed + ++counter * 0x9E3779B97F4A7C15ull) & 0xFFFFFFull;
            std::wstring suffix = L".000000~";
            for (std::size_t i = 0; i < 6; ++i) {
                suffix[6 - i] = L"0123456789abcdef"[(tag >> (4 * i)) & 0xF];
            }
            name_ = target_ + suffix;
            const HANDLE handle = FILES_SYSCALL(CreateFileW)(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                             CREATE_NEW, attributes, nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                file_.emplace(handle);
                return ERROR_SUCCESS;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                return error;
            }
        }
        return ERROR_FILE_EXISTS;
    }

    HANDLE Get() const { return file_->Get(); }
    const std::wstring& Name() const { return name_; }
    void FlushAndClose() { file_->FlushAndClose(); }

    // ERROR_SUCCESS when the file stands in the target's place. An existing
    // target is replaced with ReplaceFileW, which keeps its attributes, its
    // security and its creation time; else, or where ReplaceFileW cannot, the
    // file is moved over it.
    DWORD ReplaceTarget(bool targetExists) {
        DWORD replaceError = ERROR_SUCCESS;
        if (targetExists) {
            if (FILES_SYSCALL(ReplaceFileW)(target_.c_str(), name_.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                            nullptr, nullptr)) {
                moved_ = true;
                return ERROR_SUCCESS;
            }
            replaceError = GetLastError();
        }
        // Also after ERROR_UNABLE_TO_MOVE_REPLACEMENT, where the target is gone
        // already and the new content waits under the temporary name.
        if (FILES_SYSCALL(MoveFileExW)(name_.c_str(), target_.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            moved_ = true;
            return ERROR_SUCCESS;
        }
        const DWORD error = GetLastError();
        if (replaceError == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            moved_ = true;  // the only copy left of the content: kept under the temporary name
        }
        return error;
    }

private:
    std::wstring target_;
    std::wstring name_;
    std::optional<FileHandle> file_;  // set once the file was made
    bool moved_ = false;
};

std::string ReadWhole(const std::wstring& path) {
    FileHandle file(FILES_SYSCALL(CreateFileW)(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) {
        ThrowLastError();
    }
    std::string bytes;
    char block[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!FILES_SYSCALL(ReadFile)(file.Get(), block, sizeof block, &got, nullptr)) {
            ThrowLastError();
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(block, got);
    }
}

}  // namespace

int CodeFromLastError(unsigned long error) {
    // ERROR_FILE_NOT_FOUND is 2, ERROR_PATH_NOT_FOUND 3, ..., ERROR_DISK_FULL
    // 112: the codes the messages are keyed by. Codes beyond an int's range
    // (none are defined) would read as a failing device.
    return error <= static_cast<unsigned long>(INT_MAX) && error != ERROR_SUCCESS ? static_cast<int>(error) : kIoDevice;
}

// ---------------------------------------------------------------- reading

InputFile::InputFile(const std::string& path) {
    const std::wstring wide = Wide(path);
    // Others may read and also write the file meanwhile, as text editors do.
    const HANDLE handle = FILES_SYSCALL(CreateFileW)(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                     nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // The empty name is no file there, as on POSIX (the system says: no path).
        ThrowCode(path.empty() ? ERROR_FILE_NOT_FOUND : GetLastError());
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

InputFile::~InputFile() {
    if (Handle(handle_) != INVALID_HANDLE_VALUE) {
        FILES_SYSCALL(CloseHandle)(Handle(handle_));
    }
}

std::optional<std::uint64_t> InputFile::RegularFileSize() const {
    LARGE_INTEGER size{};
    if (FILES_SYSCALL(GetFileType)(Handle(handle_)) == FILE_TYPE_DISK &&
        FILES_SYSCALL(GetFileSizeEx)(Handle(handle_), &size) && size.QuadPart >= 0) {
        return static_cast<std::uint64_t>(size.QuadPart);
    }
    return std::nullopt;
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    DWORD got = 0;
    if (!FILES_SYSCALL(ReadFile)(Handle(handle_), buffer, Chunk(size), &got, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            return 0;  // the end of a pipe's data
        }
        ThrowCode(error);
    }
    return got;
}

void InputFile::Close() {
    const HANDLE handle = Handle(handle_);
    handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    if (!FILES_SYSCALL(CloseHandle)(handle)) {
        ThrowLastError();
    }
}

// ---------------------------------------------------------------- writing

namespace platform {

struct SaveTarget::State {
    explicit State(std::wstring path) : target(std::move(path)), temp(target) {}

    std::wstring target;
    bool exists = false;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;  // those the saved file is to have
    TemporaryFile temp;
};

SaveTarget::SaveTarget(const std::string& path) : state_(std::make_unique<State>(Wide(path))) {
    State& state = *state_;
    // An existing file must be writable: checked first, since the file itself
    // is normally not opened (it is replaced whole). The read-only attribute
    // is refused as the system refuses writing to such a file.
    const DWORD attributes = FILES_SYSCALL(GetFileAttributesW)(state.target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
            throw EInOutError(kAccessDenied);
        }
        state.exists = true;
        constexpr DWORD kKept =
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if ((attributes & kKept) != 0) {
            state.attributes = attributes & kKept;
        }
        // Opening it for writing asks its security and whether another
        // program holds it without sharing (ERROR_SHARING_VIOLATION).
        FileHandle probe(FILES_SYSCALL(CreateFileW)(state.target.c_str(), GENERIC_WRITE,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.Valid()) {
            ThrowLastError();
        }
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        ThrowCode(error);
    }
}

SaveTarget::~SaveTarget() = default;

bool SaveTarget::Exists() const { return state_->exists; }

bool SaveTarget::CreateTemporary() {
    if (const DWORD error = state_->temp.Create(state_->attributes); error != ERROR_SUCCESS) {
        if (error != ERROR_ACCESS_DENIED) {
            ThrowCode(error);
        }
        return false;
    }
    return true;
}

void SaveTarget::WriteTemporary(std::string_view bytes) { WriteAll(state_->temp.Get(), bytes); }

bool SaveTarget::ReplaceTarget() {
    State& state = *state_;
    state.temp.FlushAndClose();
    if (const DWORD error = state.temp.ReplaceTarget(state.exists); error != ERROR_SUCCESS) {
        // A file that may be written but not replaced: no right to delete it
        // or to change the folder, and the file still there.
        if (error != ERROR_ACCESS_DENIED ||
            FILES_SYSCALL(GetFileAttributesW)(state.target.c_str()) == INVALID_FILE_ATTRIBUTES) {
            ThrowCode(error);
        }
        return false;
    }
    return true;
}

std::string SaveTarget::ReadTemporary() const { return ReadWhole(state_->temp.Name()); }

// Opened, and so emptied, only now that the content is complete.
void SaveTarget::RewriteInPlace(std::string_view content) {
    FileHandle file(FILES_SYSCALL(CreateFileW)(state_->target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                               TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        ThrowLastError();
    }
    WriteAll(file.Get(), content);
    file.FlushAndClose();
}

}  // namespace platform

}  // namespace files
