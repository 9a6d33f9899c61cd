#!/usr/bin/env bash
# Installs the Debian 12 packages a purpose needs, only those that are missing.
# Usage: scripts/deps.sh PURPOSE [extra-package ...]
#   run      build and start the window
#   display  a virtual display for the window (xvfb-run)
#   package  the Debian package (run's, plus the icon renderer, dpkg tools and lintian)
#   test     every test stage (package's, plus GoogleTest, clang's libFuzzer, the checkers,
#            Google Benchmark, as the benchmarks are built too, and LibreOffice Calc and
#            Writer, which read what the program copies and the OpenDocument report, and
#            the locale sources from which the plot tests make a Russian locale)
#   bench    the benchmarks (run's, plus Google Benchmark)
#   windows-qt       cross-building Qt for Windows (scripts/qt-mingw.sh)
#   windows-package  the whole program for Windows, its tests under Wine (tmux gives cmd a terminal;
#                    the fonts are staged by scripts/wine-fonts.py) and its setup program
set -euo pipefail

purpose=${1:-test}
shift || true

run=(cmake ninja-build g++ pkg-config
     qt6-base-dev qt6-qpa-plugins libgl-dev
     fonts-dejavu-core fonts-dejavu-extra
     qt6-translations-l10n qt6-svg-dev)
package=("${run[@]}" librsvg2-bin dpkg-dev file lintian)
windows_qt=(cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools)
case "$purpose" in
  run) packages=("${run[@]}") ;;
  display) packages=(xvfb xauth) ;;
  package) packages=("${package[@]}") ;;
  test) packages=("${package[@]}" libgtest-dev clang clang-format libclang-rt-14-dev
                  desktop-file-utils libxml2-utils shared-mime-info poppler-utils
                  libbenchmark-dev libreoffice-calc-nogui libreoffice-writer-nogui unzip locales) ;;
  bench) packages=("${run[@]}" libbenchmark-dev) ;;
  windows-qt) packages=("${windows_qt[@]}") ;;
  windows-package) packages=("${windows_qt[@]}" wine64 googletest nsis icoutils librsvg2-bin qt6-translations-l10n tmux
                            python3-fonttools) ;;
  *) echo "unknown purpose: $purpose (run, display, package, test, bench, windows-qt, windows-package)" >&2; exit 2 ;;
esac
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages and not root; run as root or install: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
