#pragma once
// The program without a window:
//   interpolation --report OUT.pdf FILE.ani          writes the report and exits (OUT.odt: as OpenDocument text)
//   interpolation --at 20 --at 37,5 FILE.ani         prints the figures at each temperature
// (both may be given together). Numbers are written with the decimal mark of
// the regional settings; temperatures take either mark.

#include <optional>

namespace app {

// nullopt when the arguments ask for neither option (the window starts);
// otherwise the exit code: 0 done, 1 the file could not be read or written,
// 2 the arguments are wrong. Messages go to stderr, figures to stdout.
std::optional<int> RunBatch(int& argc, char** argv);

}  // namespace app
