#!/usr/bin/env bash
# The trail and the loupe in the real window under Xvfb, turned on through the
# "Options" menu with keys as a user types them (Alt+O then T, Alt+O then L) on
# a 40 x 36 maze, then a walk: the pictures the X server holds (read back by
# PIXEL_TOOL --ppm) show the maze at the scale of a 20 x 18 maze in the view's
# corner, each square the player left in the trail's dark blue and the player
# where the walk took it. The walk is read off the window's picture: the first
# steps towards the farthest square the view shows. Registered with ctest only
# where Xvfb and xdotool are installed.
#   window_extras_test.sh GAME PIXEL_TOOL
set -u
game="$1"
pixel_tool="$2"
# shellcheck source=tests/support/x_server.sh
. "$(dirname "$0")/../support/x_server.sh"
start_work

# What the pictures show, read as the game draws them: the 16 colours, the
# maze view's squares (a w x h maze's, from the player's square at [2, 2]).
#   picture.py PPM loupe        the player's square is a 20 x 18 maze's
#   picture.py PPM squares 40 36  the player's square is a 40 x 36 maze's
#   picture.py PPM way N        the first N steps to the farthest square in view,
#                               as xdotool keys, then the squares they reach, then
#                               the view's origin
#   picture.py PPM walked SQUARES ORIGIN  the squares left show the trail, the
#                               last one the player
cat >"$work/picture.py" <<'EOF'
import sys

from ppm import read_ppm

PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
TRAIL, FLOOR, WALL, PLAYER = 1, 7, 8, 14
VIEW_W, VIEW_H = 640 - 1 - 118, 480 - 1 - 50


def read(path):
    width, height, pixels = read_ppm(path)
    kx, ky = width / 640, height / 480

    def at_screen(x, y):
        p = (int((y + 0.5) * ky) * width + int((x + 0.5) * kx)) * 3
        rgb = pixels[p] << 16 | pixels[p + 1] << 8 | pixels[p + 2]
        return PALETTE.index(rgb) if rgb in PALETTE else -1
    return at_screen


def player(at):
    for y in range(30, 470):
        for x in range(5, 500):
            if at(x, y) == PLAYER:
                return x, y
    return None


def player_width(at):
    p = player(at)
    if p is None:
        return 0
    n = 0
    while at(p[0] + n, p[1] + 1) == PLAYER:
        n += 1
    return n


def square(origin, X, Y, w, h):
    sx, sy = (VIEW_W - 1) / (2 * w + 1), (VIEW_H - 1) / (2 * h + 1)
    return int(origin[0] + (X - 1) * sx + sx / 2), int(origin[1] + (Y - 1) * sy + sy / 2)


def origin(at, w, h):
    x, y = player(at)
    sx, sy = (VIEW_W - 1) / (2 * w + 1), (VIEW_H - 1) / (2 * h + 1)
    return x - round(sx) - 1, y - round(sy) - 1


