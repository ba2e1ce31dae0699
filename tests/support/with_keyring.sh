#!/bin/sh
# Runs a test against a real gnome-keyring in a private D-Bus session with a
# throwaway HOME, so the developer's own keyring is never touched.
set -e
if [ -z "$IN_KEYRING_SESSION" ]; then
  export IN_KEYRING_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi
HOME=$(mktemp -d)
export HOME XDG_DATA_HOME="$HOME/.local/share" XDG_RUNTIME_DIR="$HOME/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
eval "$(printf 'test-keyring-password' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
status=0
"$@" || status=$?
rm -rf "$HOME"
exit $status
