#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Idempotent: apt-get only installs what is missing.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config git
  clang libclang-rt-14-dev
  libicu-dev libplist-dev uuid-dev
  googletest libgmock-dev libgtest-dev libbenchmark-dev
  nlohmann-json3-dev
  libpng-dev libjpeg62-turbo-dev libturbojpeg0-dev
  libcairo2-dev libpango1.0-dev fonts-inter fonts-comfortaa
  python3
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
