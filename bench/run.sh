#!/usr/bin/env bash
# Runs every benchmark of a build, each in its own process, then prints one
# table of their figures beside the bounds the display must keep:
#   bench/run.sh BUILD_DIR
# The window benchmarks need Xvfb, openbox, xdotool, xmessage, Chromium and, for the
# instruction counts, valgrind (`scripts/deps.sh test` installs them). Times are CPU
# times where the figure is a cost; the machine may be shared, so the table
# also gives its load. About eight minutes.
set -uo pipefail
build=$(cd "${1:-build/release}" && pwd)
bench=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

readonly kCallgrindFewFrames=8
readonly kCallgrindManyFrames=40

failed=()
# step NAME COMMAND...: its "key value unit" lines go to $out/NAME.
step() {
  local name=$1
  shift
  echo "== $name" >&2
  if "$@" >"$out/$name" 2>"$out/$name.err"; then
    cat "$out/$name" >&2
  else
    echo "$name failed (status $?):" >&2
    cat "$out/$name" "$out/$name.err" >&2
    failed+=("$name")
  fi
}

# Google Benchmark's medians as "NAME_lines_per_second VALUE".
telemetry() {
  "$build/bench/telemetry_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR == 1 {for (k = 1; k <= NF; ++k) column[$k] = k; next}
             $1 ~ /_median"$/ {name = $1; gsub(/"|_median/, "", name); print name "_lines_per_second", $column["items_per_second"], "/s"}'
}

# Instructions of N frames under callgrind, for two N: the difference per
# frame leaves start-up out.
frame_instructions() {
  local frames total
  for frames in $kCallgrindFewFrames $kCallgrindManyFrames; do
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.$frames" \
      "$build/bench/frame_bench" --frames $frames >/dev/null 2>&1 || return 1
  done
  awk -v few=$kCallgrindFewFrames -v many=$kCallgrindManyFrames '
    /^totals:/ {total[FILENAME ~ ("\\." many "$") ? "many" : "few"] = $2}
    END {printf "instructions_per_frame %.3f M\n", (total["many"] - total["few"]) / (many - few) / 1e6}' \
    "$out/callgrind.$kCallgrindFewFrames" "$out/callgrind.$kCallgrindManyFrames"
}

# The frame rates the listeners' load tests print (frames listed on the canvas).
load_tests() {
  "$build/tests/mfi_net_tests" --gtest_filter='TcpLoadTest.*' 2>/dev/null | grep -E '^(500 connections|10 MiB|50 senders)'
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
step parse telemetry
step frame env QT_QPA_PLATFORM=offscreen "$build/bench/frame_bench"
step frame_callgrind frame_instructions
# The recorded real flight (bench/flights/): nearly every value moves a little in every line.
flight=$out/flightgear_tour.log
gzip -dc "$bench/flights/flightgear_tour.log.gz" >"$flight"
step latency bash "$bench/programs/latency.sh" "$build"
step flight_latency bash "$bench/programs/latency.sh" "$build" "$flight"
step cpu bash "$bench/programs/display_cpu.sh" "$build"
step flight_cpu bash "$bench/programs/display_cpu.sh" "$build" "$flight"
step display_callgrind bash "$bench/programs/display_instructions.sh" "$build"
step flight_callgrind bash "$bench/programs/display_instructions.sh" "$build" "$flight"
step pictures bash "$bench/programs/picture_instructions.sh" "$build" "$flight"
step pace bash "$bench/programs/display_pace.sh" "$build"
step browsers python3 "$bench/programs/browser_stream.py" "$build" "$flight"
step stream_server "$build/bench/stream_server_bench" "$flight" 20
step page python3 "$bench/programs/page_cpu.py" "$build" 20 1
step page_tablet python3 "$bench/programs/page_cpu.py" "$build" 20 2
step load load_tests
step dcs lua5.1 "$bench/dcs/export_hooks.lua"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The table: each row reads its figures by step and key; "-" where a step failed.
figure() {
  [[ -s $out/$1 ]] || { echo -; return; }
  awk -v key="$2" '$1 == key {print $2; found = 1} END {if (!found) print "-"}' "$out/$1"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a + 0 > 0 && b + 0 > 0) printf "%.1f", a / b; else print "-"}'; }
round() { awk -v v="$1" -v d="$2" 'BEGIN {if (v == "-") print v; else printf "%." d "f", v}'; }
millions() { awk -v v="$1" 'BEGIN {if (v == "-") print v; else printf "%.2f M", v / 1e6}'; }
# verdict VALUE BOUND: "ok" when VALUE <= BOUND.
verdict() { awk -v v="$1" -v b="$2" 'BEGIN {if (v == "-") print "?"; else print (v + 0 <= b + 0 ? "ok" : "OVER")}'; }
row() { printf '%-46s %-30s %-16s %s\n' "$@"; }

