#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, ASan and UBSan, and runs each for SECONDS (default 20).

# Each target works on a copy of its seed corpus, so a run never writes into the repository;
# any crash, leak, time-out or sanitizer finding fails the script. The inputs that failed are
# left in the run's artifact directory, which the script names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DQIRVEL_FUZZ=ON -DQIRVEL_SANITIZE=ON -DQIRVEL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# The longest input worth trying: a page of a few hundred rows, a settings file with long
# values, a long command line, one table cell, a few dozen tokens through the windows.
declare -A max_len=(
  [page_table_fuzz]=65536
  [reports_fuzz]=8192
  [settings_file_fuzz]=8192
  [command_line_fuzz]=1024
  [uptime_fuzz]=256
  [command_line_windows_fuzz]=32
)
targets=()
for source in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/qirvel-fuzz-run-XXXXXX")
failed=()
for target in "${targets[@]}"; do
  corpus_name=${target%_fuzz}
  mkdir -p "$work/$corpus_name/corpus" "$work/$corpus_name/artifacts"
  if [ -d "$root/fuzz/corpus/$corpus_name" ]; then
    cp -R "$root/fuzz/corpus/$corpus_name/." "$work/$corpus_name/corpus/"
  fi
  echo "== $target: ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len="${max_len[$target]:-4096}" -timeout=5 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$corpus_name/artifacts/" \
    "$work/$corpus_name/corpus" >"$work/$corpus_name/log" 2>&1; then
    tail -n 40 "$work/$corpus_name/log"
    failed+=("$target")
  else
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$work/$corpus_name/log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs and logs in $work)" >&2
  exit 1
fi
rm -rf "$work"
echo "fuzzing: ${#targets[@]} targets clean"
