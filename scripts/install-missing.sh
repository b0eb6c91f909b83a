#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing (through sudo when
# not root); does nothing when all are there. While another program holds the
# package manager's lock (an install, the daily updates) it says so and waits,
# up to QZLABY_APT_WAIT seconds (default 600), then gives up.
set -euo pipefail
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
wait_limit=${QZLABY_APT_WAIT:-600}

# Whether another process holds one of the package manager's locks: apt and dpkg
# take them as POSIX record locks, which /proc/locks lists by inode.
locked() {
  local lock inode
  for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock; do
    inode=$(stat -c %i "$lock" 2>/dev/null) || continue
    awk -v inode="$inode" '$2 == "POSIX" { n = split($6, id, ":"); if (id[n] == inode) found = 1 } END { exit !found }' \
      /proc/locks && return 0
  done
  return 1
}

wait_for_lock() {
  local waited=0
  while locked; do
    if [ "$waited" -ge "$wait_limit" ]; then
      echo "install-missing: the package manager is still busy after ${wait_limit} s; try again later" >&2
      exit 1
    fi
    [ "$waited" -eq 0 ] && echo "install-missing: another program is using the package manager; waiting (up to ${wait_limit} s)..."
    sleep 5
    waited=$((waited + 5))
  done
}

# apt itself also waits for the dpkg lock (DPkg::Lock::Timeout) should another
# program take it between the test and the install. No package may stop the
# install with a question: sudo resets the environment, so the setting is given
# on apt-get's own command line.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$wait_limit")
wait_for_lock
$sudo "${apt[@]}" update -qq
wait_for_lock
$sudo "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
