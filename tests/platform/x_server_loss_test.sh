#!/usr/bin/env bash
# The game in a window under Xvfb, and its X server going away under it. First
# the server alone is killed, the game at its main screen: the game ends on its
# own through its exit procedure, with exit code 129 (as after a hangup) and its
# message. Then, RUNS times, the server is killed and the game gets SIGTERM in
# the same instant, as at a logout, over the welcome box or at the main screen
# in turn: each time the game is gone within 2 s. No run leaves a temporary
# file. Registered with ctest only where Xvfb and xdotool are installed.
#   x_server_loss_test.sh GAME [RUNS]   (RUNS: 20 unless given)
set -u
game="$1"
runs="${2:-20}"
work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
number=""
forget_server() {
  # A killed server leaves its lock and socket behind.
  [ -n "$number" ] && rm -f "/tmp/.X11-unix/X$number" "/tmp/.X$number-lock"
  number=""
}
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -9 "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  forget_server
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/support/x_server.sh
. "$(dirname "$0")/../support/x_server.sh"
# The game from a folder of its own (what it keeps stays with this test).
game=$(game_copy "$game" "$work/game")

# Kills the server at once.
kill_server() {
  kill -9 "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  forget_server
}

# Starts the game on the server and waits for its window; with "main", also
# takes it past the welcome box to its main screen, whose status line shows in
# the window's title.
start_game() {
  rm -rf "$work/temp"
  mkdir "$work/temp"
  # The X library's state is left behind on purpose once its server is gone.
  DISPLAY=":$number" TEMP="$work/temp" SDL_AUDIODRIVER=none ASAN_OPTIONS=detect_leaks=0 \
    "$game" >/dev/null 2>"$work/stderr" &
  game_pid=$!
  DISPLAY=":$number" timeout 30 xdotool search --sync --onlyvisible --name Labyrinthe >/dev/null \
    || fail "no game window within 30 s"
  if [ "${1:-}" = main ]; then
    # The pointer, and so the keyboard, is over the window.
    DISPLAY=":$number" xdotool key Return
    DISPLAY=":$number" timeout 30 xdotool search --sync --name 'Labyrinthe .' >/dev/null \
      || fail "no main screen within 30 s"
  fi
}

no_temporary_file() {
  [ -z "$(ls -A "$work/temp")" ] || fail "$1: temporary files left: $(ls "$work/temp")"
}

start_server
start_game main
kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the server went away"
kill_server
end_within 5 "its X server went away"
[ "$code" -eq 129 ] || fail "exit code $code, not 129"
grep -q "lost the connection to the X server" "$work/stderr" || fail "no message on standard error"
no_temporary_file "the server gone"
echo "ended with code 129 after the X server went away"

for run in $(seq "$runs"); do
  where=welcome
  [ $((run % 2)) -eq 0 ] && where=main
  start_server
  start_game "$where"
  kill -9 "$xvfb_pid" 2>/dev/null
  kill -TERM "$game_pid" 2>/dev/null  # (gone already if the loss came first)
  end_within 2 "SIGTERM and the loss of its X server ($where, run $run)"
  kill_server
  # 143 through the exit procedure; 129 when the loss came first and the
  # signal then ended the program at once.
  [ "$code" -eq 143 ] || [ "$code" -eq 129 ] || fail "run $run: exit code $code"
  no_temporary_file "run $run"
done
echo "ended within 2 s each of $runs times its X server went as SIGTERM came"
