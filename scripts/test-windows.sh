#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows edition with its tests and runs them under wine64: the core's unit tests
# cross-built from the Linux sources, the tests of the Windows forms and adapters, then the
# Linux and the Windows program side by side against one zxdsl-sim. Wine runs in a prefix of
# its own under the build directory (made once and kept), with one wineserver kept for the
# run and a private virtual X display; both stop at the end. Exits non-zero when a test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-windows}
linux_build=${BUILD_DIR:-$root/build}
wine=/usr/lib/wine/wine64

"$root/scripts/build-windows.sh" -DBUILD_TESTING=ON
# The Linux program and simulator, and the test that runs both editions (with the Linux suite's
# packages).
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DQIRVEL_WINDOWS_PROGRAM="$build/qirvel.exe" -DQIRVEL_WINE_PREFIX="$build/wine-prefix"

# Z: is the root of the Linux file system in every wine prefix.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

export WINEPREFIX=$build/wine-prefix
export WINEDEBUG=-all
# No .NET or HTML engine: the prefix is made without asking to download them.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# The Russian locale, for the tests of the ANSI code page 1251, made once where wine finds it.
export LOCPATH=$build/locale
if [[ ! -d $LOCPATH/ru_RU.UTF-8 ]]; then
  mkdir -p "$LOCPATH"
  localedef -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8"
fi
# Wine takes TEMP from the prefix's registry, never from Linux: the prefix reads it from this
# variable, so a test can give a Windows program a TEMP of its own.
mkdir -p "$build/wine-temp"
export QIRVEL_WINE_TEMP
QIRVEL_WINE_TEMP=$(windows_path "$build/wine-temp")

scratch=$(mktemp -d)
xvfb_pid=
stop() {
  if [[ -n $xvfb_pid ]]; then
    WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap stop EXIT

# A display of our own: Xvfb picks a free number and names it.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $scratch/display ]] && break
  sleep 0.1
done
export DISPLAY=:$(cat "$scratch/display")

# One wineserver for every wine start of the run, instead of one for each; it starts in the
# prefix's directory, which a fresh build directory does not have yet.
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p
if [[ ! -f $WINEPREFIX/qirvel-prefix-ready ]]; then
  echo "Making the wine prefix (once)"
  "$wine" wineboot -i >/dev/null 2>&1
  "$wine" reg add 'HKCU\Environment' /v TEMP /t REG_EXPAND_SZ /d '%QIRVEL_WINE_TEMP%' /f >/dev/null 2>&1
  "$wine" reg add 'HKCU\Environment' /v TMP /t REG_EXPAND_SZ /d '%QIRVEL_WINE_TEMP%' /f >/dev/null 2>&1
  touch "$WINEPREFIX/qirvel-prefix-ready"
fi
# The first program starts wine's own services, which then live as long as the wineserver and
# keep whatever output they inherited: give them none, so that no test's output stays open.
"$wine" cmd /c exit </dev/null >/dev/null 2>&1

status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=1
ctest --test-dir "$linux_build" -L windows --output-on-failure || status=1
exit $status
