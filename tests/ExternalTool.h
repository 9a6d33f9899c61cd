// The Linux programs the tests read their results with (pdftotext, pdftoppm,
// unzip, LibreOffice), each named by its full path (INTERP_PDFTOTEXT, ...).
//
// A test program built for Windows runs under Wine, which starts a Linux
// program by its path but neither waits for it nor hands back its exit code,
// and passes it Windows paths as they are. There the program runs through
// /bin/sh, which writes its output and, last, its exit code into files that
// RunTool waits for; ToolPath gives the Linux path of a Windows one.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#ifdef Q_OS_WIN
// Without the common dialogs' macros (ReplaceText, ...) over the tests' own names.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#endif

namespace externaltool {

struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

#ifdef Q_OS_WIN

// Wine's own calls for the two forms of a path; null outside Wine.
inline FARPROC WineCall(const char* name) { return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name); }

template <typename Function>
Function WineFunction(const char* name) {
    // Through void (*)(), so that the compiler takes the cast as intended.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(WineCall(name)));
}

inline QString ToolPath(const QString& path) {
    using UnixName = char*(__cdecl*)(const wchar_t*);
    static const UnixName unixName = WineFunction<UnixName>("wine_get_unix_file_name");
    if (!unixName) return path;
    const std::wstring wide = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdWString();
    char* name = unixName(wide.c_str());
    if (!name) return path;
    const QString result = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// The Windows name of a Linux path (the shell's).
inline QString WindowsPath(const char* unixPath) {
    using DosName = wchar_t*(__cdecl*)(const char*);
    static const DosName dosName = WineFunction<DosName>("wine_get_dos_file_name");
    if (!dosName) return QString::fromUtf8(unixPath);
    wchar_t* name = dosName(unixPath);
    if (!name) return QString::fromUtf8(unixPath);
    const QString result = QString::fromWCharArray(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

inline ToolRun RunTool(const QString& program, const QStringList& args, int timeoutMs = 60000) {
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString status = dir.filePath(QStringLiteral("status"));
    QStringList shellArgs{QStringLiteral("-c"),
                          QStringLiteral("o=$1 e=$2 s=$3; shift 3; \"$@\" >\"$o\" 2>\"$e\"; "
                                         "echo $? >\"$s.part\" && mv \"$s.part\" \"$s\""),
                          QStringLiteral("sh"),
                          ToolPath(dir.filePath(QStringLiteral("out"))),
                          ToolPath(dir.filePath(QStringLiteral("err"))),
                          ToolPath(status),
                          program};
    shellArgs += args;
    if (!QProcess::startDetached(WindowsPath("/bin/sh"), shellArgs)) return {};
    const QDeadlineTimer deadline(timeoutMs);
    while (!QFile::exists(status)) {
        if (deadline.hasExpired()) return {};
        QThread::msleep(20);
    }
    const auto read = [&](const QString& name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    bool number = false;
    const int code = read(QStringLiteral("status")).trimmed().toInt(&number);
    return {number, number ? code : -1, read(QStringLiteral("out")), read(QStringLiteral("err"))};
}

#else

inline QString ToolPath(const QString& path) { return path; }

inline ToolRun RunTool(const QString& program, const QStringList& args, int timeoutMs = 60000) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) return {};
    return {process.exitStatus() == QProcess::NormalExit,
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

#endif

// The text of a PDF file as pdftotext reads it (in its layout with -layout).
inline QString PdfText(const QString& pdf, bool layout = true) {
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    args << ToolPath(pdf) << QStringLiteral("-");
    return QString::fromUtf8(RunTool(QStringLiteral(INTERP_PDFTOTEXT), args).out);
}

}  // namespace externaltool
