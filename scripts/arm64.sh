#!/usr/bin/env bash
# The display and its tools cross-built for arm64 (64-bit ARM) against an
# arm64 Debian 12 tree (scripts/arm64_sysroot.sh; cmake/aarch64-linux-gnu.cmake
# says why a tree of its own), then checked under qemu-user:
# - the plain C++ core's tests, mfi-render's, and the display under Qt's
#   offscreen platform fed over UDP for ten seconds (its settings come back
#   unchanged), by CTest;
# - the Debian package: its architecture, and its dependencies resolved
#   against Debian 12 arm64's package lists;
# - the packaged mfi-render, run from the unpacked package: its pictures and
#   output byte for byte those of this machine's own build (as amd64 without
#   AVX2 runs it: see below), over the first cases of scripts/render_corpus.py
#   and a recorded stretch of the demo flight.
#   scripts/arm64.sh BUILD_DIR [WORK_DIR]
# BUILD_DIR is a build for this machine with mfi-render and mfi-send;
# WORK_DIR (default build/arm64) holds the tree, the build and the package.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
source "$source/tests/programs/script_support.sh"

readonly kCorpusCases=40
readonly kDemoSeconds=3
# Every how many demo lines one is drawn on its own, beside the whole recording.
readonly kDemoLineStep=15

native=$(cd "${1:?usage: arm64.sh BUILD_DIR [WORK_DIR]}" && pwd)
work=${2:-$source/build/arm64}
jobs=$(nproc)

bash "$source/scripts/arm64_sysroot.sh" "$work"
work=$(cd "$work" && pwd)
sysroot=$work/sysroot
build=$work/build
# As the tests run them (cmake/aarch64-linux-gnu.cmake says why Qt's plugin folder is named).
emulator=(qemu-aarch64-static -L "$sysroot" -E QT_PLUGIN_PATH=/usr/lib/aarch64-linux-gnu/qt6/plugins)
# fontconfig's cache of the tree's fonts apart from the machine's own; Qt's runtime folder.
export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$source}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# CMake learns the compiler's own include folders from what it prints; ccache
# rewrites the --sysroot path under its base folder into a relative one, and
# CMake would then take the tree's folders for somewhere else.
CCACHE_DISABLE=1 cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$source/cmake/aarch64-linux-gnu.cmake" \
  -DMFI_ARM64_SYSROOT="$sysroot" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMFI_WARNINGS_AS_ERRORS=ON \
  -DBUILD_TESTING=ON -DMFI_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
file "$build/app/mfi" | grep -q 'ARM aarch64' || fail "mfi is not an arm64 program: $(file "$build/app/mfi")"

echo "== arm64 tests under qemu-user"
ctest --test-dir "$build" -j "$jobs" --output-on-failure

echo "== arm64 package"
rm -rf "$work/package" "$work/root"
# dpkg-shlibdeps reads the arm64 programs' libraries from the tree and their packages from its database.
(cd "$build" && DEB_HOST_ARCH=arm64 DPKG_ADMINDIR=$work/dpkg cpack -G DEB -B "$work/package" >"$work/cpack.log") ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(echo "$work"/package/*.deb)
[[ -f $deb ]] || fail "cpack made no .deb"
architecture=$(dpkg-deb --field "$deb" Architecture)
[[ $architecture == arm64 ]] || fail "$(basename "$deb") is for $architecture"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6network6 libqt6widgets6 fonts-liberation2 qt6-qpa-plugins; do
  [[ ", $depends," =~ ", $needed"[\ ,] ]] || fail "Depends does not name $needed: $depends"
done
echo "$(basename "$deb"): Architecture: $architecture"
echo "Depends: $depends"
# Installed on an empty Debian 12 arm64, without recommended packages: everything it
# needs must come from the archive.
APT_CONFIG=$work/apt/apt.conf apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt cannot install the package on Debian 12 arm64"; }
grep -E '^Inst zelvar-mfi|newly installed' "$work/apt.log"

echo "== the packaged arm64 mfi-render against this machine's"
dpkg -x "$deb" "$work/root"
pictures=$work/pictures
rm -rf "$pictures"
mkdir -p "$pictures"

# A stretch of the demo flight as the display receives it.
port=$(free_port udp)
"$native/tools/send/mfi-send" --udp --record "$pictures/demo.log" --listen-port "$port" 2>"$pictures/recorder.log" &
recorder=$!
recording() { grep -q recording "$pictures/recorder.log"; }
eventually recording || fail "mfi-send --record did not start: $(cat "$pictures/recorder.log")"
"$native/tools/send/mfi-send" --udp --port "$port" --demo --seconds $kDemoSeconds 2>/dev/null
kill -INT "$recorder"
wait "$recorder"
cut -f 2- "$pictures/demo.log" >"$pictures/demo.lines"
[[ $(wc -l <"$pictures/demo.lines") -gt $kDemoLineStep ]] || fail "the demo recording is too short"

# draw NAME RENDER...: the corpus' first cases, and the demo stretch drawn
# whole and a line at a time, into $pictures/NAME.
draw() {
  local out=$pictures/$1 n=0
  shift
  mkdir -p "$out"
  python3 "$source/scripts/render_corpus.py" --png "$out" --first $kCorpusCases -- "$@" >"$out/corpus.txt"
  "$@" --input "$pictures/demo.lines" --frames 2 --state --png "$out/demo-whole.png" >"$out/demo-whole.txt"
  while IFS= read -r line; do
    ((++n))
    "$@" --line "$line" --frames 2 --state --png "$out/demo-$n.png" >"$out/demo-$n.txt"
  done < <(awk -v step=$kDemoLineStep 'NR % step == 0' "$pictures/demo.lines")
}
# Qt's raster engine draws rotated and scaled pictures with AVX2 code where
# the processor has it, and their edges then differ by a few levels from
# what its other code draws, which is what runs on arm64. So the reference
# is this machine's build run as on an amd64 processor without AVX2
# (qemu-user's Nehalem, SSE4.2); the machine's own processor is compared
# too, for the record.
draw arm64 "${emulator[@]}" "$work/root/usr/bin/mfi-render"
draw amd64 qemu-x86_64-static -cpu Nehalem "$native/tools/render/mfi-render"
draw here "$native/tools/render/mfi-render"

differing=() same_here=0
for drawn in "$pictures"/amd64/*; do
  name=$(basename "$drawn")
  cmp -s "$drawn" "$pictures/arm64/$name" || differing+=("$name")
  [[ $name != *.png ]] || ! cmp -s "$pictures/here/$name" "$pictures/arm64/$name" || ((++same_here))
done
count=$(find "$pictures/amd64" -name '*.png' | wc -l)
((${#differing[@]} == 0)) || fail "the arm64 and amd64 mfi-render differ in ${differing[*]} (all in $pictures)"
echo "arm64 and amd64 (without AVX2) mfi-render agree byte for byte: $count pictures and the state and" \
  "operations of $kCorpusCases corpus cases and $(wc -l <"$pictures/demo.lines") demo lines;" \
  "$same_here of the pictures are also those of this machine's own processor ($(grep -o -m 1 -w avx2 /proc/cpuinfo || echo no avx2))"
echo "arm64 build, tests and package passed"
