# What the window tests share, to find and measure a display's window;
# sourced, not run.

# The visible window of a process, if any.
window_of() { xdotool search --pid "$1" --onlyvisible 2>/dev/null | head -n 1; }

# A window's client area on the screen: left top width height.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# A window's outer frame as its window manager frames it (_NET_FRAME_EXTENTS;
# none without one): left top width height.
outer_frame() {
  local extents left right top bottom x y w h
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  read -r left right top bottom <<<"${extents:-0 0 0 0}"
  read -r x y w h <<<"$(geometry "$1")"
  echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# The colour of one screen pixel, as ImageMagick writes it.
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR == 2 {print $3}'; }

# The run of a window test from outside its X server: fails unless each of
# the tools is installed, exports SHOTS (where screenshots go, if anywhere)
# as a full path, and moves into a scratch directory removed at the end.
begin_window_test() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (make deps installs it)"
  done
  [[ -z "${SHOTS:-}" ]] || SHOTS=$(cd "$SHOTS" && pwd)
  export SHOTS
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
}
