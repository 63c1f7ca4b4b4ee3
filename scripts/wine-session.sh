# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run Windows programs under wine64 (test-windows.sh,
# bench-windows.sh): a prefix of the build directory's own (made once and kept), one wineserver
# kept for the run and a private virtual X display; both stop when the sourcing script exits.
# Needs $build (the Windows build directory); sets WINEPREFIX, DISPLAY and $wine.
wine=/usr/lib/wine/wine64

# Z: is the root of the Linux file system in every wine prefix.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

export WINEPREFIX=$build/wine-prefix
export WINEDEBUG=-all
# No .NET or HTML engine: the prefix is made without asking to download them. No menu builder:
# a Start-menu shortcut made in the prefix stays there instead of becoming a desktop entry of
# the Linux user's.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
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

wine_session_scratch=$(mktemp -d)
wine_session_xvfb=
wine_session_stop() {
  if [[ -n $wine_session_xvfb ]]; then
    WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
    kill "$wine_session_xvfb" 2>/dev/null || true
    wait "$wine_session_xvfb" 2>/dev/null || true
  fi
  rm -rf "$wine_session_scratch"
}
trap wine_session_stop EXIT

# A display of our own: Xvfb picks a free number and names it.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$wine_session_scratch/display" 2>/dev/null &
wine_session_xvfb=$!
for _ in $(seq 100); do
  [[ -s $wine_session_scratch/display ]] && break
  sleep 0.1
done
export DISPLAY=:$(cat "$wine_session_scratch/display")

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
