#!/usr/bin/env bash
# tools/make_help stands on the help reader alone: none of the libraries above
# it is on its link line, and no symbol they define is in the program.
#   make_help_links_test.sh NM MAKE_HELP NINJA BUILD_DIR LIBRARY...
# NINJA may be empty (another generator): then only the symbols are read.
set -euo pipefail
nm=$1 make_help=$2 ninja=$3 build_dir=$4
shift 4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The strong global definitions of a file (inline and template code, which
# every user defines again, left out).
strong_symbols() { "$nm" -P --defined-only "$1" 2> /dev/null | awk '$2 ~ /^[TDBR]$/ { print $1 }' | sort -u; }

program=$(strong_symbols "$make_help")
[ -n "$program" ] || fail "no symbol read from $make_help"
for library in "$@"; do
  name=$(basename "$library")
  if [ -n "$ninja" ] &&
     "$ninja" -C "$build_dir" -t query "$(basename "$make_help")" | grep -qF "/$name"; then
    fail "$(basename "$make_help") links $name"
  fi
  shared=$(comm -12 <(printf '%s\n' "$program") <(strong_symbols "$library"))
  if [ -n "$shared" ]; then
    fail "$(basename "$make_help") holds $(printf '%s\n' "$shared" | wc -l) symbols of $name, as $(printf '%s\n' "$shared" | head -n 3 | c++filt | paste -sd ' ')"
  fi
done
[ "$failures" = 0 ] && echo "$(basename "$make_help") links none of: $*"
exit $((failures > 0))
