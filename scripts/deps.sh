#!/usr/bin/env bash
# Installs the Debian packages a task needs; does nothing when they are all present.
#   scripts/deps.sh display   what building and running the display needs (make run)
#   scripts/deps.sh test      that, and what the tests, benchmarks, tools' checks,
#                             fuzzing and the Debian package (manual pages, lintian,
#                             the systemd unit's check) need (make test)
#   scripts/deps.sh windows   the MinGW-w64 cross compiler, GoogleTest's sources, Boost's
#                             headers, the page's face and its cutter, Wine, and what
#                             scripts/windows_send.sh uses beside them
#   scripts/deps.sh arm64     the arm64 cross compiler, qemu-user and the host's Qt tools
#                             (the arm64 libraries go into a tree of their own: scripts/arm64_sysroot.sh)
set -euo pipefail

display=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  zlib1g-dev libxcb1-dev
  libboost1.81-dev
  fonts-liberation2 python3-fonttools
)
test=(
  "${display[@]}"
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang
  xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick openbox
  valgrind iproute2
  lua5.1 lua-socket
  dpkg-dev file appstream help2man lintian systemd man-db
  chromium
)
windows=(
  cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine wine64 libboost1.81-dev
  fonts-liberation2 python3-fonttools python3 iproute2 unzip
)

# moc and rcc run on the build machine; the tests run the arm64 programs under qemu-user
# (qemu-user-static; qemu-user, which loads plugins, counts their instructions for bench/).
arm64=(
  cmake ninja-build pkg-config crossbuild-essential-arm64 qemu-user-static binfmt-support qemu-user
  qt6-base-dev-tools dpkg-dev file imagemagick python3
)

case "${1:-}" in
  display) packages=("${display[@]}") ;;
  test) packages=("${test[@]}") ;;
  windows) packages=("${windows[@]}") ;;
  arm64) packages=("${arm64[@]}") ;;
  *) echo "usage: scripts/deps.sh display|test|windows|arm64" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# A desktop's automatic updates hold the package manager's lock for minutes
# after boot: wait for it, as long as this, rather than fail at once.
readonly lock_wait_seconds=900
readonly lock_retry_seconds=${DEPS_LOCK_RETRY_SECONDS:-10}
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" "$@"; }
# Runs apt-get with ARGS, again while another program holds a lock it needs.
apt_get_waiting() {
  local waited=0 errors
  errors=$(mktemp)
  until apt_get "$@" 2>"$errors"; do
    if ! grep -q "Could not get lock\|Unable to lock\|is held by process" "$errors" ||
      [ "$waited" -ge "$lock_wait_seconds" ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return 1
    fi
    echo "Waiting for the package manager: another program holds its lock ($waited s so far)"
    sleep "$lock_retry_seconds"
    waited=$((waited + lock_retry_seconds))
  done
  cat "$errors" >&2
  rm -f "$errors"
}

echo "Installing: ${missing[*]}"
apt_get_waiting update -qq
apt_get_waiting install -y -qq --no-install-recommends "${missing[@]}"
