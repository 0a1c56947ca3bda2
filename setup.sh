#!/usr/bin/env bash
# Installs what is missing, builds ZEK in Release and runs the example deck.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEK_TESTS=OFF >/dev/null
cmake --build build
cd examples
../build/ZEK rod.dat
echo "Listing written to examples/rod.REZ"
