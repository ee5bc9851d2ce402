#!/usr/bin/env bash
# The long fuzzing run: every target (or the named ones) ten minutes, the
# corpora kept in build-fuzz/fuzz-long between runs so each run goes on
# from the last. Not run by CI; run it by hand before a release or after
# changing a reader, and turn what it finds into regression tests under
# fuzz/regressions/. Takes FUZZ_SECONDS and FUZZ_JOBS as run-short.sh does.
#   fuzz/run-long.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
export FUZZ_SECONDS=${FUZZ_SECONDS:-600}
export FUZZ_RUN_DIR=${FUZZ_RUN_DIR:-$PWD/build-fuzz/fuzz-long}
export FUZZ_KEEP=1
exec fuzz/run-short.sh "$@"
