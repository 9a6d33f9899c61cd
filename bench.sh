#!/usr/bin/env bash
# Builds in release mode and prints every benchmark figure beside its
# baseline, both measured in the same run, with their ratio and goal.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh bench

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DINTERP_BUILD_TESTS=OFF -DINTERP_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
status=0
for b in build-bench/bench/bench_core build-bench/bench/bench_extended build-bench/bench/bench_window build-bench/bench/bench_memory build-bench/bench/bench_results build-bench/bench/bench_checks; do
  [[ -x $b ]] || continue
  "$b" || status=1
done
exit $status
