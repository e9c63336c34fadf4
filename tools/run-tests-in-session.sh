#!/usr/bin/env bash
# Runs inside the private D-Bus session of test.sh: starts a throw-away gnome-keyring in the
# temporary home, unlocked, so that the credential-store tests exercise the Secret Service; runs
# CTest, then the headless smoke run of the client. The keyring daemon is ended by its PID.
#   dbus-run-session -- bash tools/run-tests-in-session.sh BUILD_DIR
set -euo pipefail
BUILD_DIR=$1
own_tmp=""
if [ -z "${ZAVIK_TEST_TMP:-}" ]; then
  # Run by hand: keep the keyring, data and cache in a private home all the same.
  ZAVIK_TEST_TMP=$(mktemp -d)
  own_tmp=$ZAVIK_TEST_TMP
  export HOME="$ZAVIK_TEST_TMP/home" XDG_DATA_HOME="$ZAVIK_TEST_TMP/home/.local/share" \
         XDG_CACHE_HOME="$ZAVIK_TEST_TMP/home/.cache" XDG_RUNTIME_DIR="$ZAVIK_TEST_TMP/run"
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
export ZAVIK_TEST_TMP

keyring_pid=""
stop_keyring() {
  if [ -n "$keyring_pid" ]; then
    kill "$keyring_pid" 2>/dev/null || true
    wait "$keyring_pid" 2>/dev/null || true
    keyring_pid=""
  fi
}
cleanup() {
  stop_keyring
  if [ -n "$own_tmp" ]; then rm -rf "$own_tmp"; fi
}
trap cleanup EXIT

secrets_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}

if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v gnome-keyring-daemon >/dev/null && command -v dbus-send >/dev/null; then
  # The password only guards this throw-away keyring in the temporary home.
  printf 'test-keyring' | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$ZAVIK_TEST_TMP/keyring.log" 2>&1 &
  keyring_pid=$!
  for _ in $(seq 1 100); do
    secrets_owned && break
    kill -0 "$keyring_pid" 2>/dev/null || break
    sleep 0.1
  done
  if secrets_owned; then
    export ZAVIK_TEST_SECRET_SERVICE=1
  else
    echo "tests: the private keyring did not start; the Secret Service tests are skipped"
    cat "$ZAVIK_TEST_TMP/keyring.log" || true
    stop_keyring
  fi
fi

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"

if [ -x "$BUILD_DIR/zavik" ]; then
  echo "smoke: headless start of the client"
  "$BUILD_DIR/zavik" --headless --data-dir "$ZAVIK_TEST_TMP/smoke" --frames 120 >"$ZAVIK_TEST_TMP/smoke.log" 2>&1 \
    || { cat "$ZAVIK_TEST_TMP/smoke.log"; echo "smoke: the client failed"; exit 1; }
  tail -n 5 "$ZAVIK_TEST_TMP/smoke.log"
fi
