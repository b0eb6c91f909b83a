#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
#   deps.sh [--test] [--with-x] [--with-clang] [--package]
#   --test        what every test needs besides the build: the X server and tools
#                 of the real-window tests, the validators of the data files
#   --with-x      the X server and xdotool alone (scripts/measure-window)
#   --with-clang  clang (Debian's clang-16, else clang-14) for the second compiler
#   --package     what making and checking the Debian package needs
set -euo pipefail
here="$(dirname "$0")"
# The default build configures the tests too (BUILD_TESTING), with their libraries.
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev)
for option in "$@"; do
  case $option in
    # The real window under Xvfb, driven with xdotool, read back through Xlib,
    # refused at first by a stand-in server in Python, with and without a
    # window manager (openbox); the metadata, desktop entry and manual pages
    # through appstreamcli, desktop-file-validate and man.
    --test) packages+=(xvfb xdotool libx11-dev python3 openbox appstream desktop-file-utils man-db) ;;
    --with-x) packages+=(xvfb xdotool) ;;
    --with-clang) read -ra clang <<< "$("$here/clang.sh" --package)"; packages+=("${clang[@]}") ;;
    # cpack's DEB generator runs file and dpkg-shlibdeps (dpkg-dev); the data
    # files are checked with appstreamcli and man, the installed game with strace.
    --package) packages+=(dpkg-dev file lintian appstream man-db strace) ;;
    *) echo "deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done
exec "$here/install-missing.sh" "${packages[@]}"
