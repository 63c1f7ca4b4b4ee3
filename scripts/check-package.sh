#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages and checks them: lintian finds no error, the desktop entry and
# the AppStream metadata validate, the manual pages render, and the program unpacked from
# its package starts, finds its resources and names its window as the desktop entry says.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PACKAGE_BUILD_DIR:-$root/build-package}

tools=(dpkg-dev lintian desktop-file-utils appstream man-db groff-base file xvfb xauth x11-utils)
missing=()
for package in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mapfile -t debs < <("$root/scripts/package.sh" | grep '\.deb$')
version=$(sed -n '1s/^qirvel (\([^)]*\)).*/\1/p' "$root/dist/debian/changelog")
qirvel_deb= sim_deb=
for deb in "${debs[@]}"; do
  case $(dpkg-deb -f "$deb" Package) in
    qirvel) qirvel_deb=$deb ;;
    zxdsl-sim) sim_deb=$deb ;;
  esac
  # A new version needs its own changelog entry.
  if [[ $(dpkg-deb -f "$deb" Version) != "$version" ]]; then
    echo "$deb: version $(dpkg-deb -f "$deb" Version), but dist/debian/changelog starts with $version" >&2
    exit 1
  fi
done
[[ -n $qirvel_deb && -n $sim_deb ]] || { echo "package.sh built: ${debs[*]}" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/qirvel-package-check-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

echo "== lintian"
# No tag is suppressed: warnings are shown and allowed, an error fails the check.
timeout 600 lintian --fail-on error --tag-display-limit 0 "${debs[@]}"

echo "== contents"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$scratch/root"; done
share=$scratch/root/usr/share
desktop=$share/applications/org.example.qirvel.desktop
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$share/metainfo/org.example.qirvel.metainfo.xml"
for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/qirvel.png
  file -b "$icon" | grep -q "PNG image data, $size x $size," || { echo "$icon: $(file -b "$icon")" >&2; exit 1; }
done
test -s "$share/icons/hicolor/scalable/apps/qirvel.svg"
test -s "$share/doc/qirvel/profile.ini.example"

echo "== manual pages"
for page in qirvel zxdsl-sim; do
  # man passes -w to groff: any warning about the page's markup fails the check.
  problems=$(LC_ALL=C.UTF-8 MANWIDTH=80 timeout 60 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [[ -z $problems ]] || { echo "$page.1: $problems" >&2; exit 1; }
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$share/man/man1/$page.1.gz" | grep -q '^NAME'
done

echo "== the unpacked programs start"
# Every modem address the profile knows is a loopback port where nothing answers; "--exit"
# ends the program before it sends a request anyway.
home=$scratch/home
mkdir -p "$home/temp"
cat >"$home/profile.ini" <<'PROFILE'
default_modem_address=127.0.0.1:9
ethernet_modem_address=127.0.0.1:9
usb_modem_address=127.0.0.1:9
dns_server=127.0.0.1
mail_host=localhost
home_site=localhost
trace_site=localhost
PROFILE
# The program refuses a profile that others could have written, whatever the umask.
chmod 0600 "$home/profile.ini"
run_env=(env HOME="$home" XDG_CONFIG_HOME="$home/config" TEMP="$home/temp" QIRVEL_PROFILE="$home/profile.ini"
  XDG_RUNTIME_DIR="$home")
chmod 0700 "$home"
if ! QT_QPA_PLATFORM=offscreen timeout 30 "${run_env[@]}" "$scratch/root/usr/bin/qirvel" "--exit" \
  >"$scratch/qirvel.out" 2>&1; then
  echo "the unpacked qirvel \"--exit\" failed:" >&2
  cat "$scratch/qirvel.out" >&2
  exit 1
fi
# The icons and pictures are compiled in; one that cannot be opened is reported by Qt.
if grep -E -i "cannot open|could not|not found|qt\.svg" "$scratch/qirvel.out"; then
  echo "the unpacked qirvel misses a resource" >&2
  exit 1
fi

# The desktop shell matches a window to its entry by the window's class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
cat >"$scratch/window-class.sh" <<'SCRIPT'
"$@" & pid=$!
classes=
for _ in $(seq 100); do
  classes=$(xwininfo -root -tree | grep -o '("[^"]*" "[^"]*")' || true)
  [[ -n $classes ]] && break
  sleep 0.2
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "$classes"
SCRIPT
classes=$(timeout 60 xvfb-run -a bash "$scratch/window-class.sh" "${run_env[@]}" "$scratch/root/usr/bin/qirvel")
if ! grep -q "\"$wm_class\")" <<<"$classes"; then
  echo "StartupWMClass=$wm_class, but the window's class is: ${classes:-(no window)}" >&2
  exit 1
fi

timeout 10 "$scratch/root/usr/bin/zxdsl-sim" --listen 127.0.0.1:0 --lifetime 1 | grep -q '^listening 127\.0\.0\.1:'

echo "package checks passed: $(basename "$qirvel_deb") $(basename "$sim_deb")"
