#!/usr/bin/env bash
# The game started a moment before its X server takes connections, as a session
# may start it at login: it must try again and open its window on the server.
# The game's display first refuses it (a socket that closes each connection it
# takes); once the game has been refused, the display's socket leads to a
# running Xvfb. Registered with ctest only where Xvfb, xdotool and Python are.
#   x_server_late_test.sh GAME
set -u
game="$1"
work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
refuser_pid=""
late=""
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$refuser_pid" ] && kill -9 "$refuser_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "$late" ] && rm -f "/tmp/.X11-unix/X$late" "/tmp/.X$late-lock"
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/support/x_server.sh
. "$(dirname "$0")/../support/x_server.sh"
# The game from a folder of its own (what it keeps stays with this test).
game=$(game_copy "$game" "$work/game")

# The server the game ends up on.
start_server

# The game's display: a number no server has (no socket, no abstract socket),
# claimed by its lock file as an X server claims it, with this script's number
# in it, so that no server started meanwhile (another test's) takes it.
claim() { (set -C && printf '%10d\n' "$$" >"/tmp/.X$1-lock") 2>/dev/null; }
late=$((number + 1))
until claim "$late"; do late=$((late + 1)); done
while [ -e "/tmp/.X11-unix/X$late" ] || grep -q "@/tmp/.X11-unix/X$late\$" /proc/net/unix; do
  rm -f "/tmp/.X$late-lock"
  late=$((late + 1))
  until claim "$late"; do late=$((late + 1)); done
done

# Refuses the first connection to it, then puts a link to the real server's
# socket in its place and says so on the fifo.
mkfifo "$work/refused"
python3 - "/tmp/.X11-unix/X$late" "/tmp/.X11-unix/X$number" 3>"$work/refused" <<'EOF' &
import os, socket, sys
path, server = sys.argv[1], sys.argv[2]
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(path)
listener.listen(8)
os.write(3, b"listening\n")
connection, _ = listener.accept()
connection.close()
os.symlink(server, path + ".link")
os.rename(path + ".link", path)
listener.close()
os.write(3, b"refused\n")
EOF
refuser_pid=$!
exec 4<"$work/refused"
read -r -t 30 state <&4 || state=""
[ "$state" = listening ] || fail "the refusing socket did not start"

mkdir "$work/temp"
DISPLAY=":$late" TEMP="$work/temp" SDL_AUDIODRIVER=none "$game" >/dev/null 2>"$work/stderr" &
game_pid=$!
read -r -t 30 state <&4 || state=""
[ "$state" = refused ] || fail "the game never tried its display"
exec 4<&-
wait "$refuser_pid"
refuser_pid=""

# The window shows on the real server, or the game gives up and ends.
DISPLAY=":$number" timeout 30 xdotool search --sync --onlyvisible --name Labyrinthe >/dev/null &
search_pid=$!
wait -n -p ended "$game_pid" "$search_pid"
code=$?
if [ "$ended" = "$game_pid" ]; then
  game_pid=""
  kill "$search_pid" 2>/dev/null
  fail "the game ended with code $code instead of opening its window"
fi
[ "$code" -eq 0 ] || fail "no game window within 30 s"
kill -TERM "$game_pid"
wait "$game_pid"
code=$?
game_pid=""
[ "$code" -eq 143 ] || fail "exit code $code after SIGTERM, not 143"
echo "the window opened on a server that took connections only after the first try"