echo
echo "Zelvar MFI benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) x $(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo); load average $load_before before, $load_after after"
echo
row "figure" "measured" "bound" ""
row "parse: 30-value lines a second" "$(millions "$(figure parse Parse_lines_per_second)")" "" ""
row "  strtod baseline, lines a second" "$(millions "$(figure parse StrtodBaseline_lines_per_second)")" "" ""
row "  parser / baseline" "$(ratio "$(figure parse Parse_lines_per_second)" "$(figure parse StrtodBaseline_lines_per_second)")x" "" ""
row "framer: lines a second (1460-byte reads)" "$(millions "$(figure parse Framer_lines_per_second)")" "" ""
frame_median=$(figure frame frame_median)
frame_ratio=$(figure frame ratio)
row "frame: CPU median / p95 (ms)" "$(round "$frame_median" 2) / $(round "$(figure frame frame_p95)" 2)" "median <= 3" "$(verdict "$frame_median" 3)"
row "  copy floor median / p95 (ms)" "$(round "$(figure frame floor_median)" 2) / $(round "$(figure frame floor_p95)" 2)" "" ""
row "  frame / floor (medians)" "$(round "$frame_ratio" 1)x" "<= 10x" "$(verdict "$frame_ratio" 10)"
row "  instructions a frame (callgrind)" "$(round "$(figure frame_callgrind instructions_per_frame)" 2) M" "" ""
# both STEP_OF_DEMO STEP_OF_FLIGHT KEY [DIGITS]: "demo / flight".
both() { echo "$(round "$(figure "$1" "$3")" "${4:-1}") / $(round "$(figure "$2" "$3")" "${4:-1}")"; }
most() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-") print "-"; else print (a + 0 > b + 0 ? a : b)}'; }
echo "demo: mfi-send --demo at 60 lines/s; flight: bench/flights/flightgear_tour.log.gz, a real FlightGear flight at 60 lines/s"
latency_p95=$(most "$(figure latency latency_p95)" "$(figure flight_latency latency_p95)")
row "latency median, demo / flight (ms)" "$(both latency flight_latency latency_median)" "" ""
row "  p95 (ms)" "$(both latency flight_latency latency_p95)" "p95 <= 70" "$(verdict "$latency_p95" 70)"
row "  max (ms)" "$(both latency flight_latency latency_max)" "" ""
cpu=$(figure cpu cpu_percent)
flight_cpu=$(figure flight_cpu cpu_percent)
row "display CPU, 30 s, demo (% of a core)" \
  "$cpu (thirds $(figure cpu cpu_percent_thirds_least)-$(figure cpu cpu_percent_thirds_most))" "<= 15" "$(verdict "$cpu" 15)"
row "  flight (% of a core)" \
  "$flight_cpu (thirds $(figure flight_cpu cpu_percent_thirds_least)-$(figure flight_cpu cpu_percent_thirds_most))" \
  "<= 4" "$(verdict "$flight_cpu" 4)"
row "  frames a second, demo / flight" "$(both cpu flight_cpu frames_per_second)" "" ""
row "  CPU a frame, demo / flight (ms)" "$(both cpu flight_cpu cpu_per_frame 2)" "" ""
row "  without telemetry (% of a core)" "$(figure cpu idle.cpu_percent)" "" ""
row "  instructions a frame, demo / flight" "$(both display_callgrind flight_callgrind instructions_per_frame 2) M" "" ""
row "  pixels sent to X a frame, demo / flight" "$(both cpu flight_cpu pixels_sent_per_frame 0)" "" ""
row "  X server CPU beside it, demo / flight (%)" "$(both cpu flight_cpu xserver_cpu_percent)" "" ""
row "flight, drawing alone: instructions a frame" "$(round "$(figure pictures frame)" 2) M" "" ""
row "  pictures, texts and shapes / partial redraw's own / changed tiles" \
  "$(round "$(figure pictures drawing)" 2) / $(round "$(figure pictures partial_redraw_own)" 2) / $(round "$(figure pictures changed_tiles)" 2) M" "" ""
row "  pixels drawn / changed a frame" "$(figure pictures drawn_pixels) / $(figure pictures changed_pixels)" "" ""
echo "  the costliest pictures (instructions a frame, calls a frame):"
grep '^picture\.' "$out/pictures" 2>/dev/null | head -n 8 | awk '{printf "    %-28s %s M  %s\n", substr($1, 9), $2, $4}'
peak=$(figure cpu peak_rss)
row "display peak RSS (MB)" "$peak" "<= 120" "$(verdict "$peak" 120)"
for condition in front covered unfocused minimised; do
  row "pace $condition: frames / pictures a second" \
    "$(figure pace "$condition.frames_per_second") / $(figure pace "$condition.pictures_per_second")" "" ""
