#pragma once
// The runs without a window (--report, --at; both may be given together), on
// the options ParseCommandLine gave. The report is a PDF, or an OpenDocument
// text for a name ending in .odt. Numbers are written with the decimal mark
// of the regional settings; temperatures take either mark. Hints on the data
// go to stderr and leave the exit code as it is.

#include "app/CommandLine.h"

namespace app {

// Needs a QGuiApplication (fonts and the PDF writer), not a display. Returns
// the exit code (kDoneExitCode ... kIncompleteExitCode); messages go to
// stderr, figures to stdout. Every failure is a message and
// kFailureExitCode; a report that would replace the input file is refused
// with kUsageExitCode.
int RunBatch(const StartOptions& options);

}  // namespace app
