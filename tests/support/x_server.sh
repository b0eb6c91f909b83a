# shellcheck shell=bash disable=SC2034,SC2154  # sets and reads the caller's variables
# What the real-window test scripts share; sourced, with $work set to the
# script's scratch folder (the game's standard error in $work/stderr).

# This folder: the Python helpers the scripts' picture readers import (ppm.py).
support="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Says what failed, with the game's standard error, and ends the script.
fail() {
  echo "FAIL: $*"
  [ -f "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr"
  exit 1
}

# A copy of the game $1 in the folder $2, with links to its data files, so that
# what it keeps beside itself (the maze left in progress) stays with the test:
# prints the copy's path.
game_copy() {
  mkdir -p "$2"
  cp "$1" "$2/qzlaby"
  local data
  for data in STDICONS.QZI qzlaby.HLP; do ln -sf "$(dirname "$1")/$data" "$2/$data"; done
  echo "$2/qzlaby"
}

# Starts Xvfb; it picks a free display number and writes it once it takes
# connections: sets xvfb_pid and number.
start_server() {
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 30 number <"$work/display" || number=""
  [ -n "$number" ] || fail "Xvfb did not start"
}

# For a script that runs the game on one server of its own: sets work (a new
# scratch folder), xvfb_pid and game_pid; when the script ends the game and
# the server are stopped and the folder goes.
start_work() {
  work="$(mktemp -d)"
  xvfb_pid=""
  game_pid=""
  trap stop_work EXIT
}
stop_work() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

# Waits at most $1 seconds for the game ($game_pid) to end; sets code to its
# exit code. Fails if it still runs then, saying after what ($2), with the
# failure's context before it ($3, if any).
end_within() {
  local ended="" timer
  sleep "$1" &
  timer=$!
  wait -n -p ended "$game_pid" "$timer" 2>/dev/null
  code=$?
  if [ "$ended" = "$timer" ]; then
    fail "${3:+$3: }the game still runs $1 s after $2 ($(ps -o pcpu= -p "$game_pid")% CPU)"
  fi
  # (SIGKILL: a shell not yet become sleep would run the cleanup on SIGTERM.)
  kill -9 "$timer" 2>/dev/null
  wait "$timer" 2>/dev/null
  game_pid=""
}
