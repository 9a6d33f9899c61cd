#!/usr/bin/env bash
# Makes the pictures of the results in docs/: the tab "Свойства при
# температурах" with its plot and a copied range and a pasted block (from the
# window tests, offscreen) and the first
# page of the report of tests/app/steel.ani. Needs a build in build/ and
# poppler-utils (scripts/deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build --target ui_temperature_tests ui_clipboard_tests interpolation >/dev/null
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 INTERP_TEST_SEPARATOR=. INTERP_SCREENSHOT_DIR="$PWD/docs" \
  build/tests/ui/ui_temperature_tests figuresEqualTheWindowsOwnCommands >/dev/null
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 INTERP_TEST_SEPARATOR=. INTERP_SCREENSHOT_DIR="$PWD/docs" \
  build/tests/ui/ui_clipboard_tests copiesRange pastesSpreadsheetText >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
LC_ALL=C.UTF-8 build/app/interpolation --report "$scratch/report.pdf" tests/app/steel.ani
pdftoppm -r 80 -f 1 -l 1 -png -singlefile "$scratch/report.pdf" docs/report-page1
echo "Saved docs/temperatures.png, docs/clipboard-copied.png, docs/clipboard-pasted.png and docs/report-page1.png"
