#!/usr/bin/env bash
# Checks the setup program for Windows under Wine, in a Wine prefix of its own
# made afresh: a silent install (/S) puts every staged file into the program
# folder, the Start-menu entry and the "Open with" entry for *.ani without
# changing the extension's own type (set beforehand, as on Windows, to the
# animated cursors'); the installed program loads a property file given on its
# command line (--at prints the figures the Linux program prints); the silent
# uninstall removes every file, folder, entry and key it made and leaves the
# cursors' type.
# Usage: scripts/check-windows-setup.sh SETUP.exe STAGE_DIR FIXTURE.ani EXPECTED_AT_20.txt
#   (./package.sh windows passes tests/app/steel.ani and tests/app/steel-at-20.txt)
set -euo pipefail
setup=$(realpath "$1")
stage=$(realpath "$2")
fixture=$(realpath "$3")
expected=$(realpath "$4")

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all DISPLAY= WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
mkdir -p "$WINEPREFIX"
timeout 300 "$wine" wineboot --init </dev/null >/dev/null 2>&1
/usr/lib/wine/wineserver -w

status=0
fail() {
  echo "check-windows-setup: $*" >&2
  status=1
}
reg_query() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }
classes='HKLM\Software\Classes'
"$wine" reg add "$classes\\.ani" /ve /d anifile /f >/dev/null 2>&1
/usr/lib/wine/wineserver -w

# The program folder as Wine keeps it on the disk.
folder="$WINEPREFIX/drive_c/Program Files/Interpolation"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Интерполирование свойств.lnk"

timeout 300 "$wine" "$setup" /S </dev/null >/dev/null 2>&1 || fail "the silent install failed"
/usr/lib/wine/wineserver -w

while read -r file; do
  cmp -s "$stage/$file" "$folder/$file" || fail "not installed as staged: $file"
done < <(cd "$stage" && find . -type f | sed 's:^\./::' | sort)
[[ -f $folder/uninstall.exe ]] || fail "no uninstaller"
[[ -f $menu ]] || fail "no Start-menu entry"
reg_query "$classes\\.ani\\OpenWithProgids" /v Interpolation.PropertyFile | grep -q Interpolation.PropertyFile ||
  fail "*.ani does not offer the program under Open with"
reg_query "$classes\\.ani" /ve | grep -q 'anifile' || fail "the setup changed the type of *.ani"
reg_query "$classes\\Interpolation.PropertyFile\\shell\\open\\command" /ve | grep -qF '\interpolation.exe" "%1"' ||
  fail "the property file type has no open command"

# The installed program, started from its folder with a property file.
cp "$fixture" "$work/steel.ani"
actual=$(cd "$folder" && LC_ALL=C.UTF-8 timeout 120 "$wine" ./interpolation.exe --at 20 'Z:'"$work/steel.ani" \
         </dev/null 2>/dev/null | tr -d '\r') || fail "the installed program failed with --at"
if [[ $actual != "$(cat "$expected")" ]]; then
  fail "the installed program printed, for --at 20:"
  echo "$actual" >&2
fi

timeout 300 "$wine" "$folder/uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the silent uninstall failed"
/usr/lib/wine/wineserver -w
if [[ -e $folder ]]; then
  fail "left after the uninstall:"
  find "$folder" >&2
fi
[[ ! -e $menu ]] || fail "the Start-menu entry is left"
for key in "$classes\\Interpolation.PropertyFile" "$classes\\Applications\\interpolation.exe" \
           'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Interpolation'; do
  if reg_query "$key" >/dev/null; then fail "the key is left: $key"; fi
done
if reg_query "$classes\\.ani\\OpenWithProgids" /v Interpolation.PropertyFile >/dev/null; then
  fail "*.ani still offers the program"
fi
reg_query "$classes\\.ani" /ve | grep -q 'anifile' || fail "the uninstall removed the type of *.ani"

if ((status == 0)); then echo "the setup program installs, runs and uninstalls under Wine"; fi
exit "$status"
