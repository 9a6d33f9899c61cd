#!/usr/bin/env bash
# Builds the Debian package into dist/: a release build of the program alone
# in build-package/, packed by CPack with the dependencies from dpkg-shlibdeps.
# Install it with: sudo apt install ./dist/interpolation_1.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")"

# ./package.sh windows: the setup program for Windows instead,
# dist/interpolation-1.0-setup.exe (scripts/windows-setup.sh).
case "${1:-}" in
  windows) exec scripts/windows-setup.sh ;;
esac

scripts/deps.sh package

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DINTERP_BUILD_TESTS=OFF -DINTERP_BUILD_BENCH=OFF >/dev/null
cmake --build build-package -j "$(nproc)" --target interpolation desktop_icons
mkdir -p dist
(cd build-package && cpack -G DEB -B "$PWD/../dist")
rm -rf dist/_CPack_Packages
ls -l dist/*.deb
