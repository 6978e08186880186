#!/usr/bin/env bash
# Builds kelvor and starts it; arguments are handed to the program.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-dependencies.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$here/build" kelvor >/dev/null
exec "$here/build/kelvor" "$@"
