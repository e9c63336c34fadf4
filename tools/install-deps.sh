#!/usr/bin/env bash
# Installs the Debian packages the client, the local server, the tests and the benchmarks need.
# Only what is missing is installed; as a non-root user it goes through sudo.
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build pkg-config
  # the house style of the C++ files, checked by the "format" test
  clang-format
  # window, input, 2D rendering, images, text shaping (SDL2_ttf uses HarfBuzz), audio
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  # right-to-left reordering and Arabic/Persian letter forms
  libfribidi-dev
  # fonts covering Latin, Cyrillic, Hebrew, Arabic, Devanagari, Korean and Japanese
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  # JSON documents, URLs, and the WebSocket/HTTP stack of the socket and the local server
  libboost1.81-dev libboost-json1.81-dev libboost-url1.81-dev libssl-dev
  # REST client with time-outs, multipart bodies and TLS
  libcurl4-openssl-dev
  # the key/value store and the local server's state
  libsqlite3-dev sqlite3
  # protected credential storage, and a private keyring for the tests
  libsecret-1-dev gnome-keyring dbus dbus-x11 libsecret-tools
  # asset-pack archives
  libzip-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
