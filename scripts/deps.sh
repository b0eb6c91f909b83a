#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils)  # the install test validates the desktop entry
if [ "${1:-}" = "--with-x" ]; then packages+=(xvfb xdotool); fi
exec "$(dirname "$0")/install-missing.sh" "${packages[@]}"
