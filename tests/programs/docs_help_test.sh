#!/usr/bin/env bash
# The help the documentation quotes is the help the programs print: mfi's,
# mfi-send's and mfi-render's --help in docs/options.md, and the README's
# table of mfi's options. When an option changes, `make docs-help` writes
# them again. The check itself is tried first on a copy with one line of
# help changed, and on one with a marked place missing: both must fail.
# Usage: docs_help_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

build=$(cd "${1:?usage: docs_help_test.sh BUILD_DIR}" && pwd)
source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check=(python3 "$source_tree/scripts/docs_help.py" --check)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the documents the check reads, changed by a sed SCRIPT.
copy_changed() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/docs"
  cp "$source_tree/README.md" "$work/tree/"
  cp "$source_tree/docs/options.md" "$work/tree/docs/"
  sed -i "$1" "$work/tree/$2"
}

copy_changed 's/^  --frames N .*/  --frames N      frames to run (default 2)/' docs/options.md
if "${check[@]}" --source "$work/tree" "$build" >"$work/out" 2>&1; then
  fail "a changed line of mfi-render's help in docs/options.md was not found"
fi
grep -q "make docs-help" "$work/out" || { cat "$work/out" >&2; fail "the failure does not say to run make docs-help"; }

copy_changed '/^| `--web-clients N` |/d' README.md
"${check[@]}" --source "$work/tree" "$build" >/dev/null 2>&1 && fail "a row missing from the README's options table was not found"

copy_changed '/^<!-- help: mfi-send -->$/d' docs/options.md
"${check[@]}" --source "$work/tree" "$build" >"$work/out" 2>&1 && fail "a missing marked place was not found"
grep -q "no place marked for mfi-send" "$work/out" || { cat "$work/out" >&2; fail "the missing place is not named"; }

"${check[@]}" "$build"
