#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a small station to try tfcdesk on, the first time only: an existing
# station in DIR is never touched.
set -eu
dir=${1:?usage: make_demo.sh DIR}
[ -e "$dir/TFC.CFN" ] && exit 0
mkdir -p "$dir/TRAFFIC"

crlf() { for line in "$@"; do printf '%s\r\n' "$line"; done; }
# A destination line: name, blank, comma, blanks to column 14, then the count 0.
destination() { printf '%-14s 0 \r\n' "$1 ,"; }
# A date-time group of a while ago, in Zulu time.
dtg() { LC_ALL=C date -u -d "$1 minutes ago" '+%d%H%MZ %b %y' | tr '[:lower:]' '[:upper:]'; }

traffic="$dir/TRAFFIC/DEMO.TFC"
{
  crlf "*** DALLAS" "DE AAX9ZZ NR 0123" "R $(dtg 90)" "FM AAZ0ZZ" "TO JOHN DOE" \
       "1200 MAIN STREET" "DALLAS TX 75201" "GR 8" "BT" \
       "ARRIVING SUNDAY NOON WITH TWO GUESTS PLEASE CONFIRM" "BT" "" "NNNN"
  crlf "*** DENVER" "DE AAX9ZZ NR 0124" "P $(dtg 60)" "FM AAZ0ZZ" "TO MARY ROE" \
       "44 ELM AVENUE" "DENVER CO 80202" "GR 10" "BT" \
       "WATER MAIN BROKEN AT SHELTER SEND PUMP AND TWO VOLUNTEERS" "BT" "" "NNNN"
  crlf "*** AAX9YY" "DE AAX9ZZ NR 0125" "R $(dtg 30)" "FM AB1CD" "TO AAX9YY" "GR 7" "BT" \
       "NET MEETS TUESDAY AT 0300Z SAME FREQUENCY" "BT" "" "NNNN"
} > "$traffic"

# The paper goes to the spooler where one has a default destination, else into PDF
# files in PRINTOUT.
printer=pdf
if LC_ALL=C lpstat -d 2>/dev/null | grep -q '^system default destination:'; then printer=spooler; fi
cat > "$dir/DEVICES.CFG" <<EOF
# Where tfcdesk prints and how it sounds (see the README).
printer = $printer
sound = alsa
sound_device = default
volume = 25
EOF

# The configuration comes last, so that a station half made is made again.
{
  crlf "AAX1AA" "." "TRAFFIC" "NONE" "JQD" "NONE" "001" " 1 " "-1 " "C" \
       " 14 " " 7 " " 1 " " 0 " " 100 " " 6 "
  for name in AAX9YY DALLAS DENVER FILED MAILED PHONED; do destination "$name"; done
} > "$dir/TFC.CFN.new"
mv "$dir/TFC.CFN.new" "$dir/TFC.CFN"
echo "Demo station made in $dir: call sign AAX1AA, traffic file TRAFFIC/DEMO.TFC, printer $printer."
