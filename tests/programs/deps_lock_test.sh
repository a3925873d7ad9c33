#!/usr/bin/env bash
# scripts/deps.sh while another program holds the package manager's lock (a
# desktop's automatic updates at boot): it waits and installs once the lock
# is free, and still fails at once on any other error. apt-get, dpkg-query
# and sudo are stand-ins here; nothing is installed.
# Usage: deps_lock_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

deps=$(cd "$(dirname "$0")/../.." && pwd)/scripts/deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# Nothing counts as installed.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
# Refuses its first LOCKED_CALLS calls as a held lock does, then fails with
# FAILURE when set, or succeeds; every call is counted in calls.txt.
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$STUB_DIR/calls.txt"
calls=$(wc -l <"$STUB_DIR/calls.txt")
if [ "$calls" -le "$LOCKED_CALLS" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
  exit 100
fi
if [ -n "$FAILURE" ]; then echo "E: $FAILURE" >&2; exit 100; fi
exit 0
STUB
chmod +x "$work/bin"/*

# Runs deps.sh display with the stand-ins; prints its status.
run_deps() {
  rm -f "$work/calls.txt"
  local status=0
  PATH=$work/bin:$PATH STUB_DIR=$work LOCKED_CALLS=$1 FAILURE=$2 DEPS_LOCK_RETRY_SECONDS=1 \
    bash "$deps" display >"$work/out.txt" 2>&1 || status=$?
  echo "$status"
}

[[ $(run_deps 3 "") -eq 0 ]] || { cat "$work/out.txt" >&2; fail "deps.sh did not wait for the lock"; }
grep -q "Waiting for the package manager" "$work/out.txt" || fail "deps.sh did not say why it waits"
grep -q "lock-frontend" "$work/out.txt" && fail "deps.sh printed the lock errors it waited out"
[[ $(grep -c "^-o DPkg::Lock::Timeout=900 install " "$work/calls.txt") -eq 1 ]] ||
  fail "deps.sh did not install once: $(cat "$work/calls.txt")"

[[ $(run_deps 0 "Unable to locate package qt6-base-dev") -ne 0 ]] || fail "deps.sh hid a failure"
[[ $(wc -l <"$work/calls.txt") -eq 1 ]] || fail "deps.sh retried what no lock held: $(cat "$work/calls.txt")"
grep -q "Unable to locate package" "$work/out.txt" || fail "deps.sh did not show apt-get's error"
echo "deps lock test passed"
