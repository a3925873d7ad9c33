#!/usr/bin/env bash
# The systemd unit of the display on the console, installed from the build
# with the prefix /usr as the Debian package has it: systemd-analyze verify
# finds nothing wrong in it, the installed program and manual page included.
# The unit is checked where it would be installed into a scratch root, its
# program started from there; nothing else differs. It asks for what a board
# without a desktop needs.
# Usage: service_unit_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: service_unit_test.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/script_support.sh"

if ! command -v systemd-analyze >/dev/null; then
  echo "SKIP: systemd-analyze is not installed (scripts/deps.sh test installs it)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install"; }
unit=$root/usr/lib/systemd/system/zelvar-mfi.service
[[ -f $unit ]] || fail "nothing installed as /usr/lib/systemd/system/zelvar-mfi.service"
grep -q "^ExecStart=/usr/bin/mfi --user-config --fullscreen --errors-to-stderr " "$unit" ||
  fail "ExecStart does not start /usr/bin/mfi with its errors on stderr: $(grep ExecStart "$unit")"
[[ -f $root/usr/share/zelvar-mfi/zelvar-mfi.default ]] || fail "the settings example is not installed"
grep -q "/usr/share/zelvar-mfi/zelvar-mfi.default" "$unit" || fail "the unit does not name the installed settings example"
mkdir "$work/unit"
sed "s|^ExecStart=/usr/bin/mfi |ExecStart=$root/usr/bin/mfi |" "$unit" >"$work/unit/zelvar-mfi.service"

# The manual page the unit names is the installed one.
MANPATH=$root/usr/share/man systemd-analyze verify "$work/unit/zelvar-mfi.service" >"$work/verify.log" 2>&1 ||
  { cat "$work/verify.log" >&2; fail "systemd-analyze verify"; }
[[ ! -s $work/verify.log ]] || { cat "$work/verify.log" >&2; fail "systemd-analyze verify had something to say"; }
echo "systemd-analyze verify: nothing to report on zelvar-mfi.service"

expect_setting() { grep -q -x -F "$1" "$unit" || fail "the unit lacks $1"; }
expect_setting "User=zelvar-mfi"
expect_setting "SupplementaryGroups=video render input"
expect_setting "Restart=on-failure"
expect_setting "EnvironmentFile=-/etc/default/zelvar-mfi"
expect_setting "WantedBy=multi-user.target"
grep -q "^DynamicUser" "$unit" && fail "a dynamic user would lose its settings"
echo "service unit test passed"
