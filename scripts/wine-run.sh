#!/usr/bin/env bash
# Runs a Windows program under Wine (CTest's emulator for the cross build,
# cmake/mingw-w64-x86_64.cmake) and passes its exit code on.
# - The toolkit's variables of the environment reach the program: Wine hands
#   a Windows program no QT_* variable of Linux's (QT_QPA_PLATFORM,
#   QT_SCALE_FACTOR, ...), only WINEQT_* ones, renamed.
# - The program's output goes through a file: the desktop process Wine starts
#   for the first window program inherits the output and stays a while after
#   the program has ended, and CTest would wait for it.
# Usage: scripts/wine-run.sh WINE PROGRAM [ARGUMENT ...]
set -uo pipefail
while IFS= read -r -d '' entry; do
  case $entry in
    QT_*) export "WINE$entry" ;;
  esac
done < <(env -0)
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" >"$output" 2>&1
code=$?
cat "$output"
exit "$code"
