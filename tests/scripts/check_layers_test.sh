#!/usr/bin/env bash
# scripts/check-layers passes on the source tree, and names the file, the line
# and the edge of each include planted against the layers, in a copy of the
# tree's C++ sources.
#   check_layers_test.sh SOURCE_DIR
set -euo pipefail
src=$1
check="$src/scripts/check-layers"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qzlaby-layers.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

mkdir "$tmp/tree"
(cd "$src" && find . \( -path ./.git -o -path './build*' -o -name node_modules \) -prune -o \
   -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | tar --null -T - -cf -) | tar -xf - -C "$tmp/tree"

out=$("$check" "$tmp/tree" 2>&1) || fail "the tree breaks the layers: $out"

# file | line to plant at | what is planted | what the check must say
cases=(
  'views/view.cpp|3|#include "game/maze.h"|views/view.cpp:3: views -> game: not an edge of the table'
  'storage/storage.cpp|2|#include "views/view.h"|storage/storage.cpp:2: storage -> views: not an edge of the table'
  'help/reader/help_file.cpp|2|#include "help/help_window.h"|help/reader/help_file.cpp:2: help/reader -> help: not an edge of the table'
  'app/redraw_all.cpp|2|#include "platform/displays/sdl/sdl_display.h"|app/redraw_all.cpp:2: app -> platform/displays/sdl/sdl_display.h: above platform/ only'
  'controls/menu_box.cpp|2|#include <SDL.h>|controls/menu_box.cpp:2: controls -> <SDL.h>: only platform/ includes'
  'windows/label.cpp|2|#include "gadgets/knob.h"|windows/label.cpp:2: windows -> gadgets/knob.h: a folder the table does not know'
  'views/event.h|2|#include "views/view.h"|: a circle of files: views/event, views/group, views/view'
)
for case in "${cases[@]}"; do
  IFS='|' read -r file line planted expected <<< "$case"
  cp "$tmp/tree/$file" "$tmp/original"
  sed -i "${line}i $planted" "$tmp/tree/$file"
  status=0
  out=$("$check" "$tmp/tree" 2>&1) || status=$?
  [ "$status" = 1 ] || fail "$planted in $file: exit code $status, not 1"
  grep -qF -- "$expected" <<< "$out" || fail "$planted in $file: no \"$expected\" in: $out"
  cp "$tmp/original" "$tmp/tree/$file"
done

# A source outside the table's folders is named too; a root that is not there
# is a usage error.
mkdir "$tmp/tree/gadgets" && echo '#include "views/view.h"' > "$tmp/tree/gadgets/knob.cpp"
status=0; out=$("$check" "$tmp/tree" 2>&1) || status=$?
if [ "$status" != 1 ] || ! grep -qF "gadgets/knob.cpp:1: a C++ source outside the table's folders" <<< "$out"; then
  fail "a source outside the table's folders: exit code $status: $out"
fi
status=0; "$check" "$tmp/missing" > /dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "a missing root: exit code $status, not 2"

[ "$failures" = 0 ] && echo "check-layers: the tree passes, ${#cases[@]} planted includes fail with file and line"
exit $((failures > 0))
