// A run that names its decimal separator (INTERP_TEST_SEPARATOR, the _comma
// runs a comma) is skipped, with the reason, where the system's regional
// settings give another one: its checks would test the other mark, or fail on
// every number. Under Wine that is a locale Wine cannot take from LC_ALL
// (the C library has no such locale): Wine then gives English settings.

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include "bridge/QtText.h"

namespace {

// CTest's skip code for these runs (SKIP_RETURN_CODE in tests/ui/CMakeLists.txt).
constexpr int kSkipped = 77;

void SkipUnlessTheSeparatorIsInEffect() {
    const QString named = qEnvironmentVariable("INTERP_TEST_SEPARATOR");
    const QChar system(bridge::SystemDecimalSeparator());
    if (named.isEmpty() || named.front() == system) return;
    const QChar expected = named.front();
    std::fprintf(stderr,
                 "SKIP: this run is for the decimal separator '%c', but the system's regional settings give '%c' "
                 "(LC_ALL=%s; under Wine that locale must exist in the C library, e.g. made by localedef and "
                 "found through LOCPATH)\n",
                 static_cast<char>(expected.unicode()), static_cast<char>(system.unicode()),
                 qgetenv("LC_ALL").constData());
    std::fflush(stderr);
    std::_Exit(kSkipped);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(SkipUnlessTheSeparatorIsInEffect)
