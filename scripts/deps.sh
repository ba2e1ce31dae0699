#!/bin/sh
# Installs the Debian 12 packages the build, the tests and the till need,
# only those that are missing. mingw-w64 cross-compiles the program's
# Windows files in the tests (scripts/cross-windows.sh).
set -e
PKGS="g++ cmake ninja-build ccache pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libssl-dev
 qcoro-qt6-dev libsqlcipher-dev qtkeychain-qt6-dev nlohmann-json3-dev libphonenumber-dev
 libprotobuf-dev libzint-dev libcups2-dev cups-daemon cups-client cups libcpp-httplib-dev gnome-keyring dbus-bin sqlite3 fonts-dejavu-core
 fonts-urw-base35 poppler-utils zbar-tools
 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
