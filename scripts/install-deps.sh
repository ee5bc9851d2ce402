#!/usr/bin/env bash
# Installs the Debian packages the project needs. Runs apt-get only for what
# is missing; uses sudo when not root.
#   scripts/install-deps.sh          everything: building, testing, playing
#   scripts/install-deps.sh player   only what building and playing need
set -euo pipefail
player_packages=(
  g++ make cmake
  libncurses-dev
  chocolate-doom freedoom
)
developer_packages=(
  build-essential pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  tmux crispy-doom dsda-doom deutex
  eureka xvfb xauth
  clang-14 libclang-rt-14-dev
  util-linux strace
)
case "${1:-all}" in
  player) packages=("${player_packages[@]}") ;;
  all) packages=("${player_packages[@]}" "${developer_packages[@]}") ;;
  *) echo "usage: $0 [player]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
