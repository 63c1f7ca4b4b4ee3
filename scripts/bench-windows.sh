#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows edition's figures: the size of qirvel.exe as the setup installs it and of the
# setup, and the start-up of `qirvel.exe --exit` against build-windows/minimal_window.exe (one
# window shown, then the end), both under wine64 in the same run: two unmeasured starts of
# each, then RUNS (20) starts of each in turn; the medians and their ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-windows}
runs=${RUNS:-20}

"$root/scripts/build-windows.sh" >/dev/null
setup=$(ls "$build"/qirvel-*-setup.exe)
program=$build/installer/qirvel.exe
yardstick=$build/minimal_window.exe

source "$root/scripts/wine-session.sh"

# No window manager runs on the private display, and wine waits up to 2 s for one whenever a
# managed window goes away: that wait, not the program, would be the figure. For this run the
# two programs' windows are unmanaged, as they are under a virtual desktop.
app_defaults='HKCU\Software\Wine\AppDefaults'
measured=("$(basename "$program")" "$(basename "$yardstick")")
unmanaged() {
  local name
  for name in "${measured[@]}"; do
    if [[ $1 == on ]]; then
      "$wine" reg add "$app_defaults\\$name\\X11 Driver" /v Managed /d N /f >/dev/null 2>&1
    else
      "$wine" reg delete "$app_defaults\\$name\\X11 Driver" /v Managed /f >/dev/null 2>&1 || true
    fi
  done
}
trap 'unmanaged off; wine_session_stop' EXIT
unmanaged on

# Microseconds from the start of wine to its end; a start that fails ends the script.
start_time() {
  local begin end
  begin=$(date +%s%N)
  "$wine" "$@" </dev/null >"$wine_session_scratch/output" 2>&1 ||
    { echo "failed ($?): $*" >&2; cat "$wine_session_scratch/output" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - begin) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for _ in 1 2; do
  start_time "$yardstick" >/dev/null
  start_time "$program" --exit >/dev/null
done
yardstick_times=()
program_times=()
for _ in $(seq "$runs"); do
  yardstick_times+=("$(start_time "$yardstick")")
  program_times+=("$(start_time "$program" --exit)")
done
yardstick_median=$(printf '%s\n' "${yardstick_times[@]}" | median)
program_median=$(printf '%s\n' "${program_times[@]}" | median)

mib() { awk -v bytes="$(stat -c %s "$1")" 'BEGIN { printf "%.2f MB (%d bytes)", bytes / 1048576, bytes }'; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "qirvel.exe as installed (stripped): $(mib "$program")"
echo "qirvel.exe of the build (debug information inside): $(mib "$build/qirvel.exe")"
echo "setup $(basename "$setup"): $(mib "$setup")"
awk -v p="$program_median" -v y="$yardstick_median" -v n="$runs" 'BEGIN {
  printf "start-up under wine, median of %d: qirvel.exe --exit %.1f ms, minimal window %.1f ms, ratio %.2f\n",
         n, p / 1000, y / 1000, p / y }'
echo "qirvel.exe --exit, ms: $(printf '%s\n' "${program_times[@]}" | awk '{ printf "%.0f ", $1 / 1000 }')"
echo "minimal window, ms:   $(printf '%s\n' "${yardstick_times[@]}" | awk '{ printf "%.0f ", $1 / 1000 }')"
