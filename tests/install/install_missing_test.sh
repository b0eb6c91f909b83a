#!/usr/bin/env bash
# scripts/install-missing.sh run by a user, with stand-ins for id, dpkg-query, sudo
# and apt-get on the PATH: only the missing packages are asked for, through sudo,
# and apt-get runs without questions although sudo resets the environment.
#   install_missing_test.sh SOURCE_DIR
set -euo pipefail
src=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qzlaby-install-missing.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
stub() { printf '#!/bin/sh\n%s\n' "$2" > "$tmp/bin/$1"; chmod +x "$tmp/bin/$1"; }
stub id 'echo 1000'
# make is installed, the others are not.
stub dpkg-query "for p; do :; done; [ \"\$p\" = make ] && printf 'install ok installed'; exit 0"
# sudo as Debian configures it (env_reset): the command gets a fresh environment.
stub sudo "echo sudo >> '$tmp/log'; exec env -i PATH=\"\$PATH\" \"\$@\""
stub apt-get "echo \"apt-get DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-} \$*\" >> '$tmp/log'"

PATH="$tmp/bin:$PATH" DEBIAN_FRONTEND=readline "$src/scripts/install-missing.sh" make xvfb man-db > "$tmp/out" 2>&1 ||
  { cat "$tmp/out"; fail "install-missing.sh ended with an error"; }
cat "$tmp/log"
grep -qx "Installing: xvfb man-db" "$tmp/out" || fail "not told which packages are installed: $(cat "$tmp/out")"
[ "$(grep -c '^sudo$' "$tmp/log")" = 2 ] || fail "update and install are not both run through sudo"
grep -q "^apt-get DEBIAN_FRONTEND=noninteractive .* update" "$tmp/log" || fail "apt-get update may ask questions"
grep -q "^apt-get DEBIAN_FRONTEND=noninteractive .* install -y .* xvfb man-db$" "$tmp/log" ||
  fail "apt-get install may ask questions, or installs another list"

# Nothing missing: nothing run.
: > "$tmp/log"
PATH="$tmp/bin:$PATH" "$src/scripts/install-missing.sh" make > "$tmp/out" 2>&1 || fail "with nothing missing"
if [ -s "$tmp/log" ] || [ -s "$tmp/out" ]; then fail "with nothing missing it ran: $(cat "$tmp/log" "$tmp/out")"; fi

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "install-missing checked"
