#pragma once
// The seam between files/FileSystemPosix.cpp and the system: every system call
// there is written FILES_SYSCALL(name)(arguments). In the program that is the
// system's own ::name. The library files_seam is built with
// FILES_SYSCALL_SEAM, and there it is files::seam::name, declared below and
// defined by the test that links it, so that a call can fail on cue (EINTR, a
// short write, ENOSPC, EIO) where no real file system would fail on demand.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#ifdef FILES_SYSCALL_SEAM

namespace files::seam {

int open(const char* path, int flags, mode_t mode = 0);
ssize_t read(int fd, void* buffer, size_t size);
ssize_t write(int fd, const void* bytes, size_t size);
int fsync(int fd);
int close(int fd);
int fstat(int fd, struct stat* st);
int stat(const char* path, struct stat* st);
int lstat(const char* path, struct stat* st);
int access(const char* path, int mode);
ssize_t readlink(const char* path, char* buffer, size_t size);
char* realpath(const char* path, char* resolved);
int mkostemp(char* name, int flags);
int fchmod(int fd, mode_t mode);
int fchown(int fd, uid_t owner, gid_t group);
int rename(const char* from, const char* to);
int unlink(const char* path);
mode_t umask(mode_t mask);

}  // namespace files::seam

#define FILES_SYSCALL(name) ::files::seam::name

#else

#define FILES_SYSCALL(name) ::name

#endif
