#!/usr/bin/env bash
# Starts the program on a virtual display and saves a picture of its window
# as docs/screenshot.png. Needs xvfb-run and ImageMagick's import.
# Usage: scripts/screenshot.sh [program]   (default: build-run/app/interpolation)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build-run/app/interpolation}
output=docs/screenshot.png
if [[ ! -x $program ]]; then
  echo "No program at $program; build first (./run.sh builds it)." >&2
  exit 1
fi
for tool in xvfb-run import convert; do
  command -v "$tool" >/dev/null || { echo "Missing $tool (packages xvfb, xauth, imagemagick)." >&2; exit 1; }
done

mkdir -p docs
# Without a window manager the window sits where it asks to be, on a black
# root window; -trim cuts the picture down to the window.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" & pid=$!
  sleep 3
  import -window root "$2.full.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
' _ "$program" "$output"
convert "$output.full.png" -trim +repage "$output"
rm -f "$output.full.png"
echo "Saved $output"
