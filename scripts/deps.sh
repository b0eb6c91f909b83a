#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
#   deps.sh [--with-x] [--with-clang] [--package]
#   --with-x      the X server tools, so that the real-window tests run
#   --with-clang  clang (Debian's clang-16, else clang-14) for the second compiler
#   --package     what making and checking the Debian package needs
set -euo pipefail
here="$(dirname "$0")"
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils)  # the install test validates the desktop entry
for option in "$@"; do
  case $option in
    --with-x) packages+=(xvfb xdotool) ;;
    --with-clang) read -ra clang <<< "$("$here/clang.sh" --package)"; packages+=("${clang[@]}") ;;
    # cpack's DEB generator runs file and dpkg-shlibdeps (dpkg-dev); the data
    # files are checked with appstreamcli and man, the installed game with strace.
    --package) packages+=(dpkg-dev file lintian appstream man-db strace) ;;
    *) echo "deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done
exec "$here/install-missing.sh" "${packages[@]}"
