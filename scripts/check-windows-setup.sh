#!/usr/bin/env bash
# Checks the setup program for Windows under Wine, in a Wine prefix of its own
# made afresh, in three rounds:
# - into the default folder: a silent install (/S) puts every staged file into
#   the program folder (the user guide in guide\ among them), the Start-menu entry and the "Open with" entry for
#   *.ani without changing the extension's own type (set beforehand, as on
#   Windows, to the animated cursors') or another program's entry there; the
#   installed program loads a property file given on its command line (--at
#   prints the figures the Linux program prints, with the point, and with the
#   comma under regional settings that have it), also from a folder with
#   blanks and Cyrillic letters, and refuses a report that would be written
#   over that file; the silent uninstall removes every file, folder, entry and
#   key it made and leaves the cursors' type and the other program's entry;
# - into a folder with blanks and Cyrillic letters (/D=), installed twice, one
#   over the other, where the user has saved property files of their own in
#   the program folder and in folders in it: the open command names the
#   program and the file in quotes; while the program runs, the setup and the
#   uninstaller change nothing and end with code 2; and the uninstall removes
#   what it installed and nothing of the user's;
# - into both folders, one after the other: the uninstall of the first copy
#   leaves the shortcut and the entries of the second.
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
# A value as text: what reg query prints passes through the console's code
# page, which turns Cyrillic letters into question marks; an export keeps them.
reg_default() {
  rm -f "$work/key.reg"
  "$wine" reg export "$1" 'Z:'"$work/key.reg" /y </dev/null >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r' | sed -n 's/^@="\(.*\)"$/\1/p' | sed 's/\\\(.\)/\1/g'
}
classes='HKLM\Software\Classes'
international='HKCU\Control Panel\International'
"$wine" reg add "$classes\\.ani" /ve /d anifile /f >/dev/null 2>&1
# Another program already offered for *.ani: its entry stays.
"$wine" reg add "$classes\\.ani\\OpenWithProgids" /v Other.Viewer /d "" /f >/dev/null 2>&1
/usr/lib/wine/wineserver -w

menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Интерполирование свойств.lnk"
default_folder="$WINEPREFIX/drive_c/Program Files/Interpolation"
# NSIS takes /D= as the rest of its command line, unquoted; Wine joins the
# arguments it is given with blanks and quotes one that has a blank.
own_windows='C:\Мои программы\Интерполирование свойств'
own_folder="$WINEPREFIX/drive_c/Мои программы/Интерполирование свойств"
read -ra own_words <<<"/D=$own_windows"

install() {
  timeout 300 "$wine" "$setup" /S "$@" </dev/null >/dev/null 2>&1 || fail "the silent install failed ($*)"
  /usr/lib/wine/wineserver -w
}

# $1: the program folder on the disk, $2: the same as Windows names it.
check_installed() {
  local folder=$1 windows=$2 file
  while read -r file; do
    cmp -s "$stage/$file" "$folder/$file" || fail "not installed as staged: $file"
  done < <(cd "$stage" && find . -type f | sed 's:^\./::' | sort)
  [[ -f $folder/uninstall.exe ]] || fail "no uninstaller"
  [[ -f $folder/guide/index.html && -f $folder/guide/img/main.png ]] || fail "no user guide in guide\\"
  [[ -f $menu ]] || fail "no Start-menu entry"
  reg_query "$classes\\.ani\\OpenWithProgids" /v Interpolation.PropertyFile | grep -q Interpolation.PropertyFile ||
    fail "*.ani does not offer the program under Open with"
  reg_query "$classes\\.ani" /ve | grep -q 'anifile' || fail "the setup changed the type of *.ani"
  local want="\"$windows\\interpolation.exe\" \"%1\"" key got
  for key in "$classes\\Interpolation.PropertyFile\\shell\\open\\command" \
             "$classes\\Applications\\interpolation.exe\\shell\\open\\command"; do
    got=$(reg_default "$key")
    [[ $got == "$want" ]] || fail "the open command of $key is [$got], not [$want]"
  done
  # The window's icon: the toolkit takes the one named IDI_ICON1.
  wrestool -l "$folder/interpolation.exe" | grep -qF -- "--type=14 --name='IDI_ICON1'" ||
    fail "the program has no icon named IDI_ICON1 (its windows would show the generic one)"
}

# The installed program in folder $1 with the arguments that follow; its
# output without the carriage returns. Started from its folder, as a
# shortcut starts it.
run_installed() {
  local folder=$1
  shift
  (cd "$folder" && LC_ALL=C.UTF-8 timeout 120 "$wine" ./interpolation.exe "$@" </dev/null 2>"$work/stderr") |
    tr -d '\r'
}

# The figures line of the expected output with the comma as the decimal mark.
with_comma() { sed -E '2,$ s/([0-9])\.([0-9])/\1,\2/g' "$expected"; }

