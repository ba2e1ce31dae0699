#!/bin/sh
# Cross-compiles the host's Qt-free Windows files and its resource script
# with mingw-w64, into one probe program that is linked but never run
# (Debian has no mingw Qt, so the Qt side of the host builds on Linux only).
#   sh scripts/cross-windows.sh <output folder>
# Exits 77 (a skip for ctest) when the cross compiler is missing.
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-windows}"
cxx=x86_64-w64-mingw32-g++-posix
windres=x86_64-w64-mingw32-windres
if ! command -v $cxx >/dev/null 2>&1 || ! command -v $windres >/dev/null 2>&1; then
  echo "mingw-w64 is not installed (sh scripts/deps.sh installs it)" >&2
  exit 77
fi
mkdir -p "$out"
host="$root/host"
$windres -I "$host/windows" -O coff -o "$out/vantrel_res.o" "$host/windows/vantrel.rc"
$cxx -std=c++20 -Wall -Wextra -Werror -D_WIN32_WINNT=0x0A00 -DUNICODE -D_UNICODE -I "$host" \
  -o "$out/vantrel_windows_probe.exe" \
  "$root/tests/host/windows_link_probe.cpp" "$host/windows/console.cpp" "$host/windows/com_apartment.cpp" \
  "$host/windows/command_line.cpp" "$host/windows/monitor.cpp" "$host/windows/title_bar.cpp" \
  "$host/engine_project.cpp" "$host/window_placement.cpp" "$host/utf16_text.cpp" "$host/title_bar_choice.cpp" \
  "$out/vantrel_res.o" -mwindows -static -lole32 -lshell32 -ladvapi32 -ldwmapi -lshcore -luser32
echo "Windows host files and resources built: $out/vantrel_windows_probe.exe"
