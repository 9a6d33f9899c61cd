#!/usr/bin/env bash
# Pictures of the toolkit's dialogs as a Russian desktop shows them: the open
# dialog (Ctrl+O) and the question before a new file is created (Ctrl+Shift+S,
# a new name), saved as docs/dialog-open-ru.png and docs/dialog-question-ru.png,
# and the About box (F10, Right, Return) as docs/dialog-about.png.
# Needs xvfb-run, ImageMagick's import and xdotool (scripts/deps.sh run xvfb xauth
# imagemagick xdotool).
# Usage: scripts/screenshot-dialogs.sh [program]   (default: build-run/app/interpolation)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build-run/app/interpolation}
if [[ ! -x $program ]]; then
  echo "No program at $program; build first (./run.sh builds it)." >&2
  exit 1
fi
for tool in xvfb-run import convert xdotool; do
  command -v "$tool" >/dev/null || { echo "Missing $tool (packages xvfb, xauth, imagemagick, xdotool)." >&2; exit 1; }
done

mkdir -p docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Without a window manager windows sit where they ask to be, on a black root
# window; -trim cuts the picture down to the windows. The settings (recent
# files) go to the scratch folder, not to the user's.
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 XDG_CONFIG_HOME="$work" HOME="$work" \
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  # Without a window manager a new window does not get the keyboard by itself:
  # the newest visible one of the program is given it.
  focus_top() { xdotool windowfocus --sync "$(xdotool search --onlyvisible --pid "$pid" --name . | tail -1)"; }
  # A folder of property files for the dialogs to show.
  mkdir -p "$3/Расчёты" && cd "$3/Расчёты"
  for name in "Сталь 20" "09Г2С" "12Х18Н10Т"; do printf "1.0\r\n" >"$name.ani"; done
  "$1" & pid=$!
  sleep 3
  window=$(xdotool search --sync --pid "$pid" --name "версия" | head -1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+o
  sleep 2
  import -window root "$2/open.png"
  xdotool key Escape
  sleep 1
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+shift+s
  sleep 2
  xdotool type --delay 30 "steel-20.ani"
  xdotool key Return
  sleep 2
  import -window root "$2/question.png"
  # No to the question brings the save dialog back; Escape closes it too.
  focus_top
  xdotool key Escape
  sleep 2
  focus_top
  xdotool key Escape
  sleep 1
  # F10 opens the first menu; Right moves to the next, Return runs its item.
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers F10
  sleep 1
  xdotool key Right Return
  sleep 2
  import -window root "$2/about.png"
  focus_top
  xdotool key Return
  sleep 1
  kill "$pid"
  wait "$pid" 2>/dev/null || true
' _ "$PWD/$program" "$work" "$work"
convert "$work/open.png" -trim +repage docs/dialog-open-ru.png
convert "$work/question.png" -trim +repage docs/dialog-question-ru.png
convert "$work/about.png" -trim +repage docs/dialog-about.png
echo "Saved docs/dialog-open-ru.png, docs/dialog-question-ru.png and docs/dialog-about.png"
