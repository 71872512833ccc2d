#!/usr/bin/env bash
# Installs every Debian 12 package the build, the game and the tests need.
# Idempotent: packages already present are skipped and apt-get update runs at most once.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config
  # window, GL, audio
  libsdl2-dev libsdl2-mixer-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  # libraries
  libstb-dev libglm-dev libbullet-dev librecast-dev nlohmann-json3-dev libsimdjson-dev
  libssl-dev libcurl4-openssl-dev libboost-stacktrace-dev libpcre2-dev libpugixml-dev
  # fonts (Latin and CJK)
  fonts-wqy-microhei
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev python3 python3-pyftpdlib
)

if [[ "${1:-}" == "--arm64" ]]; then
  PACKAGES+=(qemu-user g++-aarch64-linux-gnu)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
