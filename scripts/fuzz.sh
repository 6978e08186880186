#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for SECONDS each, from a copy of its seed
# corpus (the repository's corpus is never written), and prints one line of
# figures per fuzzer. Fails when any fuzzer finds a crash, a hang or a leak;
# the input that did it is kept in BUILD_DIR/fuzz-artifacts/.
#
#   scripts/fuzz.sh BUILD_DIR SECONDS
#
# The build is configured with clang and -DKELVOR_FUZZ=ON. KELVOR_FUZZ_JOBS
# fuzzers run at once (1 unless set).
set -euo pipefail

if [[ $# -ne 2 || ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
jobs=${KELVOR_FUZZ_JOBS:-1}
root=$(cd "$(dirname "$0")/.." && pwd)

if ! grep -q '^KELVOR_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "$build is not a fuzz build: configure it with clang and -DKELVOR_FUZZ=ON" >&2
  exit 2
fi
cmake --build "$build" --target fuzzers >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

run_one() {
  local fuzzer=$1 name corpus log start end status=ok
  name=$(basename "$fuzzer")
  corpus="$work/$name.corpus"
  log="$work/$name.log"
  mkdir -p "$corpus"
  if [[ -d "$root/fuzz/corpus/$name" ]]; then cp "$root/fuzz/corpus/$name/." "$corpus/" -r; fi
  start=$(date +%s.%N)
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$corpus" >"$log" 2>&1; then
    status=FAILED
  fi
  end=$(date +%s.%N)
  local execs rate
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  printf '%-24s %-6s execs %10s  time %6.1f s  %8s execs/s  corpus %s\n' "$name" "$status" \
    "${execs:-0}" "$(awk "BEGIN { print $end - $start }")" "${rate:-0}" "$(ls "$corpus" | wc -l)" \
    >"$work/$name.line"
  if [[ $status != ok ]]; then
    {
      echo "--- $name ---"
      grep -E 'check failed|ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -20
    } >>"$work/$name.line"
    return 1
  fi
}

failed=0
names=()
for fuzzer in "$build"/fuzz/*_fuzzer; do
  [[ -x $fuzzer ]] || continue
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_one "$fuzzer" &
  names+=("$(basename "$fuzzer")")
done
wait || true
for name in "${names[@]}"; do
  if [[ ! -f "$work/$name.line" ]] || grep -q ' FAILED ' "$work/$name.line"; then failed=1; fi
  cat "$work/$name.line" 2>/dev/null || echo "$name: no result"
done
if ((${#names[@]} == 0)); then
  echo "no fuzzers in $build/fuzz" >&2
  exit 1
fi
exit $failed
