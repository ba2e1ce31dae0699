#!/bin/sh
# Installs what is missing, builds, starts the fake backend on loopback with
# its demo catalog, and opens the till against it.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
sh scripts/build.sh
port="${FAKE_BACKEND_PORT:-18080}"
build/tools/fake_backend/fake_backend_server "$port" &
backend=$!
trap 'kill $backend 2>/dev/null' EXIT INT TERM
VANTREL_API_BASE="http://127.0.0.1:$port/api/v1" build/host/vantrel "$@"
