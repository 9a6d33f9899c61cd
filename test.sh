#!/usr/bin/env bash
# Builds the project and runs every test: the suite with g++, the suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and bounded fuzz runs
# with clang's libFuzzer, and core/ and files/ cross-built for Windows with
# their suites run under Wine. Exits non-zero when anything fails.
#
#   ./test.sh            everything but windows-gui
#   TEST_STAGES="main" ./test.sh      only some stages (main, sanitize, fuzz, windows, windows-gui)
#
# windows-gui, only when asked for: the whole program and its window tests
# cross-built against Qt for MinGW-w64 and run under Wine. The first run
# builds that Qt (scripts/qt-mingw.sh, kept in ~/.cache/interpolation), which
# takes 13 min on a quiet 8-core machine (73 min of processor time), about an
# hour on two cores.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh test

stages=${TEST_STAGES:-"main sanitize fuzz windows"}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Headless Wine in a prefix of its own in build folder $1, made afresh: no
# display, no Mono or Gecko installer dialogs, no debug output. One server for
# the whole stage, kept while the build runs (test programs that each started
# their own raced to start it), ended when the stage's subshell exits.
start_wine() {
  rm -rf "$1/wineprefix"
  export WINEPREFIX="$PWD/$1/wineprefix" WINEDEBUG=-all DISPLAY= WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT
  /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
  timeout 300 /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
}

run_stage() {
  case "$1" in
    main)
      echo "== build and test (g++), the benchmarks built too (not run) so that a change cannot break them unseen"
      cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINTERP_WERROR=ON -DINTERP_BUILD_BENCH=ON >/dev/null
      cmake --build build -j "$jobs"
      ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
      ;;
    sanitize)
      echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer (g++)"
      cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DINTERP_SANITIZE=ON -DINTERP_WERROR=ON >/dev/null
      cmake --build build-sanitize -j "$jobs"
      ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
      LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 900
      ;;
    fuzz)
      echo "== fuzz (clang, libFuzzer, bounded runs)"
      CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DINTERP_BUILD_FUZZ=ON -DINTERP_BUILD_TESTS=OFF >/dev/null
      cmake --build build-fuzz -j "$jobs"
      ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
      ;;
    windows)
      echo "== cross-build for Windows (MinGW-w64) and test under Wine"
      scripts/deps.sh test g++-mingw-w64-x86-64-posix wine64 googletest
      cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINTERP_BUILD_UI=OFF -DINTERP_WERROR=ON \
        -DINTERP_GTEST_SOURCE=/usr/src/googletest >/dev/null
      (
        start_wine build-windows
        cmake --build build-windows -j "$jobs"
        ctest --test-dir build-windows --output-on-failure -j 1 --timeout 600
      )
      ;;
    windows-gui)
      echo "== cross-build the whole program for Windows against Qt for MinGW-w64 and test under Wine"
      scripts/deps.sh windows-package
      qt=$(scripts/qt-mingw.sh)
      cmake -S . -B build-windows-gui -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINTERP_WERROR=ON -DINTERP_QT_MINGW="$qt" -DINTERP_PLOT_SVG=OFF \
        -DINTERP_GTEST_SOURCE=/usr/src/googletest >/dev/null
      (
        # The _comma runs set LC_ALL=ru_RU.UTF-8; Wine takes its regional
        # settings (the decimal comma, the ANSI code page 1251) and the
        # encoding of Linux file names from that locale, and only where the C
        # library has it: else the runs get English settings, a point and
        # ASCII file names (a Cyrillic name is then no file), and skip
        # (tests/ui/RunSeparator.cpp). The locale is made here, in a folder
        # of the stage's own.
        rm -rf build-windows-gui/locale
        mkdir -p build-windows-gui/locale
        localedef -i ru_RU -f UTF-8 build-windows-gui/locale/ru_RU.UTF-8 ||
          echo "no ru_RU.UTF-8 locale could be made: the _comma runs skip" >&2
        export LOCPATH="$PWD/build-windows-gui/locale:/usr/lib/locale"
        start_wine build-windows-gui
        # The DLLs of Qt and of the compiler, for every program of the stage.
        export WINEPATH="Z:$qt/bin;Z:/usr/lib/gcc/x86_64-w64-mingw32/12-posix;Z:/usr/x86_64-w64-mingw32/lib"
        # The offscreen platform there reads the fonts of one folder: the
        # fonts the Linux tests have, each face under its own family name as
        # Windows and fontconfig list it (scripts/wine-fonts.py). Qt Test's
        # output goes to the standard streams, not to the debugger, though
        # Wine gives it no console. (scripts/wine-run.sh passes QT_* variables on.)
        rm -rf build-windows-gui/fonts
        scripts/wine-fonts.py /usr/share/fonts/truetype/dejavu build-windows-gui/fonts
        export QT_QPA_FONTDIR="Z:$PWD/build-windows-gui/fonts" QT_FORCE_STDERR_LOGGING=1
        cmake --build build-windows-gui -j "$jobs"
        ctest --test-dir build-windows-gui --output-on-failure -j 1 --timeout 900
      )
      ;;
    *) echo "unknown stage: $1" >&2; exit 2 ;;
  esac
}

for stage in $stages; do
  run_stage "$stage"
done
echo "== all tests passed"
