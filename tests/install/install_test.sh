#!/usr/bin/env bash
# Installs the build as a user would (--prefix in a home directory) and as a
# package build would (DESTDIR staging, prefix /usr), then checks what a player
# gets: the program with its data files, the launcher on the PATH finding them,
# the desktop entry and the icon, the AppStream metadata, the manual pages and the
# copyright file.
#   install_test.sh BUILD_DIR CMAKE LOCATE_FILE_PROBE GAME_DIR LAUNCHER_DIR METAINFO
# (GAME_DIR and LAUNCHER_DIR under the prefix, METAINFO the metadata's file name)
set -euo pipefail
build=$1 cmake=$2 probe=$3 game_dir=$4 launcher_dir=$5 metainfo=$6
launcher_link=$(realpath -m -s --relative-to="/$launcher_dir" "/$game_dir/qzlaby")
ulimit -c 0
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qzlaby-install.XXXXXX")
tmp=$(cd "$tmp" && pwd -P)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The validators the desktop and the software centres use (scripts/deps.sh --test).
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream; do
  command -v "${tool%%:*}" > /dev/null ||
    { echo "FAIL: ${tool%%:*} (package ${tool#*:}) is not installed: scripts/deps.sh --test installs it"; exit 1; }
done

# The width of a PNG file, from its IHDR chunk.
png_width() { od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }

# check ROOT PREFIX: the tree installed under ROOT (empty or DESTDIR) for PREFIX.
check() {
  local root=$1 prefix=$2
  local top=$root$prefix game=$root$prefix/$game_dir bin=$root$prefix/$launcher_dir
  echo "-- $top"
  { [ -x "$game/qzlaby" ] && [ ! -L "$game/qzlaby" ]; } || fail "no program in $game"
  [ -f "$game/STDICONS.QZI" ] || fail "no icon file in $game"
  cmp -s "$game/STDICONS.QZI" "$build/STDICONS.QZI" || fail "icon file differs from the build's"
  cmp -s "$game/qzlaby.HLP" "$build/qzlaby.HLP" || fail "help file missing or different in $game"
  [ "$(readlink "$bin/qzlaby")" = "$launcher_link" ] || fail "launcher is not the relative link $launcher_link"

  local desktop=$top/share/applications/qzlaby.desktop
  if [ -f "$desktop" ]; then
    grep -qx "Exec=$prefix/$launcher_dir/qzlaby" "$desktop" || fail "desktop entry does not start $prefix/$launcher_dir/qzlaby"
    grep -qx "Categories=Game;LogicGame;" "$desktop" || fail "desktop entry not in the Game category"
    grep -qx "Icon=qzlaby" "$desktop" || fail "desktop entry names another icon"
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  else
    fail "no desktop entry"
  fi
  local info=$top/share/metainfo/$metainfo
  if [ -f "$info" ]; then
    grep -q '<launchable type="desktop-id">qzlaby.desktop</launchable>' "$info" ||
      fail "the metadata does not name the desktop entry"
    appstreamcli validate --no-net "$info" > "$tmp/appstream.log" 2>&1 ||
      { cat "$tmp/appstream.log"; fail "appstreamcli rejects $info"; }
  else
    fail "no AppStream metadata $info"
  fi
  for page in man/man6/qzlaby.6.gz man/fr/man6/qzlaby.6.gz; do
    [ "$(od -An -tx1 -N2 "$top/share/$page" 2>/dev/null | tr -d ' ')" = 1f8b ] || fail "no compressed manual page share/$page"
  done
  [ -f "$top/share/doc/qzlaby/copyright" ] || fail "no copyright file"
  for size in 32 48 64 128 256; do
    local icon=$top/share/icons/hicolor/${size}x${size}/apps/qzlaby.png
    if [ -f "$icon" ] && [ "$(od -An -tx1 -N8 "$icon" | tr -d ' ')" = 89504e470d0a1a0a ]; then
      [ "$(png_width "$icon")" = "$size" ] || fail "$icon is not $size pixels wide"
    else
      fail "no PNG icon $icon"
    fi
  done

  # The data files are found beside the real program whichever way it is
  # started: through the link by its path, along the PATH, or through a link to
  # the link elsewhere. The probe stands in for the program (same search).
  cp "$probe" "$game/locate_file_probe"
  ln -s "$(dirname "$launcher_link")/locate_file_probe" "$bin/locate_file_probe"
  mkdir -p "$tmp/elsewhere"
  ln -sfn "$bin/locate_file_probe" "$tmp/elsewhere/probe"
  local expected
  expected=$(printf '%s\n%s' "$game/locate_file_probe" "$game/STDICONS.QZI")
  [ "$(cd / && "$bin/locate_file_probe" STDICONS.QZI)" = "$expected" ] || fail "not found through the launcher's path"
  [ "$(cd / && PATH="$bin:/usr/bin:/bin" locate_file_probe STDICONS.QZI)" = "$expected" ] ||
    fail "not found when started along the PATH"
  [ "$(cd "$tmp/elsewhere" && ./probe STDICONS.QZI)" = "$expected" ] || fail "not found through a link to the link"
  rm -f "$game/locate_file_probe" "$bin/locate_file_probe" "$tmp/elsewhere/probe"

  # The launcher starts the real program: graphics start on the headless display
  # (which, with nothing scripted, ends the program without success), and a mode
  # the display lacks brings the start-up failure text.
  local out code
  set +e
  out=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY BGIDRIV='HEADLESS;9' TEMP="$tmp" PATH="$bin:/usr/bin:/bin" qzlaby 2>&1)
  code=$?
  set -e
  { [ "$code" = 1 ] && [ "$out" = $'Erreur d\'initialisation du gestionnaire graphique.\a\r' ]; } ||
    fail "launcher with a missing mode: exit $code, output '$out'"
  set +e
  out=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY BGIDRIV=HEADLESS TEMP="$tmp" "$bin/qzlaby" 2>&1)
  code=$?
  set -e
  if [ "$code" = 0 ] || [[ "$out" == *"Erreur d'initialisation"* ]] || [[ "$out" == *"Impossible d'installer"* ]]; then
    fail "launcher on the headless display: exit $code, output '$out'"
  fi
}

