#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds QIRVEL and runs the whole test suite (unit, window and end-to-end tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
ctest --test-dir "${BUILD_DIR:-$root/build}" --output-on-failure -j"$(nproc)"
