#!/usr/bin/env bash
# Runs inside the private D-Bus session of test.sh: unlocks a throw-away keyring, runs CTest,
# then the headless smoke run of the client.
set -euo pipefail
BUILD_DIR=$1

if command -v gnome-keyring-daemon >/dev/null; then
  # The keyring's password is only for this throw-away keyring in the temporary home.
  eval "$(printf 'test-keyring' | gnome-keyring-daemon --unlock --components=secrets)" || true
  export GNOME_KEYRING_CONTROL
  export ZAVIK_TEST_SECRET_SERVICE=1
fi

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"

if [ -x "$BUILD_DIR/zavik" ]; then
  echo "smoke: headless start of the client"
  "$BUILD_DIR/zavik" --headless --data-dir "$ZAVIK_TEST_TMP/smoke" --frames 120 >"$ZAVIK_TEST_TMP/smoke.log" 2>&1 \
    || { cat "$ZAVIK_TEST_TMP/smoke.log"; echo "smoke: the client failed"; exit 1; }
  tail -n 5 "$ZAVIK_TEST_TMP/smoke.log"
fi
