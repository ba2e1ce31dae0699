#!/bin/sh
# The demo: installs what is missing, builds the till and the fake backend
# (nothing else), starts the fake backend on loopback with its demo business,
# and opens the till against it.
#
#   sh scripts/run-till.sh [--fresh] [till arguments...]
#
# The till keeps its database and its secure store in a demo home of its own
# (a private D-Bus session with its own gnome-keyring), never in yours; the
# fake backend keeps its pairings, tokens and sales there too, so a second
# run goes straight to the PIN. --fresh forgets all of it first.
# VANTREL_DEMO_HOME=<dir> puts the demo home elsewhere
#   (default ~/.local/state/vantrel-demo).
# FAKE_BACKEND_PORT=<port> serves the fake backend on another port (default 18080).
# VANTREL_BUILD_DIR=<dir> uses an existing build instead of building build/.
set -e
cd "$(dirname "$0")/.."
root=$PWD

if [ -z "$VANTREL_IN_DEMO_SESSION" ]; then
  if [ -n "$VANTREL_BUILD_DIR" ]; then
    build="$VANTREL_BUILD_DIR"
  else
    sh scripts/deps.sh
    sh scripts/build.sh vantrel app fake_backend_server
    build=build
  fi
  export VANTREL_BUILD_DIR="$(cd "$build" && pwd)"
  export VANTREL_IN_DEMO_SESSION=1
  exec dbus-run-session -- sh "$root/scripts/run-till.sh" "$@"
fi

demo_home="${VANTREL_DEMO_HOME:-${XDG_STATE_HOME:-$HOME/.local/state}/vantrel-demo}"
if [ "$1" = "--fresh" ]; then
  shift
  rm -rf "$demo_home"
fi
mkdir -p "$demo_home/run" && chmod 700 "$demo_home/run"
export HOME="$demo_home" XDG_DATA_HOME="$demo_home/.local/share" XDG_CONFIG_HOME="$demo_home/.config" \
  XDG_RUNTIME_DIR="$demo_home/run"
# The demo keyring's password; it guards only this demo's keyring.
printf '%s' "${VANTREL_DEMO_KEYRING_PASSWORD:-vantrel-demo}" \
  | gnome-keyring-daemon --unlock --components=secrets >"$demo_home/run/keyring.env"
eval "$(cat "$demo_home/run/keyring.env")"
export GNOME_KEYRING_CONTROL

port="${FAKE_BACKEND_PORT:-18080}"
log="$demo_home/run/fake-backend.log"
"$VANTREL_BUILD_DIR/tools/fake_backend/fake_backend_server" "$port" --state "$demo_home/fake-backend" >"$log" 2>&1 &
backend=$!
trap 'kill $backend 2>/dev/null' EXIT INT TERM
tries=0
until grep -q "pairing code" "$log" 2>/dev/null; do
  if ! kill -0 $backend 2>/dev/null || [ $tries -ge 100 ]; then
    echo "The fake backend did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done

cat <<MSG

  Fake backend: http://127.0.0.1:$port/api/v1 (demo business)
  Pair the till with the code   DEMO-1234   (first run only)
  Then sign in as Asha Rao with PIN 123456
    (or Ravi Kumar 111111, Meena Iyer 222222)
  Demo data of the till and the backend: $demo_home  (--fresh starts over)

MSG

export VANTREL_API_BASE="http://127.0.0.1:$port/api/v1"
export VANTREL_RELEASE_MANIFEST="http://127.0.0.1:$port/releases/pos/latest.json"
"$VANTREL_BUILD_DIR/host/vantrel" "$@"
