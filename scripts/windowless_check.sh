#!/usr/bin/env bash
# The mfi built without Qt, on Linux: configures and builds it with its tests
# (-DMFI_WITH_QT=OFF), runs them, then runs the display's program tests that
# a run without a window shares with the window's build's --headless: where
# it listens and serves, its settings file, its end; and the real browser's
# page test, against the pictures of the given build's mfi-render.
#   scripts/windowless_check.sh LINUX_BUILD_DIR [WORK_DIR]   (default build/windowless)
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: windowless_check.sh LINUX_BUILD_DIR [WORK_DIR]}" && pwd)
work=${2:-$source/build/windowless}
jobs=$(nproc)

cmake -S "$source" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMFI_WITH_QT=OFF -DMFI_BUILD_BENCH=OFF \
  -DBUILD_TESTING=ON -DMFI_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$work" -j "$jobs"
ctest --test-dir "$work" -j "$jobs" --output-on-failure
export MFI_PROGRAM=$work/windowless/mfi
bash "$source/tests/programs/windowless_test.sh" "$build"
python3 "$source/tests/browser/page_test.py" "$build"
echo "windowless check passed"