check_program() {
  local folder=$1 name actual
  mkdir -p "$work/Расчеты 2026"
  for name in "$work/steel.ani" "$work/Расчеты 2026/сталь 09Г2С.ani"; do
    cp "$fixture" "$name"
    actual=$(run_installed "$folder" --at 20 'Z:'"$name") || fail "the installed program failed with --at ($name)"
    if [[ $actual != "$(cat "$expected")" ]]; then
      fail "the installed program printed, for --at 20 $name:"
      echo "$actual" >&2
    fi
  done
  # A report over its own input is refused, whatever letters the name has
  # (the check once compared names in the ANSI code page, which holds no
  # Cyrillic letters, and the report took the property file's place).
  local code=0
  (cd "$work/Расчеты 2026" && LC_ALL=C.UTF-8 timeout 120 "$wine" "$folder/interpolation.exe" \
     --report 'сталь 09Г2С.ani' 'сталь 09Г2С.ani' </dev/null >/dev/null 2>&1) || code=$?
  ((code == 2)) || fail "a report over its own input ended with $code, not 2"
  cmp -s "$fixture" "$name" || fail "a report was written over its own input: $name"
  cp "$fixture" "$name"
  # (3: the fixture has a row that is no number, which the report leaves out.)
  code=0
  run_installed "$folder" --report 'Z:'"$work/Расчеты 2026/отчет по стали.pdf" 'Z:'"$name" >/dev/null || code=$?
  ((code == 3)) || fail "a report on a Cyrillic path ended with $code, not 3"
  [[ $(head -c 5 "$work/Расчеты 2026/отчет по стали.pdf" 2>/dev/null) == '%PDF-' ]] ||
    fail "no PDF report on a Cyrillic path"
  # The regional settings' decimal comma, as Russian ones have it.
  "$wine" reg add "$international" /v sDecimal /d , /f >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
  actual=$(run_installed "$folder" --at 20 'Z:'"$name") || fail "the installed program failed with --at (comma)"
  if [[ $actual != "$(with_comma)" ]]; then
    fail "with the decimal comma, the installed program printed for --at 20:"
    echo "$actual" >&2
  fi
  "$wine" reg add "$international" /v sDecimal /d . /f >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
}

uninstall() {
  timeout 300 "$wine" "$1/uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the silent uninstall failed"
  /usr/lib/wine/wineserver -w
  [[ ! -e $menu ]] || fail "the Start-menu entry is left"
  local key
  for key in "$classes\\Interpolation.PropertyFile" "$classes\\Applications\\interpolation.exe" \
             'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Interpolation'; do
    if reg_query "$key" >/dev/null; then fail "the key is left: $key"; fi
  done
  if reg_query "$classes\\.ani\\OpenWithProgids" /v Interpolation.PropertyFile >/dev/null; then
    fail "*.ani still offers the program"
  fi
  reg_query "$classes\\.ani" /ve | grep -q 'anifile' || fail "the uninstall removed the type of *.ani"
  reg_query "$classes\\.ani\\OpenWithProgids" /v Other.Viewer | grep -q Other.Viewer ||
    fail "the uninstall removed another program's Open with entry for *.ani"
}

# The default folder.
install
check_installed "$default_folder" 'C:\Program Files\Interpolation'
check_program "$default_folder"
uninstall "$default_folder"
if [[ -e $default_folder ]]; then
  fail "left after the uninstall:"
  find "$default_folder" >&2
fi

# A folder of the user's choice, installed twice, with the user's own files.
install "${own_words[@]}"
user_files=("моя сталь.ani" "Мои расчеты/сталь 09Г2С.ani" "translations/сталь.ani" "plugins/platforms/сталь.ani")
for file in "${user_files[@]}"; do
  mkdir -p "$(dirname "$own_folder/$file")"
  cp "$fixture" "$own_folder/$file"
done
install "${own_words[@]}"
check_installed "$own_folder" "$own_windows"

# While the program runs, neither the setup nor the uninstaller changes
# anything, and both end with code 2 (silently, they had skipped its files
# and ended as done). _?= keeps the uninstaller in place, so that its code
# is the run's.
(cd "$own_folder" && exec "$wine" ./interpolation.exe) </dev/null >/dev/null 2>&1 &
running=$!
for ((i = 0; i < 120; i++)); do
  grep -q 'qwindows\.dll' "/proc/$running/maps" 2>/dev/null && break
  sleep 0.5
done
grep -q 'qwindows\.dll' "/proc/$running/maps" 2>/dev/null || fail "the installed window did not start"
snapshot() { (cd "$own_folder" && find . -type f -exec md5sum {} + | sort); }
before=$(snapshot)
code=0
timeout 300 "$wine" "$setup" /S "${own_words[@]}" </dev/null >/dev/null 2>&1 || code=$?
((code == 2)) || fail "the setup over the running program ended with $code, not 2"
read -ra here_words <<<"_?=$own_windows"
code=0
timeout 300 "$wine" "$own_folder/uninstall.exe" /S "${here_words[@]}" </dev/null >/dev/null 2>&1 || code=$?
((code == 2)) || fail "the uninstall while the program runs ended with $code, not 2"
[[ $(snapshot) == "$before" ]] || fail "the program folder changed while the program ran"
reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Interpolation' >/dev/null ||
  fail "the uninstall while the program runs removed the program's entry"
kill "$running" 2>/dev/null || true
wait "$running" 2>/dev/null || true
/usr/lib/wine/wineserver -w

uninstall "$own_folder"
left=$(cd "$own_folder" 2>/dev/null && find . -type f | sed 's:^\./::' | sort) || true
if [[ $left != "$(printf '%s\n' "${user_files[@]}" | sort)" ]]; then
  fail "after the uninstall, the program folder holds [$left] instead of the user's files alone"
fi
for file in "${user_files[@]}"; do
  cmp -s "$fixture" "$own_folder/$file" || fail "the uninstall changed the user's file $file"
done

# Two copies in two folders: the shortcut and the entries name the one
# installed last, and the uninstall of the other copy leaves them to it.
install
install "${own_words[@]}"
timeout 300 "$wine" "$default_folder/uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the silent uninstall failed"
/usr/lib/wine/wineserver -w
[[ ! -e $default_folder ]] || fail "the first copy is left after its uninstall"
check_installed "$own_folder" "$own_windows"
uninstall "$own_folder"

if ((status == 0)); then echo "the setup program installs, runs and uninstalls under Wine"; fi
exit "$status"
