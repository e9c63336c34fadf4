#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite with CTest and a headless smoke
# run of the client. The credential-store tests run against a private D-Bus session with its
# own unlocked gnome-keyring, so they never touch the user's keyring.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja
cmake --build "$BUILD_DIR" -j "$(nproc)"

export ZAVIK_TEST_TMP
ZAVIK_TEST_TMP=$(mktemp -d)
trap 'rm -rf "$ZAVIK_TEST_TMP"' EXIT

# Everything the suites run lives in a private home: keyring, data and cache directories.
export HOME="$ZAVIK_TEST_TMP/home" XDG_DATA_HOME="$ZAVIK_TEST_TMP/home/.local/share" \
       XDG_CACHE_HOME="$ZAVIK_TEST_TMP/home/.cache" XDG_RUNTIME_DIR="$ZAVIK_TEST_TMP/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

dbus-run-session -- bash tools/run-tests-in-session.sh "$BUILD_DIR"
