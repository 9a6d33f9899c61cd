#!/usr/bin/env bash
# Builds the setup program for Windows, dist/interpolation-VERSION-setup.exe
# (./package.sh windows): a release cross-build of the program against Qt for
# MinGW-w64 (scripts/qt-mingw.sh, built once and kept), staged with the DLLs
# it loads, the platform and style plugins, Qt's Russian translations, the
# user guide and a qt.conf, and packed by NSIS (desktop/windows/setup.nsi).
# The staged folder (build-windows-package/stage) runs as it is under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh windows-package
qt=$(scripts/qt-mingw.sh)
version=$(sed -nE 's/^project\([A-Za-z]+ VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
build=build-windows-package

cmake -S . -B "$build" -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DINTERP_QT_MINGW="$qt" -DINTERP_PLOT_SVG=OFF \
  -DINTERP_BUILD_TESTS=OFF -DINTERP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target interpolation

stage="$build/stage"
rm -rf "$stage"
mkdir -p "$stage/plugins/platforms" "$stage/plugins/styles" "$stage/translations"
objdump=x86_64-w64-mingw32-objdump
# Qt's project setup puts a Windows build's programs at the top of the build
# folder, beside the DLLs they would load there.
x86_64-w64-mingw32-strip -o "$stage/interpolation.exe" "$build/interpolation.exe"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/plugins/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/plugins/styles/"
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"
# The user guide, which F1 opens from guide\ beside the program.
cp -r docs/guide "$stage/guide"
# Qt looks for its plugins and translations beside the program.
printf '[Paths]\r\nPrefix = .\r\nPlugins = plugins\r\nTranslations = translations\r\n' >"$stage/qt.conf"

# Every DLL the program and the plugins load, found among Qt's and the
# compiler's; the system's own (KERNEL32.dll, ...) are not shipped.
dll_dirs=("$qt/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
pending=("$stage/interpolation.exe" "$stage"/plugins/*/*.dll)
while ((${#pending[@]})); do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  while read -r name; do
    [[ -e $stage/$name ]] && continue
    for dir in "${dll_dirs[@]}"; do
      if [[ -f $dir/$name ]]; then
        cp "$dir/$name" "$stage/$name"
        pending+=("$stage/$name")
        break
      fi
    done
  done < <("$objdump" -p "$file" | sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p')
done

# The lists of files for the installer and the uninstaller.
lists="$build/nsis"
mkdir -p "$lists"
windows_path() { tr '/' '\\' <<<"$1"; }
: >"$lists/install.nsh"
: >"$lists/uninstall.nsh"
while read -r dir; do
  rel=${dir#"$stage"}
  printf 'SetOutPath "$INSTDIR%s"\n' "$(windows_path "$rel")" >>"$lists/install.nsh"
  for f in "$dir"/*; do
    [[ -f $f ]] || continue
    printf 'File "%s"\n' "$(windows_path "$(realpath "$f")")" >>"$lists/install.nsh"
    printf 'Delete "$INSTDIR%s"\n' "$(windows_path "${f#"$stage"}")" >>"$lists/uninstall.nsh"
  done
done < <(find "$stage" -type d | sort)
# Folders deepest first, each only when empty.
while read -r dir; do
  printf 'RMDir "$INSTDIR%s"\n' "$(windows_path "${dir#"$stage"}")" >>"$lists/uninstall.nsh"
done < <(find "$stage" -mindepth 1 -type d | sort -r)

mkdir -p dist
out="dist/interpolation-$version-setup.exe"
icon=()
[[ -f $build/app/interpolation.ico ]] && icon=(-DICON="$PWD/$build/app/interpolation.ico")
makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$PWD/$stage" -DLISTS="$PWD/$lists" \
  -DOUTFILE="$PWD/$out" "${icon[@]}" desktop/windows/setup.nsi
ls -l "$out"
scripts/check-windows-setup.sh "$out" "$stage" tests/app/steel.ani tests/app/steel-at-20.txt
