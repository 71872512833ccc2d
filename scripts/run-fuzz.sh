#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (make fuzz) for a while, one after another, and prints how many inputs each
# ran. Each target starts from its seed corpus (tests/fuzz/corpus/<name>) plus what earlier runs found (kept in
# <build>/fuzz-corpus/<name>) and uses its dictionary (tests/fuzz/dict/<name>.dict). A crashing input is written to
# <build>/fuzz-crashes/; add it to the target's seed corpus as a regression input once it is fixed.
#
#   scripts/run-fuzz.sh BUILD_DIR SECONDS [JOBS]    (JOBS > 1 runs libFuzzer's fork mode with that many workers)
#
# FUZZ_TARGETS="save_file scene" runs only those targets.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-60}
jobs=${3:-1}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
crashes="$build/fuzz-crashes"
mkdir -p "$crashes"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
# Stacks with file and line: any LLVM's symbolizer reads clang-16's debug information.
if [[ -z "${ASAN_SYMBOLIZER_PATH:-}" ]]; then
  for symbolizer in /usr/lib/llvm-16/bin/llvm-symbolizer "$(command -v llvm-symbolizer || true)"; do
    if [[ -x "$symbolizer" ]]; then
      export ASAN_SYMBOLIZER_PATH=$symbolizer
      break
    fi
  done
fi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=0
summary=()
for binary in "$build"/tests/fuzz/fuzz_*; do
  name=$(basename "$binary")
  [[ -x "$binary" && "$name" != *_corpus ]] || continue
  target=${name#fuzz_}
  if [[ -n "${FUZZ_TARGETS:-}" && " $FUZZ_TARGETS " != *" $target "* ]]; then
    continue
  fi
  work="$build/fuzz-corpus/$target"
  mkdir -p "$work"
  log="$build/fuzz-$target.log"
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1
           -artifact_prefix="$crashes/$target-" -dict="$source_dir/tests/fuzz/dict/$target.dict")
  if [[ "$jobs" -gt 1 ]]; then
    options+=(-fork="$jobs")
  fi
  echo "== $target: $seconds s"
  (cd "$build" && "$binary" "${options[@]}" "$work" "$source_dir/tests/fuzz/corpus/$target") >"$log" 2>&1
  status=$?
  # The total of inputs run: the final stats in one process, the sum of the workers' in fork mode.
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{sum += $2} END {print sum + 0}')
  if [[ "$runs" -eq 0 ]]; then
    runs=$(grep -oE '#[0-9]+' "$log" | tail -1 | tr -d '#')
  fi
  corpus=$(find "$work" -type f | wc -l)
  if [[ $status -ne 0 ]] || grep -qE 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error:' "$log"; then
    failed=1
    summary+=("$target: FAILED after ${runs:-?} runs (see $log and $crashes)")
  else
    summary+=("$target: ${runs:-?} runs in $seconds s, nothing found ($corpus inputs in its corpus)")
  fi
done

echo
printf '%s\n' "${summary[@]}"
exit $failed
