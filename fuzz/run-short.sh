#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed time.
#   fuzz/run-short.sh [target ...]     every target (or the named ones), 60 s each
# Environment:
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_JOBS      targets run at once (default: the number of cores, at most 4)
#   FUZZ_RUN_DIR   where corpora, crash inputs and logs go
#                  (default build-fuzz/fuzz-run; emptied first unless FUZZ_KEEP=1)
# Seeds come from fuzz/corpus/<target>/ and are never written; what the
# fuzzer adds goes to $FUZZ_RUN_DIR/<target>/corpus. A crash, hang, leak or
# broken property leaves its input in $FUZZ_RUN_DIR/<target>/artifacts and
# makes the script fail; the table at the end gives every target's
# executions. A found input becomes a regression test in fuzz/regressions/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-60}
cores=$(nproc)
jobs=${FUZZ_JOBS:-$(( cores < 4 ? cores : 4 ))}
run_dir=${FUZZ_RUN_DIR:-$root/build-fuzz/fuzz-run}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(wad ini pwadlst zemrsp machinecfg command picture batch response keys settings chatmacros pdf)

# The build keeps the project's warnings as errors; its output goes to a
# log, shown when the build fails.
mkdir -p build-fuzz
build_log=build-fuzz/build.log
if ! { CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DZORBIN_FUZZ=ON -DZORBIN_BENCH=OFF &&
       cmake --build build-fuzz --target fuzz_targets -j "$cores"; } >"$build_log" 2>&1; then
  tail -40 "$build_log" >&2
  echo "the fuzz build failed (log: $build_log)" >&2
  exit 1
fi

[ "${FUZZ_KEEP:-0}" = 1 ] || rm -rf "$run_dir"
mkdir -p "$run_dir"
# The targets' throw-away machines live here, so that the machines of a
# process that crashed go with the run.
machines=$(mktemp -d /dev/shm/zorbin-fuzz-run.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$machines"' EXIT

run_target() {
  local name=$1 dir=$run_dir/$1
  mkdir -p "$dir/corpus" "$dir/artifacts" "$machines/$name"
  local status=0
  # Output and exit code stay the fuzzer's own; UBSan findings stop it.
  ZORBIN_FUZZ_TMP=$machines/$name \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$root/build-fuzz/fuzz/${name}_fuzz" "$dir/corpus" "$root/fuzz/corpus/$name" \
      -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="$dir/artifacts/" >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

echo "== fuzzing ${#targets[@]} targets, ${seconds} s each, ${jobs} at once =="
running=0
for name in "${targets[@]}"; do
  if [ ! -x "build-fuzz/fuzz/${name}_fuzz" ]; then
    echo "no fuzz target '$name'" >&2
    exit 2
  fi
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=0
printf '%-12s %14s %10s  %s\n' target executions exec/s result | tee "$run_dir/summary.txt"
for name in "${targets[@]}"; do
  dir=$run_dir/$name
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -1)
  status=$(cat "$dir/status" 2>/dev/null || echo 1)
  result=ok
  if [ "$status" != 0 ]; then
    result="FAILED (exit $status): $(ls "$dir/artifacts" | head -3 | tr '\n' ' ')"
    failed=1
  fi
  printf '%-12s %14s %10s  %s\n' "$name" "${execs:-?}" "${rate:-?}" "$result" | tee -a "$run_dir/summary.txt"
done
if [ "$failed" != 0 ]; then
  for name in "${targets[@]}"; do
    [ "$(cat "$run_dir/$name/status" 2>/dev/null || echo 1)" = 0 ] && continue
    echo "== $name: end of its log ($run_dir/$name/log) =="
    grep -a -E -A12 "ERROR|property broken" "$run_dir/$name/log" | head -30
  done
  echo "fuzzing found faults: inputs under $run_dir/<target>/artifacts" >&2
  exit 1
fi
echo "fuzzing found nothing"
