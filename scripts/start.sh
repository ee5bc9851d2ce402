#!/usr/bin/env bash
# Sets everything up and starts Zorbin on a ready demo machine:
# installs what is missing, builds, makes the demo machine once (./machine)
# and starts it with the front end typed at its prompt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh plain
build/bin/dosmachine demo "$root/machine"
export LANG=C.UTF-8
exec build/bin/dosmachine run --machine "$root/machine" --cwd 'C:\ZORBIN' --type ZORBIN.EXE --once
