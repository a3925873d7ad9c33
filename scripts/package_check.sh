#!/usr/bin/env bash
# Builds the Debian package of a build directory, checks it with lintian,
# unpacks it into a scratch root and runs the programs from there, as a
# user's machine would have them: the package's version and dependencies,
# its files (manual pages, changelog and the systemd unit, not enabled, too), no path of the build
# machine in its programs, the icon as mfi-artgen draws it, mfi-render's
# picture (identical to the build tree's, so the installed artwork was
# found), and the display's window under Xvfb, started by its desktop
# entry's command and closed again. The package is left in BUILD_DIR.
#   scripts/package_check.sh BUILD_DIR
set -euo pipefail

readonly kCaption="Зелвар МФИ"
readonly kArtworkPictures=31
# The cruise state of the README's screenshot (docs/telemetry-line.md's example).
readonly kLine="6240 742 91.5 4.2 -18.6 0 5.2 1.3 6.4 0.82 6 -10 310 250 300 0.15 760 0 -0.25 0.35 92.3 640 655 2310 1455 246.5 48600 0 0 0 $"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/virtual_screen.sh"

# The window, on an X server of its own: `mfi` started as the desktop entry
# starts it, from a scratch home, and closed with SIGTERM as a session's end
# closes it.
if [[ "${1:-}" == --window ]]; then
  root=$2 command=$3
  [[ -n ${PACKAGE_CHECK_NAMESPACE:-} ]] && ip link set lo up
  start_virtual_screen 1280x1024x24 "$PWD" || { cat xvfb.log >&2; fail "Xvfb did not start"; }
  export DISPLAY=$virtual_screen
  export HOME=$PWD/home XDG_CONFIG_HOME=$PWD/home/.config
  mkdir -p "$HOME"
  read -r -a words <<<"$command"
  "$root/usr/bin/${words[0]}" "${words[@]:1}" >mfi.log 2>&1 &
  pid=$!
  trap 'kill -KILL "$pid" 2>/dev/null || true; kill "$virtual_screen_pid" 2>/dev/null || true' EXIT
  find_window() { window=$(xdotool search --onlyvisible --name "^$kCaption" 2>/dev/null | head -n 1) && [[ -n $window ]]; }
  within_tenths 100 find_window || { cat mfi.log >&2; fail "the installed mfi showed no window"; }
  xprop -id "$window" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//' >caption.txt
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || { cat mfi.log >&2; fail "the installed mfi ended with status $status"; }
  exit 0
fi

build=$(cd "${1:?usage: package_check.sh BUILD_DIR}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack"; }
built=$(echo "$work"/package/*.deb)
[[ -f $built ]] || fail "cpack made no .deb"
# Kept in the build directory, where the user finds it once the check is done.
deb=$build/$(basename "$built")
mv -f "$built" "$deb"
echo "built $deb"

project_version=$(sed -n 's/^project(ZelvarMFI VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
version=$(dpkg-deb --field "$deb" Version)
[[ $version == "$project_version" ]] || fail "package version $version, project version $project_version"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6gui6 libqt6network6 libqt6widgets6 fonts-liberation2; do
  [[ $depends == *"$needed"* ]] || fail "Depends does not name $needed: $depends"
done
# Every dependency is one this distribution can satisfy.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt cannot install the package"; }

bash "$source/scripts/lintian_check.sh" "$deb"

root=$work/root
dpkg -x "$deb" "$root"
for file in usr/bin/mfi usr/bin/mfi-render usr/bin/mfi-send \
            usr/share/man/man1/mfi.1.gz usr/share/man/man1/mfi-render.1.gz usr/share/man/man1/mfi-send.1.gz \
            usr/share/doc/zelvar-mfi/changelog.gz usr/share/doc/zelvar-mfi/README.md \
            usr/lib/systemd/system/zelvar-mfi.service usr/share/zelvar-mfi/zelvar-mfi.default \
            usr/share/applications/org.zelvar.mfi.desktop usr/share/metainfo/org.zelvar.mfi.metainfo.xml \
            usr/share/icons/hicolor/256x256/apps/org.zelvar.mfi.png; do
  [[ -f $root/$file ]] || fail "the package has no $file"
done
# The manual page's pointer to the documentation leads to it, and so do the README's own links.
grep -q 'usr/share/doc/zelvar\\-mfi/README.md' <(gzip -dc "$root/usr/share/man/man1/mfi.1.gz") ||
  fail "man mfi does not point to the packaged README"
for link in $(grep -o '](docs/[^)#]*' "$root/usr/share/doc/zelvar-mfi/README.md" | sed 's/^](//' | sort -u); do
  [[ -f $root/usr/share/doc/zelvar-mfi/$link ]] || fail "the packaged README links to $link, which the package lacks"
done
grep -q "^ExecStart=/usr/bin/mfi " "$root/usr/lib/systemd/system/zelvar-mfi.service" ||
  fail "the packaged unit does not start /usr/bin/mfi"
# The unit is there to be enabled by hand: no maintainer script enables or starts it.
if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst$|rm$'; then fail "the package has maintainer scripts"; fi
pictures=$(find "$root/usr/share/zelvar-mfi/assets" -name '*.png' | wc -l)
[[ $pictures -eq $kArtworkPictures ]] || fail "the package has $pictures artwork pictures, not $kArtworkPictures"
if grep -l -F -e "$source" -e "$build" "$root"/usr/bin/*; then fail "a packaged program names a path of the build machine"; fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.zelvar.mfi.metainfo.xml" >/dev/null ||
    fail "the AppStream metadata is not valid"
fi

# The icon is the one mfi-artgen draws now (make artwork redraws it).
"$build/tools/artgen/mfi-artgen" --icon "$work/icon.png"
cmp -s "$work/icon.png" "$root/usr/share/icons/hicolor/256x256/apps/org.zelvar.mfi.png" ||
  fail "packaging/org.zelvar.mfi.png is not what mfi-artgen draws: run make artwork"

# The installed mfi-render finds its artwork beside itself: its picture is the build tree's.
"$root/usr/bin/mfi-render" --line "$kLine" --frames 2 --png "$work/installed.png"
"$build/tools/render/mfi-render" --line "$kLine" --frames 2 --png "$work/built.png"
cmp -s "$work/installed.png" "$work/built.png" || fail "the installed mfi-render draws another picture than the built one"

command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.zelvar.mfi.desktop")
# The display's ports are fixed: in a network namespace of its own where one can be made.
isolate=()
if unshare -rn true 2>/dev/null; then isolate=(unshare -rn env PACKAGE_CHECK_NAMESPACE=1); fi
(cd "$work" && "${isolate[@]}" bash "$source/scripts/package_check.sh" --window "$root" "$command")
caption=$(cat "$work/caption.txt")
[[ $caption == "$kCaption $version "* ]] || fail "window caption \"$caption\" does not carry the package version $version"
echo "package check passed: $(basename "$deb"), Depends: $depends"
echo "the package: $deb"
