#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Does nothing when all of them are installed already; otherwise updates the package lists
# once and installs what is missing, waiting for another package manager to let go of its
# lock rather than failing at once.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config git
  clang libclang-rt-14-dev
  libicu-dev libplist-dev uuid-dev
  googletest libgmock-dev libgtest-dev libbenchmark-dev
  nlohmann-json3-dev
  libpng-dev libjpeg62-turbo-dev libturbojpeg0-dev
  libcairo2-dev libpango1.0-dev fonts-inter fonts-comfortaa
  # Names in Chinese, Japanese and Korean, and emoji in colour, which the design faces lack.
  fonts-wqy-microhei fonts-noto-color-emoji
  # Names in Thai, Devanagari, Bengali, Tamil, Telugu, Gujarati, Gurmukhi, Kannada, Malayalam,
  # Sinhala, Khmer and Myanmar (one small package of UI faces for them all), and in Ethiopic.
  fonts-noto-ui-core fonts-sil-abyssinica
  python3
)

# How long to wait for the dpkg lock, in seconds.
lock_timeout=600

missing=()
for package in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
  if [ "$status" != "installed" ]; then missing+=("$package"); fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages are installed"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

apt_options=(-o "DPkg::Lock::Timeout=${lock_timeout}")
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get "${apt_options[@]}" update
"${sudo_cmd[@]}" apt-get "${apt_options[@]}" install -y --no-install-recommends "${missing[@]}"
