#!/usr/bin/env bash
# Runs lintian on a Debian package and fails on any tag beyond those waiting
# for the owner's choice (packaging/lintian-waiting.txt), or when a waiting
# tag is no longer reported (the list is then out of date).
#   scripts/lintian_check.sh DEB
set -euo pipefail
deb=${1:?usage: lintian_check.sh DEB}
waiting_list=$(cd "$(dirname "$0")/.." && pwd)/packaging/lintian-waiting.txt

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Errors and warnings, as lintian shows them by default; as root it says it would rather not be.
report=$(lintian --fail-on none "$deb" 2> >(grep -v "running with root privileges" >&2)) || fail "lintian did not run"
echo "lintian on $(basename "$deb"):"
echo "${report:-  (nothing)}"
mapfile -t reported < <(awk '{ print $3 }' <<<"$report" | sort -u | sed '/^$/d')
mapfile -t waiting < <(grep -v -e '^#' -e '^$' "$waiting_list" | sort -u)
unexpected=$(comm -23 <(printf '%s\n' "${reported[@]}") <(printf '%s\n' "${waiting[@]}") | sed '/^$/d')
[[ -z $unexpected ]] || fail "lintian tags not on the waiting list: $(echo $unexpected)"
gone=$(comm -13 <(printf '%s\n' "${reported[@]}") <(printf '%s\n' "${waiting[@]}") | sed '/^$/d')
[[ -z $gone ]] || fail "waiting tags lintian no longer reports, to be taken off $waiting_list: $(echo $gone)"
echo "lintian check passed: only the ${#waiting[@]} waiting tags"
