#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the project into build/ (or $BUILD_DIR) with every core. With
# QIRVEL_WERROR=ON in the environment (as in CI) every compiler warning fails the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DQIRVEL_WERROR=${QIRVEL_WERROR:-OFF} "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
