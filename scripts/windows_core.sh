#!/usr/bin/env bash
# What needs no Qt: the plain C++ core (telemetry/ and display/ without their
# Qt parts), mfi-send and their tests, cross-compiled for Windows with
# MinGW-w64 and run under Wine, so a change that breaks the Windows build
# fails here. GoogleTest is built for Windows from Debian's sources first.
#   scripts/windows_core.sh [WORK_DIR]   (default build/windows; JOBS=N builds with N jobs)
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$source/build/windows}
toolchain=$source/cmake/mingw-w64-x86_64.cmake
jobs=${JOBS:-$(nproc)}
mkdir -p "$work"
work=$(cd "$work" && pwd)

# Wine keeps its settings in a prefix of its own here, made once, quietly.
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[[ -d $WINEPREFIX ]] || wineboot --init >/dev/null 2>&1
wineserver --wait

gtest=$work/googletest
if [[ ! -f $gtest/lib/cmake/GTest/GTestConfig.cmake ]]; then
  cmake -S /usr/src/googletest -B "$work/googletest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=OFF >/dev/null
  cmake --build "$work/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$work/googletest-build" >/dev/null
fi

cmake -S "$source" -B "$work/core" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DMFI_WITH_QT=OFF -DMFI_BUILD_TOOLS=ON -DMFI_BUILD_BENCH=OFF -DBUILD_TESTING=ON -DMFI_WARNINGS_AS_ERRORS=ON \
  -DGTest_DIR="$gtest/lib/cmake/GTest" >/dev/null
cmake --build "$work/core" -j "$jobs"
# Each test program in one Wine process: Wine's start-up is slow, and CTest would pay it for every test.
for program in "$work"/core/tests/*.exe; do
  wine "$program"
done
