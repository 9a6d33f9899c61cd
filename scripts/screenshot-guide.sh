#!/usr/bin/env bash
# Remakes every picture of the user guide (docs/guide/img) from the program
# itself: the window on a virtual display under a Russian locale, driven by
# the keyboard and the mouse as a user drives it (the table before and after
# "Интерполировать", the three menus, the other two tabs, the data-source
# dialog, the checks' marks with a tooltip, the question before a save with a
# character Windows-1251 lacks), the first page of the report
# that the command line writes, and a copied and a pasted range from the
# clipboard tests. Needs a build in build/ (the clipboard pictures) and the
# program there, xvfb-run, ImageMagick, xdotool and poppler-utils
# (scripts/deps.sh run xvfb xauth imagemagick xdotool poppler-utils).
# Usage: scripts/screenshot-guide.sh [program]   (default: build/app/interpolation)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/app/interpolation}
out=docs/guide/img
if [[ ! -x $program ]]; then
  echo "No program at $program; build first." >&2
  exit 1
fi
for tool in xvfb-run import convert xdotool pdftoppm; do
  command -v "$tool" >/dev/null ||
    { echo "Missing $tool (packages xvfb, xauth, imagemagick, xdotool, poppler-utils)." >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A property file from its lines (UTF-8 here): Windows-1251 with CR LF.
property_file() { sed 's/$/\r/' | iconv -f UTF-8 -t CP1251 >"$1"; }
# Steel 09Г2С at five temperatures, row 3 (250 град) to be interpolated
# between rows 2 and 4; four design temperatures; the data source.
property_file "$work/09Г2С.ani" <<'ANI'
1.0
1.5
2.6
2
4
3
5
6
1
2
3
4
5
09Г2С
09Г2С
09Г2С
09Г2С
09Г2С
20
100
250
300
400
345
315

285
255
490
470

450
430
@TEMPERATURES
4
20
150
250
350
@SOURCE
ГОСТ 34233.1-2017
табл. Б.2
лист, 4–20 мм
0
0
ANI
# The same steel with two faults the checks find: a yield strength above
# the tensile strength (row 2) and an extra digit (row 4).
property_file "$work/ошибки.ani" <<'ANI'
1.0
1.5
2.6
1
3
2
5
5
1
2
3
4
09Г2С
09Г2С
09Г2С
09Г2С
20
100
200
300
345
300
285
265
490
250
450
4400
ANI

# Without a window manager windows sit where they ask to be, on a black root
# window; -trim cuts a picture down to the windows. Settings go to the
# scratch folder, not to the user's.
# The program gets the Russian locale (Qt reads it from LC_ALL, also where
# the C library has no such locale); the tools that type get UTF-8.
LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$work" HOME="$work" \
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  program=$1 work=$2
  shot() { sleep 1; import -window root "$work/$1.full.png"; }
  start() {
    LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$program" "$1" & pid=$!
    window=$(xdotool search --sync --pid "$pid" --name "версия" | head -1)
    sleep 2
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  }
  focus_top() { xdotool windowfocus --sync "$(xdotool search --onlyvisible --pid "$pid" --name . | tail -1)"; }
  # A point of the window, from its top-left corner.
  click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

  start "$work/09Г2С.ani"
  shot main
  # "Интерполировать": the button at the right of the top panel.
  click_at 612 95
  xdotool mousemove --window "$window" 640 300
  shot interpolated
  # Saved, so that the report below has the interpolated row.
  xdotool key --clearmodifiers ctrl+s
  sleep 1
  # F10 opens the first menu; Right moves to the next.
  xdotool key --clearmodifiers F10
  shot menu-file
  xdotool key Right
  shot menu-edit
  xdotool key Right
  shot menu-help
  xdotool key Escape Escape
  sleep 1
  # The data-source dialog: the last item of "Правка".
  xdotool key --clearmodifiers F10
  xdotool key Right Up Return
  shot source
  focus_top
  xdotool key Escape
  sleep 1
  xdotool windowfocus --sync "$window"
  # Ctrl+Tab moves to the next tab.
  click_at 300 200
  xdotool key --clearmodifiers ctrl+Tab
  shot sigma
  xdotool key --clearmodifiers ctrl+Tab
  shot temperatures
  kill "$pid"; wait "$pid" 2>/dev/null || true

  start "$work/ошибки.ani"
  # The tooltip of the yield strength of row 2: the pointer comes to rest on
  # its corner.
  xdotool mousemove --window "$window" 400 300
  sleep 0.5
  xdotool mousemove --window "$window" 465 175
  sleep 0.3
  xdotool mousemove --window "$window" 470 177
  sleep 2
  shot checks
  # A grade with a character Windows-1251 lacks, then Save: the question.
  click_at 100 176
  xdotool type --delay 50 "09Г2С ≈ 20"
  xdotool key Return
  sleep 0.5
  xdotool key --clearmodifiers ctrl+s
  sleep 1
  shot substitutes
  focus_top
  xdotool key Escape
  kill "$pid"; wait "$pid" 2>/dev/null || true
' _ "$PWD/$program" "$work"
for name in main interpolated menu-file menu-edit menu-help source sigma temperatures checks substitutes; do
  convert "$work/$name.full.png" -trim +repage "$out/$name.png"
done

LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$program" --report "$work/report.pdf" "$work/09Г2С.ani" 2>/dev/null
pdftoppm -r 80 -f 1 -l 1 -png -singlefile "$work/report.pdf" "$out/report-page1"

cmake --build build --target ui_clipboard_tests >/dev/null
QT_QPA_PLATFORM=offscreen LC_ALL=ru_RU.UTF-8 INTERP_TEST_SEPARATOR=, INTERP_SCREENSHOT_DIR="$work" \
  build/tests/ui/ui_clipboard_tests copiesRange pastesSpreadsheetText >/dev/null
cp "$work/clipboard-copied.png" "$work/clipboard-pasted.png" "$out/"
echo "Saved the guide's pictures in $out"
