#!/bin/sh
# Configures and builds into build/: everything, or only the targets named
#   sh scripts/build.sh [target...]
set -e
cd "$(dirname "$0")/.."
# One cache per user, paths taken relative to the checkout, so another clone
# of the tree (CI's) reuses what this one compiled.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build -j"$(nproc)" --target "$@"
else
  cmake --build build -j"$(nproc)"
fi
