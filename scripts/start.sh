#!/usr/bin/env bash
# Sets up and starts Zorbin: installs what building and playing need,
# builds the programs (no tests), and starts the front end.
#   scripts/start.sh               a ready demo machine in ./machine, made once
#   scripts/start.sh OPTIONS...    the player's command, build/bin/zorbin OPTIONS
#                                  (your own machine: --wads DIR, --iwad FILE, ...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh player
scripts/build.sh player
if [ $# -gt 0 ]; then
  exec build/bin/zorbin "$@"
fi
build/bin/dosmachine demo "$root/machine"
export LANG=C.UTF-8
exec build/bin/dosmachine run --machine "$root/machine" --cwd 'C:\ZORBIN' --type ZORBIN.EXE --once
