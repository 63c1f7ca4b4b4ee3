#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev qt6-charts-dev libqt6opengl6-dev
  libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool fonts-dejavu-core
  fonts-liberation2 qt6-translations-l10n
  clang libclang-rt-14-dev
  dbus python3-dbusmock
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
