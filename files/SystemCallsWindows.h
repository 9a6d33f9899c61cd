#pragma once
// The seam between files/FileSystemWindows.cpp and the system, as
// SystemCallsPosix.h is on POSIX: every file call there is written
// FILES_SYSCALL(name)(arguments), the system's own ::name in the program and
// files::seam::name in the library files_seam, defined by the test that links
// it. A replaced call that fails sets the error with SetLastError, so that
// GetLastError reads it as the system's.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#ifdef FILES_SYSCALL_SEAM

namespace files::seam {

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE model);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD got, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD put, LPOVERLAPPED overlapped);
BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE handle);
BOOL ReplaceFileW(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude, LPVOID reserved);
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
BOOL DeleteFileW(LPCWSTR name);
DWORD GetFileAttributesW(LPCWSTR name);
DWORD GetFileType(HANDLE file);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);

}  // namespace files::seam

#define FILES_SYSCALL(name) ::files::seam::name

#else

#define FILES_SYSCALL(name) ::name

#endif
