#!/bin/sh
# Installs what is missing, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in their own folder, and runs every test.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
# One cache per user, paths taken relative to the checkout, so another clone
# of the tree (CI's) reuses what this one compiled.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$PWD"
# Files compiled with a precompiled header are cached only with this.
export CCACHE_SLOPPINESS="pch_defines,time_macros"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$(nproc)"
cd build-sanitize
# Qt keeps some allocations for the life of the process; leak reports would
# be its noise, not ours.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
