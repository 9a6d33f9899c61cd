#!/usr/bin/env bash
# Installs what is missing, builds the program into build/ and starts its window.
set -euo pipefail
cd "$(dirname "$0")"

have_display() { [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; }

extra=()
# Without a display the way to run is a virtual one; make sure it is at hand.
have_display || extra+=(xvfb xauth)
scripts/deps.sh "${extra[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target interpolation

if ! have_display; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): run it on a desktop, or on a virtual display with: xvfb-run ./run.sh" >&2
  exit 1
fi
exec build/app/interpolation
