#!/usr/bin/env bash
# Runs every fuzz target at once for the given number of seconds each
# (default 30) and fails if any of them finds a crash, a hang or a broken
# property. A longer run is the same command with a larger number.
#
#   tests/fuzz/run_fuzzers.sh [seconds] [build directory, default build-fuzz]
#
# Each target starts from its seeds in tests/fuzz/corpus/<target>/; what it
# learns goes to a scratch corpus, and a finding to <build>/fuzz-findings/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
build=${2:-build-fuzz}
targets=(number_parse text_item file_name field_read line_editor printer_channel preview_interpret
  key_decoder visible_text whole_program)

findings="$build/fuzz-findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"

# The targets run side by side, so the whole run takes the time of one.
echo "Fuzzing ${#targets[@]} targets at once for $seconds s each, until about" \
  "$(date -d "+$seconds seconds" +%H:%M:%S); findings go to $findings/"
declare -A runs
for target in "${targets[@]}"; do
  program="$build/bin/fuzz_$target"
  [[ -x "$program" ]] || { echo "no $program: build the target cassette_fuzzers" >&2; exit 1; }
  mkdir -p "$scratch/$target"
  # Typed lines and names are at most 255 bytes and a little more; the
  # other inputs get room for a few records or screens of keys.
  case $target in
    number_parse | text_item | file_name) max_len=300 ;;
    *) max_len=4096 ;;
  esac
  "$program" "$scratch/$target" "tests/fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    >"$scratch/$target.log" 2>&1 &
  runs[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  if wait "${runs[$target]}"; then
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$target.log")
    echo "fuzz_$target: ${executions:-?} executions, no finding"
  else
    failed=1
    echo "fuzz_$target: FINDING; replay with $build/bin/fuzz_$target $findings/$target-*" >&2
    tail -n 40 "$scratch/$target.log" >&2
  fi
done
exit "$failed"
