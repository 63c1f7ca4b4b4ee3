#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows edition with its tests and runs them under wine64: the core's unit tests
# cross-built from the Linux sources, the tests of the Windows forms and adapters and of the
# installer, then the Linux and the Windows program side by side against one zxdsl-sim. Wine
# runs in a prefix of its own under the build directory (made once and kept), with one
# wineserver kept for the run and a private virtual X display; both stop at the end. Exits
# non-zero when a test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-windows}
linux_build=${BUILD_DIR:-$root/build}

"$root/scripts/build-windows.sh" -DBUILD_TESTING=ON
# The Linux program and simulator, and the test that runs both editions (with the Linux suite's
# packages).
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DQIRVEL_WINDOWS_PROGRAM="$build/qirvel.exe" -DQIRVEL_WINE_PREFIX="$build/wine-prefix"

# The wine prefix, wineserver and X display of the run.
source "$root/scripts/wine-session.sh"

status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=1
ctest --test-dir "$linux_build" -L windows --output-on-failure || status=1
exit $status
