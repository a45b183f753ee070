#!/usr/bin/env bash
# Shared set-up of ./run and ./test: make sure the Debian packages are
# present, installing them when we are root. Without arguments only what
# building and playing need (./run); with --test also what the tests,
# benchmarks and checks use (./test).
set -euo pipefail

# Building the game and running it.
packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libsqlite3-dev libcli11-dev nlohmann-json3-dev libtweeny-dev libpixman-1-dev
  libfontconfig-dev
  gettext
  fonts-dejavu-core
)
# The tests and checks on top: GoogleTest and Google Benchmark, the virtual
# display of the window tests (with a window manager to frame the window
# and tools to look at it and at what it shows), valgrind's memcheck, and the checks of the
# installed desktop entry, metainfo and manual page.
test_packages=(
  libgtest-dev libbenchmark-dev
  xvfb xauth valgrind xdotool x11-utils openbox imagemagick
  desktop-file-utils appstream groff-base
)

if [[ "${1:-}" == "--test" ]]; then
  packages+=("${test_packages[@]}")
elif [[ -n "${1:-}" ]]; then
  echo "setup: unknown argument $1 (give --test or nothing)" >&2
  exit 2
fi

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
