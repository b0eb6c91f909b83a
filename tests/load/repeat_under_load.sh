#!/usr/bin/env bash
# Runs the suite of a build directory again and again while every core is busy,
# to show up cases that depend on timing or on state shared between test programs.
#   tests/load/repeat_under_load.sh BUILD_DIR [REPEATS=20] [JOBS=6] [HOGS=nproc]
# Exit code: ctest's. The busy loops are ended by their process ids.
set -uo pipefail
dir=${1:?build directory}
repeats=${2:-20}
jobs=${3:-6}
hogs=${4:-$(nproc)}
pids=()
trap 'kill "${pids[@]}" 2> /dev/null' EXIT
for _ in $(seq "$hogs"); do (exec yes > /dev/null) & pids+=($!); done
cd "$dir" || exit 2
start=$(date +%T)
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1} \
  ctest --repeat until-fail:"$repeats" -j"$jobs" --output-on-failure
code=$?
echo "repeat_under_load: $dir, $repeats runs, -j$jobs, $hogs busy loops, $start to $(date +%T)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg), ctest exit $code"
exit $code
