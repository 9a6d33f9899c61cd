#!/usr/bin/env bash
# ./run.sh without a display: it must say so and stop before it installs the
# build's packages or builds anything. Runs a copy of run.sh beside stand-ins
# for scripts/deps.sh and cmake that only record how they were called.
# Usage: scripts/check-run-without-display.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$src/run.sh" "$work/tree/run.sh"
cat >"$work/tree/scripts/deps.sh" <<'STUB'
#!/usr/bin/env bash
echo "deps.sh $*" >>"$CALLS"
STUB
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake $*" >>"$CALLS"
STUB
chmod +x "$work/tree/run.sh" "$work/tree/scripts/deps.sh" "$work/bin/cmake"
export CALLS=$work/calls
: >"$CALLS"

status=0
code=0
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" "$work/tree/run.sh" 2>"$work/err" >/dev/null || code=$?
if ((code != 1)); then
  echo "run.sh without a display ended with $code, not 1" >&2
  status=1
fi
if ! grep -q "No display" "$work/err"; then
  echo "run.sh without a display did not say so; it wrote:" >&2
  cat "$work/err" >&2
  status=1
fi
# Only the virtual display's packages may be looked at; nothing is built.
if grep -v -x "deps.sh display" "$CALLS" >&2; then
  echo "run.sh without a display went on to the calls above" >&2
  status=1
fi
if [[ -e $work/tree/build-run ]]; then
  echo "run.sh without a display made build-run/" >&2
  status=1
fi

# With a display it goes on to the build.
: >"$CALLS"
DISPLAY=:99 PATH="$work/bin:$PATH" "$work/tree/run.sh" >/dev/null 2>&1 || true
if ! grep -q "^cmake --build" "$CALLS"; then
  echo "run.sh with a display did not build; calls:" >&2
  cat "$CALLS" >&2
  status=1
fi
((status == 0)) && echo "run.sh says there is no display before it builds"
exit "$status"
