#!/usr/bin/env bash
# A distribution's build without its checks: configured with -DBUILD_TESTING=OFF
# and GoogleTest and Google Benchmark hidden from CMake, the source tree
# configures, and its build makes the game, its data files and tools but nothing
# of the tests, the benchmarks or the snapshot pictures. In the test build itself
# the benchmarks and the snapshot pictures are made only on request.
#   distribution_configure_test.sh SOURCE_DIR CMAKE
set -euo pipefail
src=$1 cmake=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qzlaby-distribution.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# The targets that Ninja's default target, "all", makes in build directory $1
# (from $2 down), by name.
default_targets() {
  local input
  for input in $(ninja -C "$1" -t query "${2:-all}" | awk '/^  input:/ { on = 1; next } /^  outputs:/ { on = 0 } on { print $1 }'); do
    case $input in
      */all) default_targets "$1" "$input" ;;
      *) echo "${input##*/}" ;;
    esac
  done
}

"$cmake" -S "$src" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON > "$tmp/configure.log" 2>&1 ||
  { cat "$tmp/configure.log"; fail "configure with -DBUILD_TESTING=OFF and without the test libraries"; }
if [ "$failures" = 0 ]; then
  grep -Ei 'gtest|benchmark' "$tmp/build/CMakeCache.txt" | grep -v '^//\|DISABLE_FIND_PACKAGE' |
    grep -v -e '-NOTFOUND$' > "$tmp/found" && fail "a test library was looked for: $(cat "$tmp/found")"
  [ ! -e "$tmp/build/CTestTestfile.cmake" ] || fail "tests registered with -DBUILD_TESTING=OFF"
  default_targets "$tmp/build" > "$tmp/targets"
  for target in qzlaby make_help make_icons; do
    grep -qx "$target" "$tmp/targets" || fail "the distribution's build does not make $target"
  done
  grep -E -x 'tests_.*|bench|snapshot_pictures|locate_file_probe|x_close_window' "$tmp/targets" > "$tmp/extra" &&
    fail "the distribution's build makes test programs: $(tr '\n' ' ' < "$tmp/extra")"
fi

"$cmake" -S "$src" -B "$tmp/test-build" -G Ninja -DCMAKE_BUILD_TYPE=Release > "$tmp/configure.log" 2>&1 ||
  { cat "$tmp/configure.log"; fail "configure with the tests"; }
default_targets "$tmp/test-build" > "$tmp/test_targets"
grep -qx tests_platform "$tmp/test_targets" || fail "the test build does not make tests_platform"
grep -E -x 'bench|snapshot_pictures' "$tmp/test_targets" > "$tmp/extra" &&
  fail "the test build makes by default what is made on request: $(tr '\n' ' ' < "$tmp/extra")"

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "distribution configure checked"
