#!/usr/bin/env bash
# The game in a window under Xvfb, at its main screen; the X server is killed
# under it. The game must end on its own within seconds, through its exit
# procedure: exit code 129 (as after a hangup), its message, no temporary file
# left. Registered with ctest only where Xvfb and xdotool are installed.
set -u
game="$1"
work="$(mktemp -d)"
number=$(( 200 + $$ % 500 ))
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -9 "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  # A killed server leaves its lock and socket behind.
  rm -f "/tmp/.X11-unix/X$number" "/tmp/.X$number-lock"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr"; exit 1; }

while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.05; done
[ -e "/tmp/.X11-unix/X$number" ] || fail "Xvfb did not start"

mkdir "$work/temp"
# The X library's state is left behind on purpose once its server is gone.
DISPLAY=":$number" TEMP="$work/temp" SDL_AUDIODRIVER=none ASAN_OPTIONS=detect_leaks=0 \
  "$game" >/dev/null 2>"$work/stderr" &
game_pid=$!
# The window is up (bounded wait), and the welcome box in it a moment later.
DISPLAY=":$number" timeout 30 xdotool search --sync --onlyvisible --name Labyrinthe >/dev/null \
  || fail "no game window within 30 s"
sleep 0.5
DISPLAY=":$number" xdotool key Return  # the pointer, and so the keyboard, is over the window
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the server went away"

kill -9 "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$game_pid" 2>/dev/null; then
  fail "the game still runs 5 s after its X server went away ($(ps -o pcpu= -p "$game_pid")% CPU)"
fi
wait "$game_pid"
code=$?
game_pid=""
[ "$code" -eq 129 ] || fail "exit code $code, not 129"
grep -q "lost the connection to the X server" "$work/stderr" || fail "no message on standard error"
[ -z "$(ls -A "$work/temp")" ] || fail "temporary files left: $(ls "$work/temp")"
echo "ended with code 129 after the X server went away"
