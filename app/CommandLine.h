#pragma once
// The program's command line: options and the file to open at start. New
// options go into StartOptions and ParseCommandLine's one list of options.

#include <QString>
#include <QStringList>

namespace app {

struct StartOptions {
    QString file;  // a property file to load at start, as Load would; empty for none
};

// What main does after parsing: run the window, or end at once with exitCode
// after printing output (to stdout for exit code 0, to stderr otherwise).
struct ParseOutcome {
    bool run = true;
    int exitCode = 0;
    QString output;
};

inline constexpr int kUsageExitCode = 2;

// arguments as QCoreApplication::arguments() gives them (program name first,
// the toolkit's own options already taken out); version is what --version prints.
ParseOutcome ParseCommandLine(const QStringList& arguments, const QString& version, StartOptions& options);

}  // namespace app
