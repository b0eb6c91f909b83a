#!/usr/bin/env bash
# The built program's options, started as a user types them: answers on the
# right stream with the right exit code, and no display opened (none is there:
# a start of the game would end with the graphics error and code 1).
#   command_line_program_test.sh QZLABY VERSION
set -uo pipefail
program=$1 version=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qzlaby-options.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# run LANG ARGUMENTS...: sets code, out and err.
run() {
  local lang=$1; shift
  (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY -u BGIDRIV -u SDL_VIDEODRIVER -u LC_ALL -u LC_MESSAGES \
    LANG="$lang" "$program" "$@" > "$tmp/out" 2> "$tmp/err")
  code=$?
  out=$(cat "$tmp/out"; echo x); out=${out%x}
  err=$(cat "$tmp/err"; echo x); err=${err%x}
}

run fr_FR.UTF-8 --version
{ [ "$code" = 0 ] && [ "$out" = "qzlaby (Labyrinthe) $version"$'\n' ] && [ -z "$err" ]; } ||
  fail "--version: exit $code, out '$out', err '$err'"

run fr_FR.UTF-8 --help
{ [ "$code" = 0 ] && [[ "$out" == "Utilisation : qzlaby [--help | --version | --maze LABYRINTHE]"$'\n'* ]] && [ -z "$err" ]; } ||
  fail "--help in French: exit $code, out '$out', err '$err'"
[[ "$out" == *"Erreur"* ]] && fail "--help started the graphics"

run en_US.UTF-8 --help
{ [ "$code" = 0 ] && [[ "$out" == "Usage: qzlaby [--help | --version | --maze MAZE]"$'\n'* ]] && [ -z "$err" ]; } ||
  fail "--help in English: exit $code, out '$out', err '$err'"

run C --bogus
{ [ "$code" = 2 ] && [ -z "$out" ] && [[ "$err" == "qzlaby: unknown option '--bogus'"$'\n'* ]]; } ||
  fail "--bogus: exit $code, out '$out', err '$err'"
run fr_FR.UTF-8 --bogus
{ [ "$code" = 2 ] && [ -z "$out" ] && [[ "$err" == "qzlaby : option inconnue « --bogus »"$'\n'* ]]; } ||
  fail "--bogus in French: exit $code, out '$out', err '$err'"

# What the user typed comes back escaped and cut, never raw: a terminal's escape
# sequence and a bell stay visible text, a 100 KB argument takes one short line.
run C $'--\e]0;title\a\xff'
{ [ "$code" = 2 ] && [ "$err" = "qzlaby: unknown option '--\\x1B]0;title\\x07\\xFF'"$'\n'"Try 'qzlaby --help' for more information."$'\n' ]; } ||
  fail "control bytes: exit $code, err '$err'"
long=$(head -c 100000 /dev/zero | tr '\0' 'x')
run fr_FR.UTF-8 "$long"
first=${err%%$'\n'*}
{ [ "$code" = 2 ] && [ "$first" = "qzlaby : argument inattendu « ${long:0:60}... » (100000 octets)" ]; } ||
  fail "100 KB argument: exit $code, first line of ${#err} bytes: '${first:0:200}'"
[ "$(printf '%s' "$err" | tr -d '\n' | LC_ALL=C tr -d '\040-\176\200-\377' | wc -c)" = 0 ] ||
  fail "control bytes on standard error"

# A bad --maze value: what is wrong, in French whatever the locale, on standard
# error, exit code 2, and no display opened (BGIDRIV names none that opens).
try=$'\n'"Essayez « qzlaby --help » pour en savoir plus."$'\n'
form=" mal formé : LARGEURxHAUTEUR-NUMÉRO attendu (40x36-48213), ou today"
while IFS='|' read -r value said; do
  for lang in fr_FR.UTF-8 C; do
    run "$lang" --maze "$value"
    { [ "$code" = 2 ] && [ -z "$out" ] && [ "$err" = "qzlaby : labyrinthe « $value »$said$try" ]; } ||
      fail "--maze '$value' ($lang): exit $code, out '$out', err '$err'"
  done
done <<EOF
9x36-1| : la largeur doit être comprise entre 10 et 100
101x90-0| : la largeur doit être comprise entre 10 et 100
10x7-0| : la hauteur doit être comprise entre 8 et 90
10x91-0| : la hauteur doit être comprise entre 8 et 90
40x36-65536| : le numéro doit être compris entre 0 et 65535
40x36-4294967296| : le numéro doit être compris entre 0 et 65535
40x36|$form
40-36-1|$form
40x36-1 |$form
today!|$form
|$form
EOF
run C --maze
{ [ "$code" = 2 ] && [ "$err" = "qzlaby : l'option --maze demande un labyrinthe : --maze 40x36-48213 ou --maze today$try" ]; } ||
  fail "--maze without a value: exit $code, err '$err'"
# A good value goes past the options to the start, which here fails on the
# display: the graphics error and exit code 1, nothing on standard error.
for value in 40x36-48213 today 10x8-0 100x90-65535; do
  (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY BGIDRIV='HEADLESS;9' "$program" --maze "$value" > "$tmp/out" 2> "$tmp/err")
  code=$?
  { [ "$code" = 1 ] && [ "$(cat "$tmp/out")" = $'Erreur d\'initialisation du gestionnaire graphique.\a\r' ] &&
    [ ! -s "$tmp/err" ]; } || fail "--maze $value: exit $code, err '$(cat "$tmp/err")'"
done

# Without arguments the game starts as before: here on the headless display, in
# a mode it lacks, so that it ends at once with the start-up failure.
(cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY BGIDRIV='HEADLESS;9' "$program" > "$tmp/out" 2> "$tmp/err")
code=$?
out=$(cat "$tmp/out")
{ [ "$code" = 1 ] && [ "$out" = $'Erreur d\'initialisation du gestionnaire graphique.\a\r' ] && [ ! -s "$tmp/err" ]; } ||
  fail "no arguments: exit $code, out '$out', err '$(cat "$tmp/err")'"

# A DOS path in BGIDRIV names the driver after its last backslash: the driver is
# found, and only its missing mode 9 stops the start.
for value in 'C:\BGI\HEADLESS;9' '\HEADLESS;9'; do
  (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY BGIDRIV="$value" "$program" > "$tmp/out" 2> "$tmp/err")
  code=$?
  out=$(cat "$tmp/out")
  { [ "$code" = 1 ] && [ "$out" = $'Erreur d\'initialisation du gestionnaire graphique.\a\r' ]; } ||
    fail "BGIDRIV=$value: exit $code, out '$out'"
done

left=$(find "$tmp" -mindepth 1 -maxdepth 1 ! -name out ! -name err)
[ -z "$left" ] || fail "files left: $left"
[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "options checked"
