#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the committed PNG sizes of the application icon from qirvel.svg (needs rsvg-convert,
# Debian package librsvg2-bin). Run it after changing the drawing and commit the result.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 32 48 64 128 256; do
  mkdir -p "$here/${size}x${size}"
  rsvg-convert --width "$size" --height "$size" "$here/qirvel.svg" --output "$here/${size}x${size}/qirvel.png"
done