done
echo "  (window $(figure cpu window_client) px; pictures: paints sent to the X server)"
dcs_median=$(figure dcs listening.frame.median)
row "DCS export hooks a frame: median / p95 (us)" "$(round "$dcs_median" 1) / $(round "$(figure dcs listening.frame.p95)" 1)" "median <= 50" "$(verdict "$dcs_median" 50)"
row "  frames that send: median / p95 (us)" \
  "$(round "$(figure dcs listening.sending_frame.median)" 1) / $(round "$(figure dcs listening.sending_frame.p95)" 1)" "" ""
row "  no display: median / sending median (us)" \
  "$(round "$(figure dcs no_display.frame.median)" 1) / $(round "$(figure dcs no_display.sending_frame.median)" 1)" "" ""
for name in demo flight; do
  row "browsers, $name: bytes a second each, 1 / 8 (kB/s)" \
    "$(figure browsers $name.bytes_per_second_per_browser_1) / $(figure browsers $name.bytes_per_second_per_browser_8)" \
    "<= 30" "$(verdict "$(figure browsers $name.bytes_per_second_per_browser_1)" 30)"
  cpu0=$(figure browsers $name.cpu_percent_0)
  cpu8=$(figure browsers $name.cpu_percent_8)
  row "  display CPU, 0 / 1 / 8 browsers (%)" "$cpu0 / $(figure browsers $name.cpu_percent_1) / $cpu8" "" ""
  row "  display frames a second, 0 / 1 / 8 browsers" \
    "$(figure browsers $name.frames_per_second_0) / $(figure browsers $name.frames_per_second_1) / $(figure browsers $name.frames_per_second_8)" "" ""
  each=$(awk -v a="$cpu0" -v b="$cpu8" 'BEGIN {if (a == "-" || b == "-") print "-"; else printf "%.2f", (b - a) / 8}')
  row "  CPU each browser adds, 8 vs 0 (%)" "$each" "<= 0.1" "$(verdict "$each" 0.1)"
done
row "browsers, still picture (B/s)" "$(figure browsers still.bytes_per_second_per_browser)" "" ""
browser_p95=$(figure browsers latency_p95)
row "  UDP line to canvas: median / p95 / max (ms)" \
  "$(round "$(figure browsers latency_median)" 1) / $(round "$browser_p95" 1) / $(round "$(figure browsers latency_max)" 1)" \
  "p95 <= 50" "$(verdict "$browser_p95" 50)"
# The Beast server, fed the flight's operation lists as JSON (a stand-in for the binary lists).
per_browser=$(most "$(figure stream_server plain.cpu_percent_per_browser)" "$(figure stream_server deflate.cpu_percent_per_browser)")
row "browser server, flight lists: whole / changes (B)" \
  "$(figure stream_server list_bytes) / $(figure stream_server change_bytes)" "" ""
row "  bytes a second per browser, plain / deflate" \
  "$(figure stream_server plain.bytes_per_second_16) / $(figure stream_server deflate.bytes_per_second_16)" "" ""
row "  CPU, 1 / 16 browsers, plain (% of a core)" \
  "$(figure stream_server plain.cpu_percent_1) / $(figure stream_server plain.cpu_percent_16)" "" ""
row "  CPU, 1 / 16 browsers, deflate (% of a core)" \
  "$(figure stream_server deflate.cpu_percent_1) / $(figure stream_server deflate.cpu_percent_16)" "" ""
row "  CPU each browser adds, plain / deflate (%)" \
  "$(figure stream_server plain.cpu_percent_per_browser) / $(figure stream_server deflate.cpu_percent_per_browser)" \
  "<= 0.1" "$(verdict "$per_browser" 0.1)"
page_cpu=$(figure page page_main_thread_percent)
row "page painting the flight: frames a second, ratio 1 / 2" "$(figure page page_frames_per_second) / $(figure page_tablet page_frames_per_second)" "30" ""
row "  page's main thread, ratio 1 / 2 (% of a core)" "$page_cpu / $(figure page_tablet page_main_thread_percent)" "ratio 1 <= 10" "$(verdict "$page_cpu" 10)"
row "  all of Chromium, ratio 1 / 2 (% of a core)" "$(figure page chromium_cpu_percent) / $(figure page_tablet chromium_cpu_percent)" "" ""
row "  drawing list messages (kB/s)" "$(figure page page_bytes_per_second)" "<= 30" "$(verdict "$(figure page page_bytes_per_second)" 30)"
echo "load tests (TcpLoadTest and UdpLoadTest in tests/net/):"
sed 's/^/  /' "$out/load" 2>/dev/null

if ((${#failed[@]})); then
  echo "failed: ${failed[*]}"
  exit 1
fi
