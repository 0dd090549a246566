#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for Windows x86-64 once: static, release, with mingw-w64 (POSIX
# threads), from Debian's own source of the Qt this machine has, so that the
# host's moc, rcc and uic serve the cross build. Only what the program and
# its tests need is built. It is kept in /var/cache/lichtbrechung/qt-windows
# ($LICHTBRECHUNG_QT_WINDOWS chooses another place) and made anew when the
# recipe below changes. Prints the folder it is in.
#
# Nothing but Debian packages is downloaded: the source comes through apt,
# from the archive and suites apt already uses, with a deb-src list of its
# own that leaves the machine's apt configuration alone.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=debian-archive.sh
source "$source_dir/scripts/debian-archive.sh"
prefix=${LICHTBRECHUNG_QT_WINDOWS:-/var/cache/lichtbrechung/qt-windows}
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
# Debian's source lacks the tablet library; Qt 6.4 fails to link without
# Direct2D, so it stays. Qt Test stays: the Windows tests need it.
features=(-no-opengl -no-dbus -no-feature-tabletevent -no-feature-network -no-feature-sql -no-feature-xml
          -no-feature-printsupport -no-feature-concurrent -no-feature-vulkan)
# Bump the first field when the way Qt is built changes.
recipe="1 qt6-base $version static release ${features[*]} $(sha256sum "$source_dir/cmake/mingw-w64-x86_64.cmake" | cut -c1-16)"

if [ "$(cat "$prefix/.lichtbrechung-recipe" 2>/dev/null)" = "$recipe" ]; then
    echo "$prefix"
    exit 0
fi
if [ "$(id -u)" != 0 ]; then
    exec sudo --preserve-env=LICHTBRECHUNG_QT_WINDOWS "$0" "$@"
fi

work=$(mktemp -d /var/tmp/lichtbrechung-qt-windows.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The source of the machine's own Qt, from the archive its apt uses.
src=$(fetch_debian_source "$work" qt6-base "$version")

# Debian keeps the host Qt's CMake packages under its multiarch triplet.
host_cmake=$(dirname "$(dirname "$(find /usr/lib -path '*/cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake' | head -n 1)")")

start=$(date +%s)
mkdir "$work/build"
(cd "$work/build" && "$src/configure" -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr \
    -release -static -static-runtime -nomake tests -nomake examples "${features[@]}" \
    -- -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    > configure.log)
cmake --build "$work/build" --parallel "$(nproc)"
# The recipe is written last: an install cut short is made anew next time.
rm -rf "$prefix"
cmake --install "$work/build" > /dev/null
echo "$recipe" > "$prefix/.lichtbrechung-recipe"
echo "Qt for Windows built in $(( ($(date +%s) - start) / 60 )) minutes" >&2
echo "$prefix"
