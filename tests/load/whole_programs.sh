#!/usr/bin/env bash
# Runs each test program of a build directory whole, every case in one process,
# in a random order (--gtest_shuffle with a printed --gtest_random_seed, which
# repeats the order), which ctest's one process per case never does; a case that
# leaves state behind for the next shows here.
#   whole_programs.sh BUILD_DIR [--user NAME]
# With --user (run as root) the programs run as that unprivileged user, created
# when missing, with a HOME and a TEMP of their own, so that the cases that
# permissions bind only below root run too, and a skipped case is a failure.
# The build directory and the test data must be readable by the user, who need
# write nowhere in them (the pictures go to a temporary folder where snapshots/
# is not writable). A TEMP not left empty is a failure.
# Exit code: 0 when every program passes; the others are named at the end.
set -uo pipefail
dir=$(realpath "${1:?build directory}")
user=""
[ "${2:-}" = --user ] && user=${3:?user name}

run_as=()
if [ -n "$user" ]; then
  [ "$(id -u)" -eq 0 ] || { echo "whole_programs: --user needs root" >&2; exit 2; }
  if ! id -u "$user" > /dev/null 2>&1; then
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" ||
      exit 2
  fi
  run_as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups --)
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qzlaby-whole.XXXXXX")
chmod 755 "$scratch"
trap 'rm -rf "$scratch"' EXIT

failed=()
for program in "$dir"/tests_*; do
  [ -x "$program" ] || continue
  name=${program##*/}
  home=$scratch/$name/home temp=$scratch/$name/temp
  mkdir -p "$home" "$temp"
  [ -n "$user" ] && chown -R "$user:" "$scratch/$name"
  seed=$((RANDOM % 99999 + 1))
  echo "=== $name, whole, shuffled with --gtest_random_seed=$seed${user:+, as $user}"
  start=$SECONDS
  (cd "$dir" && "${run_as[@]}" env -u XDG_CONFIG_HOME HOME="$home" TEMP="$temp" TMPDIR="$temp" \
     USER="${user:-$(id -un)}" LOGNAME="${user:-$(id -un)}" \
     "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 \
       --gtest_output="xml:$scratch/$name/report.xml")
  code=$?
  # Below root nothing is to be skipped.
  skipped=$(sed -n 's/.*<testcase name="\([^"]*\)".*result="skipped".*classname="\([^"]*\)".*/\2.\1/p' \
    "$scratch/$name/report.xml" 2> /dev/null)
  if [ -n "$skipped" ]; then
    echo "${user:+FAIL: }$name skipped: ${skipped//$'\n'/ }"
    [ -n "$user" ] && [ "$code" = 0 ] && code=1
  fi
  left=$(find "$temp" -mindepth 1 -maxdepth 1)
  if [ -n "$left" ]; then
    echo "FAIL: $name left in TEMP: $left"
    [ "$code" = 0 ] && code=1
  fi
  echo "=== $name: exit code $code, $((SECONDS - start)) s"
  [ "$code" = 0 ] || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "whole_programs: failed run whole: ${failed[*]}"
  exit 1
fi
echo "whole_programs: every program passed run whole${user:+ as $user}"
