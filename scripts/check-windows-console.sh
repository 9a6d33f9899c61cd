#!/usr/bin/env bash
# Checks the Windows program's command line under Wine, as cmd runs it in a
# terminal (tmux gives Wine a real one, so cmd has a console of its own and
# the program, a window program without a console, must attach to it):
# - what the console shows for each case is what the program prints to a pipe
#   (stdout and stderr in the order it wrote them), whole, Cyrillic intact, and cmd's %ERRORLEVEL% is
#   the program's exit code: the figures (0, and they are those of the Linux
#   program), --help and --version (0), a wrong option (2), a missing file (1),
#   a report that cannot be written (1), a report over its own input (2);
# - redirected in cmd (> and 2>), the files hold the bytes a pipe gets;
# - typed at cmd's prompt with start /wait, the table comes whole before the
#   next prompt;
# - the window, started from cmd, is not attached to its console (it would
#   end with the console, closed or given Ctrl+C, without asking to save);
# - a double-click opens no console: the program is built for the Windows GUI
#   subsystem, neither it nor the Qt DLLs import AllocConsole, and started
#   without a console it starts no console host (a probe that allocates one
#   shows that Wine's trace would tell).
# Runs in the Wine prefix and with the DLL path (WINEPATH) of the environment:
# the windows-gui stage of ./test.sh registers it with CTest.
# Usage: scripts/check-windows-console.sh WINE PROGRAM.exe START_PROBE.exe ALLOC_PROBE.exe OBJDUMP QT_DIR
#                                         FIXTURE.ani EXPECTED_AT_20.txt
#   (START_PROBE: the program's main with tests/app/StartProbe.cpp; ALLOC_PROBE:
#   tests/app/ConsoleAllocProbe.cpp)
set -euo pipefail
wine=$1
program=$(realpath "$2")
start_probe=$(realpath "$3")
probe=$(realpath "$4")
objdump=$5
qt=$6
fixture=$(realpath "$7")
expected=$(realpath "$8")
if [[ -z ${WINEPREFIX:-} || -z ${WINEPATH:-} ]]; then
  echo "check-windows-console: set WINEPREFIX and WINEPATH (the Qt and compiler DLLs) as ./test.sh does" >&2
  exit 2
fi
export WINEDEBUG=-all DISPLAY=

work=$(mktemp -d)
trap 'tmux -S "$work/tmux" kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cp "$fixture" "$work/steel.ani"
cd "$work"
windows_program="Z:${program//\//\\}"

status=0
fail() {
  echo "check-windows-console: $*" >&2
  status=1
}

# The lines a terminal shows for text: carriage returns dropped, tabs
# expanded to the next multiple of 8 columns (of letters, not bytes), as the
# console does.
shown() { tr -d '\r' | perl -CSD -pe '1 while s/\t/" " x (8 - length($`) % 8)/e'; }

