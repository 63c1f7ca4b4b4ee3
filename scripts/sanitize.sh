#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan
# (or $ASAN_BUILD_DIR) and runs the whole suite there; any finding fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ASAN_BUILD_DIR:-$root/build-asan}
BUILD_DIR=$build BUILD_TYPE=Debug "$root/scripts/build.sh" -DQIRVEL_SANITIZE=ON -DQIRVEL_BENCH=OFF
# No strict string checks: on an X server libxkbcommon-x11 reads its keymap names with strndup
# past their end inside Qt's start, which they report in every test that uses a real display.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
