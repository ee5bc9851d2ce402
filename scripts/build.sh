#!/usr/bin/env bash
# Builds one configuration: scripts/build.sh [plain|asan|release|player]
#   plain   -> build/          programs, tests and benchmarks (programs in build/bin)
#   asan    -> build-asan/     the same with AddressSanitizer + UndefinedBehaviorSanitizer
#   release -> build-release/  the programs only, optimised with -O3
#   player  -> build/          the programs only: what scripts/start.sh needs
# The project's checks (plain, asan, release) treat warnings as errors; the
# player's build does not, so a newer compiler's warning never stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-plain}
jobs=${JOBS:-$(nproc)}
type=RelWithDebInfo
case "$kind" in
  plain)   dir=build; flags=(-DZORBIN_SANITIZE=OFF -DZORBIN_TESTS=ON -DZORBIN_BENCH=ON -DZORBIN_HEAVY_TESTS=ON -DZORBIN_WERROR=ON) ;;
  asan)    dir=build-asan; flags=(-DZORBIN_SANITIZE=ON -DZORBIN_TESTS=ON -DZORBIN_BENCH=OFF -DZORBIN_HEAVY_TESTS=OFF -DZORBIN_WERROR=ON) ;;
  release) dir=build-release; type=Release; flags=(-DZORBIN_SANITIZE=OFF -DZORBIN_TESTS=OFF -DZORBIN_BENCH=OFF -DZORBIN_WERROR=ON) ;;
  player)  dir=build; flags=(-DZORBIN_SANITIZE=OFF -DZORBIN_TESTS=OFF -DZORBIN_BENCH=OFF -DZORBIN_WERROR=OFF) ;;
  *) echo "usage: $0 [plain|asan|release|player]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
