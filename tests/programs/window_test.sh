#!/usr/bin/env bash
# The display window under Xvfb, started with the settings 100/50/800/1/udp:
# its caption, its placement and locked height, its fade when NormalLoad 7
# arrives over UDP, and the settings written back when it is closed.
# Usage: window_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

readonly kSkip=77
readonly kFadedAt7g=3705461980  # 220/255 of 0xFFFFFFFF, as X stores a window's opacity
readonly kSettings=$'100\r\n50\r\n800\r\n1\r\nudp\r\n'

if [[ "${1:-}" == --inside ]]; then
  mfi=$2
  # The caption: the program's name and version, then the transport.
  version=$("$mfi" --version) || fail "mfi --version failed"
  readonly kCaption="Зелвар МФИ ${version#mfi } udp"
  "$mfi" >mfi.log 2>&1 &
  pid=$!
  trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT

  find_window() { window=$(xdotool search --name "^${kCaption}\$" 2>/dev/null | head -n 1) && [[ -n "$window" ]]; }
  if ! eventually find_window; then
    kill -0 "$pid" 2>/dev/null || { cat mfi.log >&2; fail "mfi ended before showing its window"; }
    fail "no window captioned \"$kCaption\" (a start-up message box, such as a missing picture, would hold it)"
  fi
  caption=$(xprop -id "$window" _NET_WM_NAME)
  [[ "$caption" == "_NET_WM_NAME(UTF8_STRING) = \"$kCaption\"" ]] || fail "caption: $caption"

  geometry() { xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                            /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
  at_settings() { [[ "$(geometry)" == "100 50 800 500" ]]; }
  eventually at_settings || fail "outer frame left, top, width, height: $(geometry), expected 100 50 800 500"

  if (exec 3<>/dev/tcp/127.0.0.1/20081) 2>/dev/null; then fail "TCP port 20081 still accepts with udp chosen"; fi

  # Opaque: no opacity property ("not found.") or the full value.
  opacity() { xprop -id "$window" _NET_WM_WINDOW_OPACITY | awk '{print $NF}'; }
  is_opaque() { [[ "$(opacity)" == found. || "$(opacity)" == 4294967295 ]]; }
  is_opaque || fail "opacity before any telemetry: $(opacity)"
  send_load() { printf '0 0 0 0 0 0 0 %s $' "$1" >/dev/udp/127.0.0.1/20083; }
  faded() { send_load 7 && [[ "$(opacity)" == "$kFadedAt7g" ]]; }
  eventually faded || fail "opacity at 7 g: $(opacity), expected $kFadedAt7g"
  opaque_again() { send_load 1 && is_opaque; }
  eventually opaque_again || fail "opacity back at 1 g: $(opacity)"

  # SIGTERM closes the window as its close button does.
  kill -TERM "$pid"
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  eventually ended || fail "mfi still runs after it was asked to close"
  status=0
  wait "$pid" || status=$?
  trap - EXIT
  [[ $status -eq 0 ]] || { cat mfi.log >&2; fail "mfi ended with status $status"; }
  cmp -s config.txt <(printf '%s' "$kSettings") || fail "config.txt written back as: $(od -c config.txt)"
  echo "window test passed"
  exit 0
fi

build=$(cd "${1:?usage: window_test.sh BUILD_DIR}" && pwd)
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
mfi="$build/app/mfi"
[[ -x "$mfi" ]] || fail "$mfi is not built"
for tool in Xvfb xprop xwininfo xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (make deps installs it)"
done

# /proc/net lists ports in hexadecimal: 4E71 is 20081, 4E73 is 20083.
port_taken() {
  local protocol=$1 port=$2
  cat "/proc/net/$protocol" "/proc/net/${protocol}6" 2>/dev/null |
    awk -v port=":$port" -v tcp="$([[ $protocol == tcp ]] && echo 1)" \
      'NR > 1 && substr($2, length($2) - 4) == port && (!tcp || $4 == "0A") {found = 1} END {exit !found}'
}
if port_taken tcp 4E71; then echo "SKIP: TCP port 20081 is in use, the display could not start"; exit $kSkip; fi
if port_taken udp 4E73; then echo "SKIP: UDP port 20083 is in use, the display could not receive"; exit $kSkip; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s' "$kSettings" >"$work/config.txt"
cd "$work"
under_xvfb 1280x1024x24 bash "$script" --inside "$mfi"
