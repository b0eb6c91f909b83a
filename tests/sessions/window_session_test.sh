#!/usr/bin/env bash
# The game in a real window under Xvfb, played as a user would, three times: past
# the welcome box, a maze step, then Alt+X and "Oui"; then the window's close button
# (WM_DELETE_WINDOW, sent by CLOSE_TOOL) over the welcome box, which is cancelled
# for the quit question, and "Oui"; then the first keys typed as soon as the window
# shows, before its first picture is sure to be out. Each run must end with exit code 0, leaving
# no temporary file. Under AddressSanitizer the leak check runs too (the build's
# environment gives the suppressions for the system's libraries). Registered with
# ctest only where Xvfb and xdotool are installed.
#   window_session_test.sh GAME CLOSE_TOOL
set -u
game="$1"
close_tool="$2"
work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr"; exit 1; }

# The server picks a free display number and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
number=$(head -n 1 "$work/display" 2>/dev/null)
[ -n "$number" ] || fail "Xvfb did not start"
export DISPLAY=":$number"
mkdir "$work/temp" "$work/home"

# Plays one run: each step is a key for xdotool, or "close" for the close button.
# The steps start half a second after the window shows, or at once with settle=0.
settle=0.5
play() {
  local what="$1"; shift
  TEMP="$work/temp" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_AUDIODRIVER=none \
    "$game" >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name Labyrinthe | head -n 1)
  [ -n "$window" ] || fail "$what: no game window within 30 s"
  sleep "$settle"
  # The pointer, and so the keyboard, is over the window.
  for step in "$@"; do
    if [ "$step" = close ]; then
      "$close_tool" "$window" || fail "$what: the close message could not be sent"
    else
      xdotool key "$step"
    fi
    sleep 0.3
  done
  for _ in $(seq 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$game_pid" 2>/dev/null && fail "$what: the game still runs 10 s after the last step"
  wait "$game_pid"
  local code=$?
  game_pid=""
  [ "$code" -eq 0 ] || fail "$what: exit code $code, not 0"
  [ -z "$(ls -A "$work/temp")" ] || fail "$what: temporary files left: $(ls "$work/temp")"
  echo "$what: ended with code 0"
}

play "Alt+X and Oui" Return Right alt+x o
play "the close button over the welcome box, then Oui" close o
settle=0
play "Return, Alt+X and Oui typed as the window shows" Return alt+x o
