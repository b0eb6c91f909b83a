#!/usr/bin/env bash
# The Debian package as a player gets it: installed with apt-get (which brings
# its dependencies), the game started from the menu's command finds its data
# files, and a purge leaves nothing behind. Needs root (or sudo) and strace.
#   package_test.sh QZLABY_DEB
set -euo pipefail
deb=$(realpath "$1")
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qzlaby-package.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' qzlaby 2>/dev/null | grep -q "ok installed"; then
  echo "package_test: qzlaby is installed already; purge it first" >&2
  exit 1
fi
# What the package holds, as dpkg lists it ("./usr/games/qzlaby" becomes "/usr/games/qzlaby").
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's#^\.##; s#/$##' | grep -v '^$' > "$tmp/files"
dpkg-deb -c "$deb"

$sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" > "$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; echo "FAIL: apt-get install $deb"; exit 1; }

# The installed files: the program and its data files together, the link on the
# PATH of games, the menu entry, the metadata, the manual pages, the copyright.
game=/usr/lib/games/qzlaby
for f in "$game/qzlaby" "$game/STDICONS.QZI" "$game/qzlaby.HLP" /usr/share/applications/qzlaby.desktop \
         /usr/share/metainfo/invalid.qzlaby.labyrinthe.metainfo.xml /usr/share/man/man6/qzlaby.6.gz \
         /usr/share/man/fr/man6/qzlaby.6.gz /usr/share/doc/qzlaby/copyright /usr/share/icons/hicolor/48x48/apps/qzlaby.png; do
  [ -f "$f" ] || fail "not installed: $f"
done
[ "$(readlink /usr/games/qzlaby)" = ../lib/games/qzlaby/qzlaby ] || fail "/usr/games/qzlaby is not the link to the program"
grep -qx "Exec=/usr/games/qzlaby" /usr/share/applications/qzlaby.desktop || fail "the menu entry does not start /usr/games/qzlaby"
appstreamcli validate --no-net /usr/share/metainfo/invalid.qzlaby.labyrinthe.metainfo.xml || fail "installed metadata"
[ -z "$(MANWIDTH=80 man --warnings qzlaby 2>&1 > /dev/null)" ] || fail "man qzlaby warns"
MANWIDTH=80 man qzlaby 2>/dev/null | grep -q "^NAME" || fail "man qzlaby finds no page"
MANWIDTH=80 LANGUAGE=fr LC_ALL=C.UTF-8 LANG=fr_FR.UTF-8 man -L fr qzlaby 2>/dev/null | grep -q "^NOM" ||
  fail "man -L fr qzlaby finds no French page"

# Started as the menu starts it, in an empty directory with the PATH of a
# player: a mode the headless display lacks gives the French start-up failure;
# the headless display itself runs the game up to its first wait for input,
# having opened the icon and help files beside the program.
set +e
out=$(cd "$tmp" && env -i HOME="$tmp" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games BGIDRIV='HEADLESS;9' qzlaby 2>&1)
code=$?
set -e
{ [ "$code" = 1 ] && [ "$out" = $'Erreur d\'initialisation du gestionnaire graphique.\a\r' ]; } ||
  fail "the installed game with a missing mode: exit $code, output '$out'"
set +e
out=$(cd "$tmp" && env -i HOME="$tmp" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games BGIDRIV=HEADLESS \
      strace -f -qq -e trace=openat -o "$tmp/opened" qzlaby 2>&1)
code=$?
set -e
{ [ "$code" = 1 ] && [[ "$out" == "Le gestionnaire graphique HEADLESS ne lit que des entr"* ]]; } ||
  fail "the installed game on the headless display: exit $code, output '$out'"
for f in STDICONS.QZI qzlaby.HLP; do
  grep -q "\"$game/$f\", O_RDONLY.* = [0-9]" "$tmp/opened" || fail "the game did not open $game/$f"
done
version=$(/usr/games/qzlaby --version)
[ "$version" = "qzlaby (Labyrinthe) $(dpkg-deb -f "$deb" Version)" ] || fail "qzlaby --version: $version"
left=$(find "$tmp" -mindepth 1 -maxdepth 1 ! -name files ! -name install.log ! -name opened)
[ -z "$left" ] || fail "the game left files: $left"

$sudo apt-get purge -y -qq -o DPkg::Lock::Timeout=600 qzlaby > "$tmp/purge.log" 2>&1 ||
  { cat "$tmp/purge.log"; fail "apt-get purge qzlaby"; }
dpkg-query -W qzlaby > /dev/null 2>&1 && fail "dpkg still knows qzlaby: $(dpkg-query -W -f='${Status}' qzlaby)"
while read -r f; do
  # Directories the system shares with other packages stay.
  if [ -d "$f" ] && [ ! -L "$f" ]; then
    dpkg-query -S "$f" > /dev/null 2>&1 && continue
  fi
  { [ -e "$f" ] || [ -L "$f" ]; } && fail "left after the purge: $f"
done < "$tmp/files"
[ -e "$game" ] && fail "left after the purge: $game"

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "package checked: installed, started, purged"