def main():
    at = read(sys.argv[1])
    mode = sys.argv[2]
    if mode in ('loupe', 'squares'):
        w, h = (20, 18) if mode == 'loupe' else (int(sys.argv[3]), int(sys.argv[4]))
        # The player: its square but the last column, give or take a pixel.
        size = (VIEW_W - 1) / (2 * w + 1)
        width = player_width(at)
        print(f'the player is {width} pixels wide, a {w} x {h} maze\'s square {size:.1f}')
        return 0 if abs(width - (size - 1)) <= 1 else 1
    if mode == 'way':
        o = origin(at, 20, 18)
        cols, rows = 41, 37
        wall = {}
        for X in range(1, cols + 1):
            for Y in range(1, rows + 1):
                c = at(*square(o, X, Y, 20, 18))
                if c not in (WALL, FLOOR, PLAYER):
                    print(f'square [{X}, {Y}] has colour {c}', file=sys.stderr)
                    return 1
                wall[X, Y] = c == WALL
        moves = [('Right', 1, 0), ('Left', -1, 0), ('Down', 0, 1), ('Up', 0, -1)]
        start = (2, 2)
        came = {start: None}
        queue, last = [start], start
        while queue:
            last = queue.pop(0)
            for name, dx, dy in moves:
                n = (last[0] + dx, last[1] + dy)
                if n in wall and not wall[n] and n not in came:
                    came[n] = (last, name)
                    queue.append(n)
        keys, squares, k = [], [], last
        while came[k] is not None:
            keys.insert(0, came[k][1])
            squares.insert(0, k)
            k = came[k][0]
        count = int(sys.argv[3])
        if len(keys) < count:
            print(f'only {len(keys)} steps in view', file=sys.stderr)
            return 1
        print(' '.join(keys[:count]))
        print(' '.join(f'{x},{y}' for x, y in [start] + squares[:count]))
        print(f'{o[0]},{o[1]}')
        return 0
    if mode == 'walked':
        squares = [tuple(map(int, s.split(','))) for s in sys.argv[3].split()]
        o = tuple(map(int, sys.argv[4].split(',')))
        wrong = []
        for X, Y in squares[:-1]:
            c = at(*square(o, X, Y, 20, 18))
            if c != TRAIL:
                wrong.append(f'[{X}, {Y}] left behind has colour {c}, not the trail\'s')
        X, Y = squares[-1]
        if at(*square(o, X, Y, 20, 18)) != PLAYER:
            wrong.append(f'the player is not on [{X}, {Y}]')
        print('; '.join(wrong))
        return 1 if wrong else 0
    return 2


sys.exit(main())
EOF

# Waits up to 30 s for the window's picture to pass picture.py's check.
picture() {
  local what="$1" i
  shift
  for ((i = 0; i < 300; i++)); do
    if "$pixel_tool" "$window" --ppm "$work/shot.ppm" && PYTHONPATH="$support" python3 "$work/picture.py" "$work/shot.ppm" "$@" \
      >"$work/picture.out" 2>"$work/picture.err"; then
      return 0
    fi
    sleep 0.1
  done
  fail "$what: $(cat "$work/picture.out" "$work/picture.err")"
}

start_server
export DISPLAY=":$number"
mkdir "$work/temp" "$work/home" "$work/bin"
# A copy of its own, with its icons and help: the options are saved beside the program.
cp "$game" "$(dirname "$game")/STDICONS.QZI" "$(dirname "$game")/qzlaby.HLP" "$work/bin/" ||
  fail "the game cannot be copied"
TEMP="$work/temp" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_AUDIODRIVER=none \
  "$work/bin/$(basename "$game")" >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name Labyrinthe | head -n 1)
[ -n "$window" ] || fail "no game window within 30 s"
# The welcome box's "i" (blue), then the main screen by its title.
"$pixel_tool" "$window" 176 232 0000AA 30 || fail "no welcome box"
xdotool key Return
timeout 30 xdotool search --sync --name 'Labyrinthe .' >/dev/null || fail "no main screen"
xdotool key alt+v m
picture "no 40 x 36 maze" squares 40 36
# The player's square is a 40 x 36 maze's until the loupe is on: the trail first.
xdotool key alt+o t
xdotool key alt+o l
picture "the loupe did not show the maze at the scale of a 20 x 18 maze" loupe
picture "no way to walk in the loupe's view" way 6
read -r -a keys <"$work/picture.out"
squares="$(sed -n 2p "$work/picture.out")"
origin="$(sed -n 3p "$work/picture.out")"
xdotool key --delay 50 "${keys[@]}"
picture "after ${keys[*]}" walked "$squares" "$origin"
echo "the trail and the loupe on through the Options menu; ${keys[*]} walked, the trail on ${squares% *}"
xdotool key alt+x
"$pixel_tool" "$window" 176 232 FFFFFF 30 || fail "no quit question"
xdotool key o
wait "$game_pid"
code=$?
game_pid=""
[ "$code" -eq 0 ] || fail "exit code $code, not 0"
# The options were saved beside the program; the configuration file was not written.
[ "$(od -An -tx1 "$work/bin/qzlaby.OPT" | tr -d ' ')" = 51580103 ] ||
  fail "the options file holds $(od -An -tx1 "$work/bin/qzlaby.OPT" 2>&1), not the trail and the loupe"
[ -z "$(find "$work" -name qzlaby.CFG)" ] || fail "the configuration file was written"
echo "ended with code 0"
