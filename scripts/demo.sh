#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds QIRVEL and opens the wizard against zxdsl-sim on a free loopback port, with a
# private TEMP whose settings file points the program at the simulator.
# MODEL=... picks the simulated model (default "ZXDSL 531BII").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

# The program trusts its settings and profile only when nobody else may write to them.
umask 077
demo=$(mktemp -d /tmp/qirvel-demo-XXXXXX)
sim_pid=
cleanup() {
  [[ -n $sim_pid ]] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$demo"
}
trap cleanup EXIT

coproc SIM { exec "$build/zxdsl-sim" --listen 127.0.0.1:0 --model "${MODEL:-ZXDSL 531BII}" \
  --log "$demo/requests.jsonl" --lifetime 14400; }
sim_pid=$SIM_PID
read -r -t 10 line <&"${SIM[0]}" || { echo "zxdsl-sim did not start" >&2; exit 1; }
address=${line#listening }
echo "zxdsl-sim (${MODEL:-ZXDSL 531BII}) listens on $address; its request log: $demo/requests.jsonl"

# Every modem address the program knows leads to the simulator, and the diagnostics probes
# (ping, mail, trace route) go to this machine only.
cat >"$demo/profile.ini" <<PROFILE
default_modem_address=$address
ethernet_modem_address=$address
usb_modem_address=$address
dns_server=127.0.0.1
mail_host=localhost
trace_site=localhost
PROFILE
printf 'deviceip=%s\r\n' "$address" >"$demo/qirvel.txt"

run=("$build/qirvel" "$@")
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display found: the wizard runs on a virtual X server (xvfb-run)."
  run=(xvfb-run -a "${run[@]}")
fi
TEMP="$demo" QIRVEL_PROFILE="$demo/profile.ini" "${run[@]}"
