#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that the Windows build and its tests need, when any is missing:
# the MinGW-w64 compiler with POSIX threads, wine to run the tests, the sources of GoogleTest,
# tclsh for the SQLite amalgamation, and a virtual X server.
set -euo pipefail

packages=(
  build-essential cmake dpkg-dev
  g++-mingw-w64-x86-64-posix
  wine wine64
  googletest tcl
  xvfb xauth locales
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Run as root (or with sudo) to install the missing packages." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # Without recommends: wine's would upgrade the graphics stack.
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
