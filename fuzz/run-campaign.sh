#!/bin/bash
# Fuzzing campaign: builds every libFuzzer target with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer (build directory build-fuzz), then runs each
# target for a number of executions and/or a time, at most PARALLEL targets
# at a time, and prints executions, coverage and time per target.
#
#   fuzz/run-campaign.sh [-r RUNS] [-t SECONDS] [-j PARALLEL] [-d DIRECTORY] [TARGET...]
#
#   -r RUNS       executions per target (default 1000000)
#   -t SECONDS    time limit per target, whichever comes first (default none)
#   -j PARALLEL   targets run at the same time (default 4)
#   -d DIRECTORY  where corpora, findings and logs are kept (default
#                 $KORRIN_FUZZ_DIR, else ~/.cache/korrin-fuzz): outside the
#                 source tree, so a campaign's corpus grows from run to run
#                 without touching the repository
#   TARGET        names of targets (default all), e.g. settings_file_fuzz
#
# Each target starts from its kept corpus plus the seeds in
# fuzz/corpus/<first part of its name>. A finding (crash, leak, violated
# property, input slower than 30 s) is kept as DIRECTORY/<target>/findings/
# and makes the script exit 1. The seeds are also what scripts/test.sh runs
# for its short smoke.
set -eu
cd "$(dirname "$0")/.."
runs=1000000
seconds=0
parallel=4
directory=${KORRIN_FUZZ_DIR:-${HOME:-/tmp}/.cache/korrin-fuzz}
while getopts "r:t:j:d:h" option; do
  case $option in
    r) runs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    d) directory=$OPTARG ;;
    *) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case $directory in /*) ;; *) directory=$PWD/$directory ;; esac

CC=clang CXX=clang++ ./scripts/build.sh build-fuzz -DKORRIN_TESTS=OFF -DKORRIN_FUZZ=ON \
  -DKORRIN_SANITIZE=ON
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in build-fuzz/bin/*_fuzz; do targets+=("$(basename "$binary")"); done
fi
mkdir -p "$directory/logs"

# Runs one target; its log ends with libFuzzer's final statistics.
run_target() {
  local name=$1 corpus=$directory/$1/corpus findings=$directory/$1/findings
  local seeds=fuzz/corpus/${1%%_*} log=$directory/logs/$1.log
  mkdir -p "$corpus" "$findings"
  if [ -d "$seeds" ]; then cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true; fi
  local limit=()
  if [ "$seconds" -gt 0 ]; then limit=(-max_total_time="$seconds"); fi
  local start end status=0
  start=$(date +%s)
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/bin/$name" -runs="$runs" "${limit[@]}" -timeout=30 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1 || status=$?
  end=$(date +%s)
  echo "$status $((end - start))" >"$log.result"
}

running=0
for name in "${targets[@]}"; do
  if [ ! -x "build-fuzz/bin/$name" ]; then
    echo "no fuzz target $name" >&2
    exit 2
  fi
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "running $name"
  run_target "$name" &
  running=$((running + 1))
done
wait || true

failed=0
printf '\n%-22s %12s %8s %9s %8s  %s\n' target executions coverage features seconds result
for name in "${targets[@]}"; do
  log=$directory/logs/$name.log
  read -r status elapsed <"$log.result"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  result=ok
  if [ "$status" -ne 0 ]; then
    result="FINDING (exit $status, see $log)"
    failed=1
  fi
  printf '%-22s %12s %8s %9s %8s  %s\n' "$name" "${executions:-?}" "${coverage:-?}" \
    "${features:-?}" "$elapsed" "$result"
done
exit $failed
