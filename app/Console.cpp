#include "app/Console.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>

#include <io.h>
#endif

namespace app {

namespace {

#ifdef _WIN32

// A handle the program inherited: a file, a pipe or a console already given.
bool Given(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// True when text went to a console.
bool WriteToConsole(std::FILE* stream, const QString& text) {
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return false;
    std::fflush(stream);
    const auto* data = reinterpret_cast<const wchar_t*>(text.utf16());
    auto left = static_cast<DWORD>(text.size());
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(handle, data, left, &written, nullptr) || written == 0) break;
        data += written;
        left -= written;
    }
    return true;
}

#else

bool WriteToConsole(std::FILE*, const QString&) { return false; }

#endif

QtMessageHandler previousHandler = nullptr;

// The toolkit's notices that are no line of the program's: XDG_RUNTIME_DIR
// not set (it then picks a folder itself), and, where Windows refuses to make
// the process aware of each monitor's scale (Wine does), that this failed:
// the process keeps the system's scale, and these runs show no window.
bool IsToolkitNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtWarningMsg) return false;
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return true;
    return context.category != nullptr && qstrcmp(context.category, "qt.qpa.windows") == 0 &&
           message.startsWith(QLatin1String("SetProcessDpiAwarenessContext("));
}

void WithoutToolkitNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsToolkitNotice(type, context, message)) return;
    previousHandler(type, context, message);
}

}  // namespace

void AttachParentConsole() {
#ifdef _WIN32
    const bool outGiven = Given(STD_OUTPUT_HANDLE);
    const bool errGiven = Given(STD_ERROR_HANDLE);
    if (outGiven && errGiven) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // The C streams were set up at start without a handle: point them, and
    // the standard handles Print looks at, to the console.
    const auto reopen = [](std::FILE* stream, DWORD which) {
        if (std::freopen("CONOUT$", "w", stream) == nullptr) return;
        SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
    };
    if (!outGiven) reopen(stdout, STD_OUTPUT_HANDLE);
    if (!errGiven) reopen(stderr, STD_ERROR_HANDLE);
#endif
}

void DetachConsole() {
#ifdef _WIN32
    FreeConsole();
#endif
}

void Print(std::FILE* stream, const QString& text) {
    if (WriteToConsole(stream, text)) return;
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void DropToolkitNotices() {
    if (previousHandler != nullptr) return;
    previousHandler = qInstallMessageHandler(WithoutToolkitNotices);
}

}  // namespace app
