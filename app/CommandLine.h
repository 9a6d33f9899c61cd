#pragma once
// The program's command line, one parser for every run:
//   interpolation [FILE.ani]                        the window, loading the file at start
//   interpolation --report OUT.pdf FILE.ani         writes the report (.pdf, .odt) and exits
//   interpolation --at 20 --at 37,5 FILE.ani        prints the figures at each temperature
//   interpolation --help | --version
// "--" ends the options. New options go into StartOptions and
// ParseCommandLine's one list of options.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace app {

struct StartOptions {
    QString file;    // the property file: loaded at start, or the input of the runs below
    QString report;  // --report: the report to write, of a kind report::ReportTypeOf knows; null when not asked for
    std::vector<QString> at;  // --at: design temperatures as typed
    bool Batch() const { return !report.isNull() || !at.empty(); }
};

// What main does after parsing: run (the window or the batch runs), or end
// at once with exitCode after printing output (to stdout for exit code 0, to
// stderr otherwise).
struct ParseOutcome {
    bool run = true;
    int exitCode = 0;
    QString output;
};

// The exit codes of the program.
inline constexpr int kDoneExitCode = 0;        // every figure given
inline constexpr int kFailureExitCode = 1;     // the file could not be read or the report written
inline constexpr int kUsageExitCode = 2;       // the arguments are wrong
inline constexpr int kIncompleteExitCode = 3;  // done, but the file was damaged or some figures are missing

// arguments as ArgumentsOf gives them (program name first); version is what
// --version prints. The toolkit's own options (-platform, -style, -session
// and the like) are let through for the window to take.
ParseOutcome ParseCommandLine(const QStringList& arguments, const QString& version, StartOptions& options);

// The arguments as the system gives them. A byte sequence that is no UTF-8
// is kept byte for byte (each byte of it as U+DC80 + byte, a code unit no
// text holds), so that NativeName gives the very bytes back and such a file
// name opens.
QStringList ArgumentsOf(int argc, char** argv);
// The native name (bytes) of an argument from ArgumentsOf.
std::string NativeName(const QString& argument);
// NativeName of the argument made absolute against the current folder, '.'
// and '..' taken out, the bytes kept.
std::string AbsoluteNativeName(const QString& argument);

}  // namespace app
