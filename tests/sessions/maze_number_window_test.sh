#!/usr/bin/env bash
# "qzlaby --maze 20x18-7" in a real window under Xvfb, twice: each run past the
# welcome box shows the maze of that size and number, read back from the X
# server square by square at the maze view's designed place (the window holds
# the 640 x 480 picture at scale 1 on this screen), and the same grid as
# PRINT_TOOL prints for it; the title names it. Each run then ends with Alt+X
# and "Oui", exit code 0. Registered with ctest only where Xvfb, xdotool and
# python3 are installed.
#   maze_number_window_test.sh GAME PIXEL_TOOL PRINT_TOOL
set -u
game="$1"
pixel_tool="$2"
print_tool="$3"
# shellcheck source=tests/support/x_server.sh
. "$(dirname "$0")/../support/x_server.sh"
start_work

start_server
export DISPLAY=":$number"
mkdir "$work/temp" "$work/home"
# A copy of its own: nothing another run keeps beside the program meets this one.
game=$(game_copy "$game" "$work/game")

width=20 height=18 maze=7
"$print_tool" "$width" "$height" "$maze" >"$work/expected" || fail "$print_tool gave no grid"

# The grid of the window's picture in $1 (PPM): the middle pixel of each square
# of the maze view, (9, 41)-(530, 470), wall grey or not.
read_grid() {
  PYTHONPATH="$support" python3 - "$1" "$width" "$height" <<'EOF'
import sys
from ppm import read_ppm
w, h, pixels = read_ppm(sys.argv[1])
cells_w, cells_h = int(sys.argv[2]), int(sys.argv[3])
columns, rows = 2 * cells_w + 1, 2 * cells_h + 1
scale_x, scale_y = (521 - 1) / columns, (429 - 1) / rows
for gy in range(rows):
    line = ''
    for gx in range(columns):
        x = 9 + int(round(gx * scale_x + scale_x / 2))
        y = 41 + int(round(gy * scale_y + scale_y / 2))
        i = 3 * (y * w + x)
        line += '#' if pixels[i:i + 3] == b'\x55\x55\x55' else '.'
    print(line)
EOF
}

# One run: the maze read back into $work/seen.$1, then Alt+X and "Oui".
play() {
  local run="$1" window
  TEMP="$work/temp" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_AUDIODRIVER=none \
    "$game" --maze "${width}x${height}-${maze}" >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name Labyrinthe | head -n 1)
  [ -n "$window" ] || fail "run $run: no game window within 30 s"
  # The welcome box's blue "i", then the maze; its title once the clock has
  # ticked, which is set after the whole picture.
  "$pixel_tool" "$window" 176 232 0000AA 30 || fail "run $run: no welcome box"
  xdotool key Return
  timeout 30 xdotool search --sync --name "Labyrinthe .* $width .* $height n.* $maze .* 0:0[1-9]" >/dev/null ||
    fail "run $run: no title naming the maze ${width}x${height}-${maze}"
  "$pixel_tool" "$window" --ppm "$work/picture.ppm" || fail "run $run: the window could not be read"
  read_grid "$work/picture.ppm" >"$work/seen.$run" || fail "run $run: the picture could not be read"
  xdotool key alt+x
  "$pixel_tool" "$window" 176 232 FFFFFF 30 || fail "run $run: no quit question"
  xdotool key o
  local code
  end_within 10 "Oui" "run $run"
  [ "$code" -eq 0 ] || fail "run $run: exit code $code, not 0"
  cmp -s "$work/seen.$run" "$work/expected" ||
    fail "run $run: the window's maze is not ${width}x${height}-${maze}:
$(diff "$work/expected" "$work/seen.$run" | head -n 20)"
  echo "run $run: the window showed the maze ${width}x${height}-${maze}"
}

play 1
play 2
cmp -s "$work/seen.1" "$work/seen.2" || fail "the two runs showed different mazes"
echo "both runs showed the same maze"
