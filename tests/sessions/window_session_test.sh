#!/usr/bin/env bash
# The game in a real window under Xvfb, played as a user would: the welcome box,
# a maze step, then Alt+X and "Oui". The game must end with exit code 0, leaving
# no temporary file. Under AddressSanitizer the leak check runs too (the build's
# environment gives the suppressions for the system's libraries). Registered with
# ctest only where Xvfb and xdotool are installed.
set -u
game="$1"
work="$(mktemp -d)"
number=$(( 200 + ($$ * 7) % 500 ))
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr"; exit 1; }

while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.05; done
[ -e "/tmp/.X11-unix/X$number" ] || fail "Xvfb did not start"

mkdir "$work/temp" "$work/home"
DISPLAY=":$number" TEMP="$work/temp" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  SDL_AUDIODRIVER=none "$game" >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
DISPLAY=":$number" timeout 30 xdotool search --sync --onlyvisible --name Labyrinthe >/dev/null \
  || fail "no game window within 30 s"
sleep 0.5
# The pointer, and so the keyboard, is over the window.
for keys in Return Right alt+x o; do
  DISPLAY=":$number" xdotool key "$keys"
  sleep 0.3
done
for _ in $(seq 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 10 s after Alt+X and Oui"
wait "$game_pid"
code=$?
game_pid=""
[ "$code" -eq 0 ] || fail "exit code $code, not 0"
[ -z "$(ls -A "$work/temp")" ] || fail "temporary files left: $(ls "$work/temp")"
echo "ended with code 0 after Alt+X and Oui"
