#!/usr/bin/env bash
# Installs what is missing, builds, starts zavik-server on loopback and the client pointed at
# it. Without a display the client runs headless and prints its start-up.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"

server_pid=""
if [ -x build/zavik-server ]; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/zavik"
  mkdir -p "$data"
  build/zavik-server --port 4000 --db "$data/server.sqlite" &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null' EXIT
  sleep 0.3
fi

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  args=(--headless --frames 240 "${args[@]}")
fi
build/zavik "${args[@]}"
