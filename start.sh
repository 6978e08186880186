#!/usr/bin/env bash
# Builds kelvor (the program only) and starts it; arguments are handed to the
# program.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-dependencies.sh"
log="$here/build/start.log"
mkdir -p "$here/build"
if ! { cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DKELVOR_TESTS=OFF -DKELVOR_BENCH=OFF &&
       ninja -C "$here/build" kelvor; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "kelvor: the build failed (output above, also in $log)" >&2
  exit 1
fi
exec "$here/build/kelvor" "$@"
