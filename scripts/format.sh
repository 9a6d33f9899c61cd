#!/usr/bin/env bash
# Formats every C++ source with the project's .clang-format.
#   scripts/format.sh          rewrite the files in place
#   scripts/format.sh --check  change nothing; list the files that differ and fail
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -d '' sources < <(find core files ui app report tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [[ ${1:-} == --check ]]; then
  differ=0
  for f in "${sources[@]}"; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
      echo "not formatted: $f (run scripts/format.sh)"
      differ=1
    fi
  done
  exit $differ
fi
clang-format -i --style=file "${sources[@]}"
