#!/usr/bin/env bash
# Where a recorded flight's drawing goes, picture by picture: picture_costs
# (bench/qt/picture_costs.cpp) draws the flight as the display does, under
# callgrind, counting only the frames from FROM to TO seconds of the flight
# (a minute after the first 20 s by default). Each picture's own function's
# inclusive count is what drawing that picture cost; beside them the texts
# and shapes, the partial redraw's own work (listing the operations,
# comparing them with the last frame's, placing them) and the comparison
# that finds the changed tiles. Prints "key value unit" lines, instructions
# a frame, the pictures' as "picture.NAME M CALLS_A_FRAME calls".
# Usage: picture_instructions.sh BUILD_DIR FLIGHT_LOG [FROM TO]
set -euo pipefail
usage="usage: picture_instructions.sh BUILD_DIR FLIGHT_LOG [FROM TO]"
build=$(cd "${1:?$usage}" && pwd)
log=${2:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --toggle-collect='*drawCountedFrames*' \
  --callgrind-out-file="$work/callgrind.out" \
  "$build/bench/picture_costs" "$log" "${3:-20}" "${4:-80}" >"$work/slots" 2>"$work/valgrind.log" ||
  { cat "$work/valgrind.log" >&2; exit 1; }
callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind.out" 2>/dev/null >"$work/annotated"

awk -v slots="$work/slots" '
  BEGIN {
    while ((getline line < slots) > 0) {
      split(line, f, " ")
      if (f[1] == "frames") frames = f[2]
      if (f[1] ~ /_pixels$/) print line
      if (f[1] == "slot") { name[f[2]] = f[3]; calls[f[2]] = f[4] }
    }
    shape["drawTexts"] = 37; shape["drawBoxes"] = 38; shape["fillRects"] = 39; shape["fillSectors"] = 40
  }
  function count(text) { gsub(",", "", text); return text + 0 }
  # "1,234 (5.6%)  FILE:FUNCTION [OBJECT]": the inclusive count of each function
  # comes first; lines of its inlined parts (FILE the header) and the
  # annotated source after the list are not read.
  /PROGRAM TOTALS/ { listed = 1 }
  /^-+$/ && listed && ++rules == 3 { exit }
  !/\[/ { next }
  match($0, /drawPicture<[0-9]+ul>/) { take(substr($0, RSTART + 12, RLENGTH - 15)); next }
  match($0, /AttributedCanvas::(drawTexts|drawBoxes|fillRects|fillSectors)\(/) {
    take(shape[substr($0, RSTART + 18, RLENGTH - 19)]); next
  }
  /mfi::DrawFrame\(/ { take("DrawFrame"); next }
  /mfi::TakeChangedTiles\(/ { take("tiles"); next }
  /drawCountedFrames\(/ { take("all"); next }
  function take(key) { if (!(key in cost)) cost[key] = count($1) }
  END {
    if (frames == 0) { print "picture_costs drew no frames" > "/dev/stderr"; exit 1 }
    drawn = 0
    for (slot in name) {
      drawn += cost[slot] + 0
      printf "picture.%s %.3f M %.2f calls\n", name[slot], cost[slot] / frames / 1e6, calls[slot] / frames
    }
    printf "frames %d\n", frames
    printf "frame %.3f M\n", cost["all"] / frames / 1e6
    printf "drawing %.3f M\n", drawn / frames / 1e6
    printf "partial_redraw_own %.3f M\n", (cost["DrawFrame"] - drawn) / frames / 1e6
    printf "changed_tiles %.3f M\n", cost["tiles"] / frames / 1e6
  }' "$work/annotated" | sort -k2 -gr
