# shellcheck shell=bash disable=SC2034,SC2154  # sets and reads the caller's variables
# What the real-window test scripts share; sourced, with $work set to the
# script's scratch folder (the game's standard error in $work/stderr).

# Says what failed, with the game's standard error, and ends the script.
fail() {
  echo "FAIL: $*"
  [ -f "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr"
  exit 1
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
