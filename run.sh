#!/usr/bin/env bash
# Installs what is missing, builds the program into build-run/ and starts its
# window; arguments go to the program (a property file to open).
set -euo pipefail
cd "$(dirname "$0")"

have_display() { [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; }

# Without a display the window cannot open: say so at once, before minutes of
# building, and make sure the virtual display it names is at hand.
if ! have_display; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): run it on a desktop, or on a virtual display with: xvfb-run ./run.sh" >&2
  scripts/deps.sh display >&2 || true
  exit 1
fi
scripts/deps.sh run

# The program alone, in a folder of its own: no test framework is needed.
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINTERP_BUILD_TESTS=OFF >/dev/null
cmake --build build-run -j "$(nproc)" --target interpolation
exec build-run/app/interpolation "$@"
