#!/usr/bin/env bash
# The clang the project builds with: Debian's clang-16, or clang-14 where 16 is
# not to be had.
#   clang.sh --package   the Debian package to install
#   clang.sh             the C++ compiler's command, once installed
set -euo pipefail
if [ "${1:-}" = --package ]; then
  for version in 16 14; do
    if command -v "clang++-$version" > /dev/null || apt-cache show "clang-$version" > /dev/null 2>&1; then
      echo "clang-$version"
      exit 0
    fi
  done
  echo clang-16  # the package lists are not fetched yet: Debian 12 has it
  exit 0
fi
for version in 16 14; do
  if command -v "clang++-$version" > /dev/null; then
    echo "clang++-$version"
    exit 0
  fi
done
echo "clang.sh: neither clang++-16 nor clang++-14 is installed (scripts/deps.sh --with-clang)" >&2
exit 1
