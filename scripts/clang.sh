#!/usr/bin/env bash
# The clang the project builds with: Debian's clang-16, or clang-14 where 16 is
# not to be had.
#   clang.sh --package   the Debian packages to install: the compiler and its
#                        sanitizer run-time libraries
#   clang.sh             the C++ compiler's command, once installed
set -euo pipefail
if [ "${1:-}" = --package ]; then
  # Without package lists yet, Debian 12's clang-16.
  chosen=16
  for version in 16 14; do
    if command -v "clang++-$version" > /dev/null || apt-cache show "clang-$version" > /dev/null 2>&1; then
      chosen=$version
      break
    fi
  done
  if [ "$chosen" = 16 ]; then echo "clang-16 libclang-rt-16-dev"; else echo "clang-14 libclang-common-14-dev"; fi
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
