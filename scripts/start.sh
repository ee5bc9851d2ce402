#!/usr/bin/env bash
# Sets everything up and starts Zorbin on a ready demo machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh plain
echo "Built programs in build/bin:"
ls build/bin