# Runs COMMAND in a terminal of 250 columns and prints the lines it left on
# the screen and in the history, without trailing blanks and blank lines.
# The command signals its end itself. LINES after it are typed at its prompt,
# all at once once the prompt is there (typed ahead, the console keeps them
# until the program reads them); the prompt is polled for, up to 120 s.
in_terminal() {
  local socket=$work/tmux command=$1
  shift
  tmux -S "$socket" new-session -d -x 250 -y 50 "$command; tmux -S '$socket' wait-for -S ended; read"
  if (($#)); then
    local polls=0
    until tmux -S "$socket" capture-pane -p | grep -q '>$'; do
      ((polls++ < 1200)) || { fail "no prompt in the terminal: $command"; break; }
      sleep 0.1
    done
    for line in "$@"; do tmux -S "$socket" send-keys -l "$line" \; send-keys Enter; done
  fi
  timeout 300 tmux -S "$socket" wait-for ended || fail "the terminal did not end: $command"
  tmux -S "$socket" capture-pane -p -J -S - | sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
  tmux -S "$socket" kill-server
}

# name | arguments | exit code
cases=(
  "figures|--at 20 steel.ani|0"
  "help|--help|0"
  "version|--version|0"
  "wrong option|--no-such-option|2"
  "missing file|--at 20 missing.ani|1"
  "report not written|--report Z:\\no-such-folder\\r.pdf steel.ani|1"
  "report over its input|--report steel.ani steel.ani|2"
)

# What a pipe gets: stdout and stderr apart, and the exit code; and both in
# one pipe, in the order the program wrote them (it flushes each line, and a
# remark on the data comes before the figures), as a console shows them.
i=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name arguments code <<<"$entry"
  # shellcheck disable=SC2086 # the arguments are words
  "$wine" "$windows_program" $arguments </dev/null >"pipe-$i.out" 2>"pipe-$i.err" && actual=0 || actual=$?
  [[ $actual == "$code" ]] || fail "$name: exit code $actual through a pipe, not $code"
  # shellcheck disable=SC2086
  "$wine" "$windows_program" $arguments </dev/null >"pipe-$i.both" 2>&1 || true
  cmp -s <(sort "pipe-$i.both") <(cat "pipe-$i.out" "pipe-$i.err" | sort) ||
    fail "$name: one pipe for stdout and stderr does not get the lines of the two apart"
  i=$((i + 1))
done
# Windows' text mode ends the lines with CR LF.
tr -d '\r' <pipe-0.out | cmp -s - "$expected" || fail "the figures through a pipe are not those of $expected"

# One batch file runs every case and shows its exit code; then the two
# redirections. cmd waits for a window program in a batch file.
{
  echo '@echo off'
  i=0
  for entry in "${cases[@]}"; do
    IFS='|' read -r name arguments code <<<"$entry"
    echo "$windows_program $arguments"
    echo "echo exit $i: %ERRORLEVEL%"
    i=$((i + 1))
  done
  echo "$windows_program --at 20 steel.ani > out.txt 2> err.txt"
  echo "echo exit redirected: %ERRORLEVEL%"
  # The window (offscreen) from this console, its stderr not redirected:
  # the probe of its start tells whether it is attached; the control, which
  # allocates a console, that the question tells one.
  echo "setlocal"
  echo "set QT_QPA_PLATFORM=offscreen"
  echo "set INTERP_PROBE_CONSOLE=1"
  echo "Z:${start_probe//\//\\} steel.ani > window.txt"
  echo "endlocal"
  echo "Z:${probe//\//\\}"
  echo "echo control: %ERRORLEVEL%"
} | sed 's/$/\r/' >cases.bat
{
  i=0
  for entry in "${cases[@]}"; do
    IFS='|' read -r name arguments code <<<"$entry"
    shown <"pipe-$i.both"
    echo "exit $i: $code"
    i=$((i + 1))
  done
  echo "exit redirected: 0"
  echo "control: 0"
} >expected-screen.txt
in_terminal "'$wine' cmd /c cases.bat" >screen.txt
if ! cmp -s screen.txt expected-screen.txt; then
  fail "the console under cmd shows (- expected, + shown):"
  diff -u expected-screen.txt screen.txt | tail -n +3 >&2 || true
fi
cmp -s out.txt pipe-0.out || fail "cmd's > out.txt does not hold what a pipe gets"
cmp -s err.txt pipe-0.err || fail "cmd's 2> err.txt does not hold what a pipe gets"
grep -q '^current: .*steel\.ani$' <(tr -d '\r' <window.txt) || fail "the window started from cmd did not load the file"
grep -qx 'console: none' <(tr -d '\r' <window.txt) || fail "the window started from cmd is attached to its console"

# Typed at the prompt of an interactive cmd: with start /wait, which waits
# for the program, the figures come whole between the command and the next
# prompt.
in_terminal "'$wine' cmd" "start /wait $windows_program --at 20 steel.ani" \
  "echo exit typed: %ERRORLEVEL%" exit >typed.txt
shown <pipe-0.both >expected-typed.txt
echo "exit typed: 0" >>expected-typed.txt
# (cmd puts an empty line before each prompt.)
sed -n '/>start \/wait /,/^exit typed: /{/>start \/wait /d;/>echo exit typed: /d;/^$/d;p}' typed.txt >typed-shown.txt
if ! cmp -s typed-shown.txt expected-typed.txt; then
  fail "the console under cmd's prompt shows (- expected, + shown):"
  diff -u expected-typed.txt typed-shown.txt | tail -n +3 >&2 || true
  cat typed.txt >&2
fi

# A double-click: no console.
headers=$("$objdump" -p "$program")
grep -qP '^Subsystem\s+00000002\s+\(Windows GUI\)' <<<"$headers" ||
  fail "the program is not built for the Windows GUI subsystem"
grep -qw AttachConsole <<<"$headers" || fail "no AttachConsole among the program's imports"
modules=("$program")
for module in "$qt"/bin/Qt6*.dll "$qt"/plugins/*/*.dll; do [[ -f $module ]] && modules+=("$module"); done
((${#modules[@]} > 1)) || fail "no Qt DLLs in $qt"
for module in "${modules[@]}"; do
  if grep -qw AllocConsole <<<"$("$objdump" -p "$module")"; then fail "$(basename "$module") imports AllocConsole"; fi
done
# Started with no standard output and no console (stderr carries Wine's
# trace of the processes started), as the desktop starts it.
consoles_started() {
  WINEDEBUG=-all,+process "$@" </dev/null >&- 2>"$work/trace" || true
  grep -c 'CreateProcessInternalW app L"C:\\\\windows\\\\system32\\\\conhost.exe"' "$work/trace" || true
}
[[ $(consoles_started "$wine" "$probe") -gt 0 ]] || fail "the probe's console is not in Wine's trace: the check is blind"
for arguments in "--version" "--at 20 steel.ani"; do
  # shellcheck disable=SC2086 # the arguments are words
  [[ $(consoles_started "$wine" "$windows_program" $arguments) == 0 ]] ||
    fail "started without a console, $arguments started one"
done
[[ $(WINEQT_QPA_PLATFORM=offscreen consoles_started "$wine" "$start_probe" steel.ani) == 0 ]] ||
  fail "started without a console, the window started one"

if ((status == 0)); then echo "the program's command line works in cmd's console under Wine"; fi
exit "$status"
