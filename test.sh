#!/usr/bin/env bash
# Builds kelvor with its tests and benchmarks and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-dependencies.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)"
