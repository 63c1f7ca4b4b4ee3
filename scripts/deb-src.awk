# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the enabled deb822 stanzas of the machine's own Debian release (Suites naming codename)
# into deb-src stanzas, for an apt configuration that fetches source packages.
BEGIN { RS = ""; ORS = "\n" }
{
  n = split($0, lines, "\n"); binary = 0; ours = 0; enabled = 1; text = ""
  for (i = 1; i <= n; i++) {
    line = lines[i]
    if (line ~ /^#/) continue
    if (line ~ /^Types:/) { if ((" " substr(line, 7) " ") ~ / deb /) binary = 1; line = "Types: deb-src" }
    if (line ~ /^Suites:/ && (" " substr(line, 8) " ") ~ (" " codename "[- ]")) ours = 1
    if (line ~ /^Enabled: *[Nn]o/) enabled = 0
    text = text line "\n"
  }
  if (binary && ours && enabled) print text
}
