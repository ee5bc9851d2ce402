#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and plays with.
# Runs apt-get only for what is missing; uses sudo when not root.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev tmux
  chocolate-doom crispy-doom dsda-doom freedoom deutex
  eureka xvfb xauth
  clang-14 libclang-rt-14-dev
  util-linux strace
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
