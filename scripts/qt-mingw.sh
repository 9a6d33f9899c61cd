#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (MinGW-w64, POSIX threads flavour) from
# Debian's own qt6-base source package and installs it into a cache folder
# outside the work tree. A finished installation is reused.
#
# Usage: scripts/qt-mingw.sh            prints the installation folder
#   QT_MINGW_PREFIX   where to install (default ~/.cache/interpolation/qt-mingw-6.4.2)
#   QT_MINGW_JOBS     parallel build jobs (default: the number of processors)
#
# Only what the program needs is configured: Core, Gui, Widgets,
# PrintSupport and Test, the windows and offscreen platform plugins and the
# native widget style. The code generators (moc, rcc, uic) are Debian's host
# tools of the same version (qt6-base-dev-tools). Direct2D stays on: Qt 6.4
# builds its DirectWrite font engine, which the printing support links
# against, only with it (the Direct2D platform plugin is left out through
# direct2d1_1). Debian's source has no
# wintab.h, hence no tablet events. Qt Svg is not built: its source package
# is not served by the archive.
set -euo pipefail
cd "$(dirname "$0")/.."

version=6.4.2
prefix=${QT_MINGW_PREFIX:-$HOME/.cache/interpolation/qt-mingw-$version}
jobs=${QT_MINGW_JOBS:-$(nproc)}
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

scripts/deps.sh windows-qt >&2
work="$prefix.build"
mkdir -p "$work"

# The source package, fetched with a private apt configuration whose deb-src
# entries are made from the machine's own deb entries: the machine's apt
# setup is left as it is.
src=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$version*" 2>/dev/null | head -n 1)
if [[ -z $src || ! -f $src/CMakeLists.txt ]]; then
  apt_dir="$work/apt"
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] && sed -E 's/^Types:.*\bdeb\b.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  if [[ -f /etc/apt/sources.list ]]; then
    sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
  else
    : >"$apt_dir/sources.list"
  fi
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
            -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
            -o "Dir::State::Lists=$apt_dir/lists"
            -o "Dir::Cache=$apt_dir/cache"
            -o "APT::Sandbox::User=root")
  echo "== fetching Debian's qt6-base source" >&2
  apt-get "${apt_opts[@]}" update -qq >&2
  host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
  (cd "$work" && { apt-get "${apt_opts[@]}" source -qq "qt6-base=$host_version" ||
                   apt-get "${apt_opts[@]}" source -qq qt6-base; }) >&2
  src=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$version*" | head -n 1)
fi
[[ -n $src ]] || { echo "no qt6-base $version source in $work" >&2; exit 1; }

# The compilers of cmake/mingw-w64-x86_64.cmake, without what that file adds
# for the project's own programs (static linking, Wine to run tests).
cat >"$work/toolchain.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

echo "== configuring Qt $version for MinGW-w64 in $work/build" >&2
start=$(date +%s)
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_WITH_PCH=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_tabletevent=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
  -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF \
  -DFEATURE_openssl=OFF -DFEATURE_jpeg=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_sql_sqlite=OFF -DFEATURE_printsupport=ON -DFEATURE_testlib=ON >&2
echo "configured in $(($(date +%s) - start)) s" >&2

start=$(date +%s)
nice cmake --build "$work/build" -j "$jobs" >&2
echo "built in $(($(date +%s) - start)) s" >&2
cmake --install "$work/build" >&2
touch "$prefix/.complete"
echo "$prefix"