# A normal user: into a home directory.
"$cmake" --install "$build" --prefix "$tmp/home/.local" > "$tmp/user.log" || { cat "$tmp/user.log"; fail "user install"; }
check "" "$tmp/home/.local"

# System-wide, as a package build stages it.
DESTDIR="$tmp/stage" "$cmake" --install "$build" --prefix /usr > "$tmp/system.log" ||
  { cat "$tmp/system.log"; fail "staged install"; }
check "$tmp/stage" /usr

# A home directory with a blank in its name: the entry quotes the launcher.
spaced="$tmp/home dir/.local"
"$cmake" --install "$build" --prefix "$spaced" > "$tmp/spaced.log" || { cat "$tmp/spaced.log"; fail "install with a blank"; }
grep -qx "Exec=\"$spaced/$launcher_dir/qzlaby\"" "$spaced/share/applications/qzlaby.desktop" ||
  fail "desktop entry does not quote the launcher: $(grep '^Exec' "$spaced/share/applications/qzlaby.desktop")"
desktop-file-validate "$spaced/share/applications/qzlaby.desktop" || fail "desktop-file-validate rejects the quoted entry"
set +e
out=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY BGIDRIV='HEADLESS;9' "$spaced/$launcher_dir/qzlaby" 2>&1)
code=$?
set -e
{ [ "$code" = 1 ] && [ "$out" = $'Erreur d\'initialisation du gestionnaire graphique.\a\r' ]; } ||
  fail "launcher under a blank: exit $code, output '$out'"

# Installing again over an installed tree works (the launcher link is replaced).
"$cmake" --install "$build" --prefix "$tmp/home/.local" > "$tmp/again.log" || { cat "$tmp/again.log"; fail "second install"; }

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "installs checked"
