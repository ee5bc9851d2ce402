#!/usr/bin/env bash
# Builds one configuration: scripts/build.sh [plain|asan]
#   plain -> build/       (programs in build/bin)
#   asan  -> build-asan/  (AddressSanitizer + UndefinedBehaviorSanitizer)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-plain}
jobs=${JOBS:-$(nproc)}
case "$kind" in
  plain) dir=build; flags=(-DZORBIN_SANITIZE=OFF) ;;
  asan)  dir=build-asan; flags=(-DZORBIN_SANITIZE=ON -DZORBIN_BENCH=OFF -DZORBIN_HEAVY_TESTS=OFF) ;;
  *) echo "usage: $0 [plain|asan]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
