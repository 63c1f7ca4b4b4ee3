#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release, runs them against zxdsl-sim on loopback, prints the figures.
# Usage: scripts/bench.sh [part ...], parts: startup request configure waiting scraper window history
# (all when none is named).

# Every ratio is measured within this one run: absolute times on shared machines are noisy,
# the ratios are what the goals are about.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}

all_parts=(startup request configure waiting scraper window history)
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=("${all_parts[@]}")
declare -A targets=([startup]="qirvel minimal_window startup_bench" [request]=http_request_bench
  [configure]=configure_bench [waiting]=waiting_cpu_bench [scraper]=page_table_bench [window]=window_gap_bench
  [history]="history_bench history_window_bench")
wanted=(zxdsl-sim)
for part in "${parts[@]}"; do
  [ -n "${targets[$part]:-}" ] || { echo "unknown part: $part (one of: ${all_parts[*]})" >&2; exit 2; }
  read -ra part_targets <<<"${targets[$part]}"
  wanted+=("${part_targets[@]}")
done
runs() { [[ " ${parts[*]} " == *" $1 "* ]]; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQIRVEL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${wanted[@]}" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/qirvel-bench-run-XXXXXX")
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a simulator that ends by itself after ten minutes at the latest and stores its
# loopback address in the variable named by the second argument.
start_sim() {
  local name=$1
  "$build/zxdsl-sim" --listen 127.0.0.1:0 --lifetime 600 >"$work/$name.out" 2>&1 &
  sims+=($!)
  for _ in $(seq 100); do
    if grep -q '^listening ' "$work/$name.out"; then
      printf -v "$2" '%s' "$(sed -n 's/^listening //p' "$work/$name.out" | head -n 1)"
      return
    fi
    sleep 0.1
  done
  echo "zxdsl-sim did not start: $(cat "$work/$name.out")" >&2
  exit 1
}
# The configure workflow changes the modem's connections and the window benchmark its faults;
# the other benchmarks get a modem of their own.
start_sim status status_sim
start_sim configure configure_sim
if runs window; then start_sim window window_sim; fi

echo "== machine: $(nproc) cores, $(uname -sr), load $(cut -d' ' -f1-3 /proc/loadavg)"
if runs startup; then
  echo "== start-up"
  "$build/bench/startup_bench" "$status_sim" | tee "$work/startup"
fi
if runs request; then
  echo "== request primitive"
  "$build/bench/http_request_bench" "$status_sim" | tee "$work/request"
fi
if runs configure; then
  echo "== configure workflow"
  "$build/bench/configure_bench" "$configure_sim" | tee "$work/configure"
fi
if runs waiting; then
  echo "== waiting CPU"
  "$build/bench/waiting_cpu_bench" "$status_sim" | tee "$work/waiting"
fi
if runs scraper; then
  echo "== page scraper"
  "$build/bench/page_table_bench" --benchmark_format=csv 2>/dev/null >"$work/scraper.csv"
  # Columns: name, iterations, real_time, cpu_time, time_unit, bytes_per_second, ...
  awk -F, '/^"BM_ScrapePage\// {
      size = $1; gsub(/"|BM_ScrapePage\//, "", size)
      time[size] = $4; printf "scraper: %7d bytes  %8.1f MB/s\n", size, $6 / 1e6
      if (slowest == "" || $6 < slowest) slowest = $6
    }
    END {
      printf "scraper slowest: %.1f MB/s (goal >= 200)\n", slowest / 1e6
      printf "scraper 1 MB / 64 KB time ratio: %.2f (goal <= 18, 16 is linear)\n", time[1048576] / time[65536]
    }' "$work/scraper.csv" | tee "$work/scraper"
fi

if runs window; then
  echo "== window thread during a configure against a modem that answers after 1 s"
  "$build/bench/window_gap_bench" "$window_sim" | tee "$work/window"
fi

if runs history; then
  echo "== line history (a year of one-minute samples)"
  "$build/bench/history_bench" | tee "$work/history"
  QT_QPA_PLATFORM=offscreen "$build/bench/history_window_bench" | tee -a "$work/history"
fi

echo "== ratios"
for part in "${parts[@]}"; do
  grep -h -E 'ratio:|median .* ms,|% of one core|slowest:|window longest gap|goal:|bytes/sample|history window:|recorder:' "$work/$part" || true
done
