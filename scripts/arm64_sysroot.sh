#!/usr/bin/env bash
# An arm64 Debian 12 tree to cross-build against and to run arm64 programs in
# under qemu-user: the packages below and all they depend on, fetched for
# arm64 from the Debian mirror the machine's apt already uses, and unpacked.
# Nothing is installed on the machine itself: apt runs on lists, a cache and
# an (empty) package database of the tree's own, in DIR/apt;
# `APT_CONFIG=DIR/apt/apt.conf apt-get ...` asks about Debian 12 arm64.
#
# Beside the tree, DIR/dpkg is a package database of it for dpkg-shlibdeps
# (DPKG_ADMINDIR): which package each library came from, with the libraries'
# paths as the build machine sees them, and the packages' shlibs and symbols
# files.
#   scripts/arm64_sysroot.sh DIR   (the tree is DIR/sysroot; made once)
set -euo pipefail

# Qt for the display and its tools, Boost for the browser server, GoogleTest
# for the tests, the C and C++ libraries to link with, and the font the
# display draws with.
readonly kPackages=(qt6-base-dev qt6-httpserver-dev qt6-websockets-dev zlib1g-dev libxcb1-dev libboost1.81-dev libgtest-dev libc6-dev libstdc++-12-dev fonts-liberation2)

work=$(mkdir -p "${1:?usage: arm64_sysroot.sh DIR}" && cd "$1" && pwd)
sysroot=$work/sysroot
admindir=$work/dpkg
apt=$work/apt
# The tree is made again when this script changes.
stamp=$work/sysroot.made-by
made_by=$(sha256sum <"${BASH_SOURCE[0]}")
[[ -f $stamp && $(cat "$stamp") == "$made_by" ]] && exit 0

rm -rf "$sysroot" "$admindir" "$apt" "$stamp"
mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$sysroot" "$admindir/info" "$admindir/updates"
: >"$apt/status"
cat >"$apt/apt.conf" <<END
APT::Architecture "arm64";
APT::Architectures { "arm64"; };
APT::Install-Recommends "false";
Dir::State::status "$apt/status";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt";
Dir::Cache::Archives "$apt/archives";
Debug::NoLocking "true";
END
export APT_CONFIG=$apt/apt.conf
apt-get update -qq
apt-get install --download-only --yes -qq "${kPackages[@]}" >/dev/null

status=$admindir/status
: >"$status"
for deb in "$apt"/archives/*.deb; do
  control=$(mktemp -d)
  dpkg-deb --control "$deb" "$control"
  package=$(sed -n 's/^Package: //p' "$control/control")
  # dpkg names a package's files by package:architecture where several architectures may hold it.
  grep -q '^Multi-Arch: same' "$control/control" && package=$package:arm64
  dpkg-deb --fsys-tarfile "$deb" | tar -x -v -C "$sysroot" |
    sed -e 's|^\./|/|' -e 's|/$||' -e '/^$/d' -e "s|^|$sysroot|" >"$admindir/info/$package.list"
  for kind in shlibs symbols; do
    if [[ -f $control/$kind ]]; then cp "$control/$kind" "$admindir/info/$package.$kind"; fi
  done
  { sed '/^Package:/a Status: install ok installed' "$control/control"; echo; } >>"$status"
  rm -rf "$control"
done
echo 1 >"$admindir/info/format"
printf 'amd64\narm64\n' >"$admindir/arch"

# The packages are unpacked, not configured; of what their maintainer scripts
# would do, only fontconfig's choice of hinting and bitmap fonts shows (in the
# glyphs): made as its defaults make it.
for choice in 10-hinting-slight.conf 70-no-bitmaps.conf; do
  ln -sfn "/usr/share/fontconfig/conf.avail/$choice" "$sysroot/etc/fonts/conf.d/$choice"
done

# Links that name an absolute path would lead out of the tree into the build
# machine's own (amd64) files: make them relative.
find "$sysroot" -type l -lname '/*' -print0 |
  while IFS= read -r -d '' link; do
    ln -sfnr "$sysroot$(readlink "$link")" "$link"
  done

rm -rf "$apt/archives"
printf '%s' "$made_by" >"$stamp"
echo "arm64 tree: $(find "$sysroot" -type f | wc -l) files from $(grep -c '^Package:' "$status") packages in $sysroot"
