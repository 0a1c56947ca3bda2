#!/usr/bin/env bash
# Builds everything and runs the whole test suite, then the fuzz targets
# for a bounded time in their own clang build with the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEK_TESTS=ON -DZEK_BENCH=ON >/dev/null
cmake --build build-test -j "$(nproc)"
ctest --test-dir build-test --output-on-failure -j "$(nproc)" --timeout 600
# A cache of another compiler would be wiped by cmake along with the options.
if [ -f build-fuzz/CMakeCache.txt ] && ! grep -q "^ZEK_FUZZ:BOOL=ON" build-fuzz/CMakeCache.txt; then
  rm -rf build-fuzz
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 -DZEK_TESTS=OFF \
  -DZEK_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j "$(nproc)"
ctest --test-dir build-fuzz --output-on-failure -j "$(nproc)" -L fuzz --no-tests=error
