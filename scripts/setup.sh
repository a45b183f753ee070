#!/usr/bin/env bash
# Shared set-up of ./run and ./test: make sure the Debian packages the build
# needs are present, installing them when we are root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libsqlite3-dev libcli11-dev nlohmann-json3-dev libtweeny-dev
  libgtest-dev libbenchmark-dev
  gettext
  fonts-dejavu-core xvfb xauth valgrind
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "setup: missing packages; install them with:"
    echo "sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi
