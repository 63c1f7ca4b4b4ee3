#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that the Windows build and its tests need, when any is missing:
# the MinGW-w64 compiler with POSIX threads, wine to run the tests, the sources of GoogleTest,
# tclsh for the SQLite amalgamation, a virtual X server, NSIS for the installer, and the tools
# that make the icons of the resource file from the SVG artwork.
set -euo pipefail

packages=(
  build-essential cmake dpkg-dev
  g++-mingw-w64-x86-64-posix
  wine wine64
  googletest tcl
  xvfb xauth locales
  nsis
  librsvg2-bin icoutils
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
