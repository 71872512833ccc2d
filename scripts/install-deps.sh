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

# Options add what one make target needs: --arm64 the cross build for 64-bit Arm and its test runner,
# --fuzz the compiler and runtime of the fuzz targets.
ARM64=0
for option in "$@"; do
  case "$option" in
    --arm64)
      ARM64=1
      # The target's libraries come from Debian's arm64 packages (multiarch); header-only ones are shared with the
      # host. libsimdjson-dev is not multiarch: the host's header is used with the arm64 runtime library.
      PACKAGES+=(qemu-user g++-aarch64-linux-gnu libc6:arm64 libstdc++6:arm64
                 libssl-dev:arm64 libcurl4-openssl-dev:arm64 libsimdjson14:arm64 libstb-dev:arm64
                 libbullet-dev:arm64 librecast-dev:arm64 libpcre2-dev:arm64 libpugixml-dev:arm64)
      ;;
    --fuzz)
      PACKAGES+=(clang-16 libclang-rt-16-dev)
      ;;
    *)
      echo "install-deps.sh: unknown option $option" >&2
      exit 2
      ;;
  esac
done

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

if [[ $ARM64 -eq 1 ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
