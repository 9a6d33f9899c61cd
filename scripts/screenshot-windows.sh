#!/usr/bin/env bash
# Starts the Windows program under Wine on a virtual X display, with the
# windows platform plugin and a Russian locale (the decimal comma), loads the
# test fixture and saves a picture of the window as docs/screenshot-windows.png.
# Takes the folder that ./package.sh windows stages (build-windows-package/stage).
# Usage: scripts/screenshot-windows.sh [stage-folder]
set -euo pipefail
cd "$(dirname "$0")/.."

stage=$(realpath "${1:-build-windows-package/stage}")
output=docs/screenshot-windows.png
if [[ ! -f $stage/interpolation.exe ]]; then
  echo "No program in $stage; run ./package.sh windows first." >&2
  exit 1
fi
scripts/deps.sh windows-package xvfb xauth imagemagick

work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cp tests/app/steel.ani "$work/steel.ani"
mkdir -p docs
# Without a window manager Wine draws the window's own frame and title; the
# window sits where it asks to be, on a black root window, and -trim cuts the
# picture down to it.
WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=ru_RU.UTF-8 \
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  timeout 300 /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
  (cd "$1" && exec /usr/lib/wine/wine64 ./interpolation.exe "Z:$3") </dev/null >/dev/null 2>&1 &
  sleep 15
  import -window root "$2.full.png"
  /usr/lib/wine/wineserver -k
' _ "$stage" "$output" "$work/steel.ani"
convert "$output.full.png" -trim +repage "$output"
rm -f "$output.full.png"
echo "Saved $output"
