#!/usr/bin/env bash
# The game in a real window under Xvfb, played as a user would, three times: past
# the welcome box, a maze step, then Alt+X and "Oui"; then the window's close button
# (WM_DELETE_WINDOW, sent by CLOSE_TOOL) over the welcome box, which is cancelled
# for the quit question, and "Oui"; then the first keys typed as soon as the window
# shows, before its first picture is sure to be out. Each step waits for what the
# one before it shows: the welcome box and the quit question in the window's
# pixels (read back by PIXEL_TOOL), the main screen by its status line in the
# window's title. Each run must end with exit code 0, leaving no temporary file.
# Under AddressSanitizer the leak check runs too (the build's environment gives
# the suppressions for the system's libraries). Registered with ctest only where
# Xvfb and xdotool are installed.
#   window_session_test.sh GAME CLOSE_TOOL PIXEL_TOOL
set -u
game="$1"
close_tool="$2"
pixel_tool="$3"
# shellcheck source=tests/support/x_server.sh
. "$(dirname "$0")/../support/x_server.sh"
start_work

# The server the game runs on.
start_server
export DISPLAY=":$number"
mkdir "$work/temp" "$work/home"
game=$(game_copy "$game" "$work/game")
kept="$work/game/qzlaby.SAV"

# A pixel of the message boxes' icon (the window holds the picture at scale 1 on
# this screen): the welcome box's "i" is blue there, the quit question's "?" white.
icon_x=176
icon_y=232
welcome_box=0000AA
quit_question=FFFFFF

# Plays one run: each step is a key (or keys) for xdotool, "close" for the close
# button, or a condition to wait for: "welcome", "main" or "question".
play() {
  local what="$1" window step
  shift
  TEMP="$work/temp" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_AUDIODRIVER=none \
    "$game" >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name Labyrinthe | head -n 1)
  [ -n "$window" ] || fail "$what: no game window within 30 s"
  # The pointer, and so the keyboard, is over the window.
  for step in "$@"; do
    case "$step" in
      close) "$close_tool" "$window" || fail "$what: the close message could not be sent" ;;
      welcome) "$pixel_tool" "$window" "$icon_x" "$icon_y" "$welcome_box" 30 || fail "$what: no welcome box" ;;
      question) "$pixel_tool" "$window" "$icon_x" "$icon_y" "$quit_question" 30 || fail "$what: no quit question" ;;
      main) timeout 30 xdotool search --sync --name 'Labyrinthe .' >/dev/null || fail "$what: no main screen" ;;
      *) read -r -a keys <<<"$step" && xdotool key "${keys[@]}" ;;
    esac
  done
  # The game's end, or the bound.
  local code
  end_within 10 "the last step" "$what"
  [ "$code" -eq 0 ] || fail "$what: exit code $code, not 0"
  [ -z "$(ls -A "$work/temp")" ] || fail "$what: temporary files left: $(ls "$work/temp")"
  echo "$what: ended with code 0"
}

play "Alt+X and Oui" welcome Return main "Right alt+x" question o
[ -f "$kept" ] || fail "Alt+X and Oui: the maze in progress was not kept"
play "the close button over the welcome box, then Oui" welcome close question o
[ -f "$kept" ] || fail "the close button over the welcome box: the kept maze was lost"
rm "$kept"
play "Return, Alt+X and Oui typed as the window shows" "Return alt+x o"
