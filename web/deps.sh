#!/usr/bin/env bash
# Installs the Debian packages the web page needs, only when one is missing:
# Emscripten with the acorn parser its JavaScript optimizer uses, and python3 to
# serve the page. With --browser also Chromium and npm for the browser test.
set -euo pipefail
packages=(emscripten node-acorn cmake ninja-build)
command -v python3 >/dev/null || packages+=(python3)
if [ "${1:-}" = "--browser" ]; then
  packages+=(chromium)
  # npm comes with some builds of node; Debian's own package otherwise.
  command -v npm >/dev/null || packages+=(npm)
fi
exec "$(dirname "$0")/../scripts/install-missing.sh" "${packages[@]}"
