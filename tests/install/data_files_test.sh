#!/usr/bin/env bash
# The AppStream metadata (as configured, and with screenshots named under a
# published address), the desktop entry and the manual pages, through the tools
# that software centres, desktops and man use. A tool that is not installed is a
# failure: scripts/deps.sh --test installs them all.
#   data_files_test.sh CMAKE SOURCE_DIR METAINFO APPSTREAM_ID VERSION RELEASE_DATE
set -uo pipefail
cmake=$1 src=$2 metainfo=$3 id=$4 version=$5 date=$6
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qzlaby-data.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "metadata file not named after its id: $metainfo"
grep -q "<id>$id</id>" "$metainfo" || fail "metadata without the id $id"
grep -q "<release version=\"$version\" date=\"$date\"/>" "$metainfo" || fail "metadata without the release $version of $date"
for lang in '' ' xml:lang="fr"'; do
  for tag in name summary; do
    grep -q "<$tag$lang>" "$metainfo" || fail "metadata without <$tag$lang>"
  done
done
# Screenshots: the paths in docs/ that the metadata names exist.
with_shots=$tmp/$id.metainfo.xml
"$cmake" -DMETAINFO_FILE="$with_shots" -DAPPSTREAM_ID="$id" -DPROJECT_VERSION="$version" -DRELEASE_DATE="$date" \
  -DLABYRINTHE_SCREENSHOT_URL=https://qzlaby.invalid/source/ -P "$src/cmake/metainfo.cmake" || fail "cmake/metainfo.cmake"
shots=$(grep -o '<image>https://qzlaby.invalid/source/[^<]*</image>' "$with_shots" | sed 's#<image>https://qzlaby.invalid/source/##; s#</image>##')
[ "$(echo "$shots" | grep -c .)" -ge 4 ] || fail "fewer than 4 screenshots: $shots"
for shot in $shots; do
  [ -f "$src/$shot" ] || fail "screenshot $shot is not in the source tree"
done

if command -v appstreamcli > /dev/null; then
  for file in "$metainfo" "$with_shots"; do
    appstreamcli validate --no-net --pedantic "$file" > "$tmp/appstream.log" 2>&1 ||
      fail "appstreamcli validate --no-net $file"
    cat "$tmp/appstream.log"
  done
else
  fail "appstreamcli (package appstream) is not installed: metadata not validated"
fi

if command -v desktop-file-validate > /dev/null; then
  sed 's#@EXEC@#/usr/games/qzlaby#; s#@LAUNCHER@#/usr/games/qzlaby#' "$src/data/desktop/qzlaby.desktop.in" > "$tmp/qzlaby.desktop"
  desktop-file-validate "$tmp/qzlaby.desktop" || fail "desktop-file-validate"
else
  fail "desktop-file-validate (package desktop-file-utils) is not installed: desktop entry not validated"
fi

if command -v man > /dev/null && man --help 2>&1 | grep -q -- --warnings; then
  for page in man/man6/qzlaby.6 man/fr/man6/qzlaby.6; do
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$src/$page" 2>&1 > "$tmp/page.txt")
    [ -z "$warnings" ] || fail "man --warnings $page: $warnings"
    grep -q "qzlaby" "$tmp/page.txt" || fail "$page renders empty"
    for word in BGIDRIV QZLABY_SCALE STDICONS.QZI qzlaby.HLP qzlaby.CFG Ctrl+F5 --help --version; do
      grep -qF -- "$word" "$tmp/page.txt" || fail "$page does not mention $word"
    done
  done
else
  fail "man (package man-db) is not installed: manual pages not rendered"
fi

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "data files checked"
