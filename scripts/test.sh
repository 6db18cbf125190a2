#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets (clang's
# libFuzzer) for 30 seconds each, and the plain build that a user or a packager
# makes, with GCC and with clang. These builds stop at a compiler warning
# (CASSETTE_WERROR); the plain ones are built without it, as anyone builds them,
# and a warning in their output fails them. Each test prints one short line, a
# failing one its output too; the run ends with one line, "N passed, M failed"
# (and ", K skipped" when any were), and a non-zero status when anything failed.
#
#   JOBS=n scripts/test.sh      n parallel jobs (default: the number of processors)
#
# The builds' output and the results are kept in build-results/.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests || exit 1
jobs=${JOBS:-$(nproc)}
results=$PWD/build-results
rm -rf "$results"
mkdir -p "$results"
result_files=("$results/steps.txt")
: >"$results/steps.txt"

# build NAME DIR TARGET [CMAKE ARGUMENTS...]: configures DIR and builds TARGET,
# the output in build-results/NAME.log, shown when it fails. A failed build
# counts as one failed test.
build() {
  local name=$1 dir=$2 target=$3
  shift 3
  echo "Building $dir ($name)"
  if { cmake -S . -B "$dir" -G Ninja "$@" && cmake --build "$dir" -j "$jobs" --target "$target"; } \
      >"$results/$name.log" 2>&1; then
    return 0
  fi
  tail -n 60 "$results/$name.log"
  echo "The build $name failed; its whole output: $results/$name.log"
  echo "failed build $name" >>"$results/steps.txt"
  return 1
}

# run_tests DIR [VARIABLE=VALUE...]: the tests of the built DIR, in that
# environment, one line each; the results in DIR/ctest-results.xml.
run_tests() {
  local dir=$1
  shift
  echo "Tests of $dir"
  rm -f "$PWD/$dir/ctest-results.xml"
  env "$@" ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-label-summary \
    --output-junit "$PWD/$dir/ctest-results.xml" 2>&1 |
    sed -u -E -e '/^ +Start +[0-9]+: /d; /^Internal ctest changing into directory/d' \
      -e 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.* *(\*\*\*)?(.*[^ ]) +([0-9.]+) sec$/\3  \1  \4 s/'
  result_files+=("$PWD/$dir/ctest-results.xml")
}

# plain_build COMPILER C-COMPILER C++-COMPILER: the usual CMake build, Release with the
# tests and none of the project's own options, in build-plain-COMPILER. One test: it
# passes when it builds without a compiler warning and its programs are hardened.
plain_build() {
  local name=plain-$1 dir=build-plain-$1
  build "$name" "$dir" all -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER="$2" \
    -DCMAKE_CXX_COMPILER="$3" || return
  local log=$results/$name.log verdict
  if grep -q 'warning:' "$log"; then
    grep -A 8 'warning:' "$log" | head -n 60
    verdict="failed build $name: a compiler warning (its whole output: $log)"
  elif ! tests/package/check-hardening.sh "$PWD" "$dir" "$dir"/bin/cassette-label \
      "$dir"/bin/cassette-label-{preview,make,card}; then
    verdict="failed build $name: programs not hardened"
  else
    verdict="passed build $name"
  fi
  echo "$verdict"
  echo "$verdict" >>"$results/steps.txt"
}

# The tests are asked for by name: scripts/run.sh configures the same build/ without them.
if build normal build all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASSETTE_WERROR=ON \
    -DCASSETTE_TESTS=ON -DCASSETTE_PACKAGE_TEST=ON; then
  run_tests build
fi

if build sanitizers build-asan all -DCMAKE_BUILD_TYPE=Debug -DCASSETTE_WERROR=ON -DCASSETTE_TESTS=ON \
    -DCASSETTE_SANITIZE=ON; then
  run_tests build-asan ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
fi

# The fuzz targets, 30 seconds each, all at once; each target's run is one test.
if build fuzz build-fuzz cassette_fuzzers -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASSETTE_WERROR=ON -DCASSETTE_FUZZ=ON -DCASSETTE_TESTS=OFF; then
  echo "Fuzzing"
  tests/fuzz/run_fuzzers.sh 30 build-fuzz 2>&1 | tee "$results/fuzz.log"
  fuzz_status=${PIPESTATUS[0]}
  sed -n -E 's/^(fuzz_[a-z_]+): .*, no finding$/passed \1/p; s/^(fuzz_[a-z_]+): FINDING.*/failed \1/p' \
    "$results/fuzz.log" >"$results/fuzz.txt"
  if [ "$fuzz_status" -ne 0 ] && ! grep -q '^failed' "$results/fuzz.txt"; then
    echo "failed the fuzz run" >>"$results/fuzz.txt"
  fi
  result_files+=("$results/fuzz.txt")
fi

plain_build gcc gcc g++
plain_build clang clang clang++

exec python3 scripts/test_summary.py "${result_files[@]}"
