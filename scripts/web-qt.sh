#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for WebAssembly once: static, release, single-threaded, from
# Debian's own source of the Qt this system has, with Debian's emscripten;
# the system's moc, rcc and uic serve the cross build. Runs in the Debian 13
# root (make web-qt mounts the kept folder there as /opt/qt-web) and prints
# the folder. The patches in web-qt-patches/ are applied in the order of
# their names; they are part of the recipe, so a changed patch builds Qt
# anew.
#   web-qt.sh [PREFIX]      (default /opt/qt-web)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=debian-archive.sh
source "$source_dir/scripts/debian-archive.sh"
prefix=${1:-/opt/qt-web}
version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
emscripten=$(dpkg-query -W -f='${Version}' emscripten)
# OpenGL ES stays: Qt's backing store for the browser draws with it. JPEG
# (three builds of libjpeg), the graphics view and PDF are not used either,
# and go to keep the first build short on two cores.
features=(-no-feature-thread -no-dbus -no-feature-network -no-feature-sql -no-feature-xml -no-feature-printsupport
          -no-feature-concurrent -no-feature-vulkan -no-feature-jpeg -no-feature-graphicsview -no-feature-pdf)
shopt -s nullglob
patches=$(cat /dev/null "$source_dir"/scripts/web-qt-patches/*.patch | sha256sum | cut -c1-16)
# Bump the first field when the way Qt is built changes.
recipe="1 qt6-base $version emscripten $emscripten static release ${features[*]} patches $patches"

# Qt's configure, and every program's, wants an emsdk: a folder with its
# .emscripten and the compiler under upstream/emscripten is all they look
# at. It is kept beside Qt (make web points EMSDK at it).
make_emsdk() {
    mkdir -p "$prefix/emsdk/upstream"
    ln -sfn /usr/share/emscripten "$prefix/emsdk/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" > "$prefix/emsdk/.emscripten"
}
export EMSDK=$prefix/emsdk
make_emsdk

if [ "$(cat "$prefix/.lichtbrechung-recipe" 2>/dev/null)" = "$recipe" ]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d /var/tmp/lichtbrechung-qt-web.XXXXXX)
trap 'rm -rf "$work"' EXIT


# The source of the root's own Qt, from the archive its apt uses.
src=$(fetch_debian_source "$work" qt6-base "$version")
# A step that fails shows the end of its log.
logged() {
    local log=$1
    shift
    "$@" > "$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
}
for patch in "$source_dir"/scripts/web-qt-patches/*.patch; do
    echo "web-qt: applying $(basename "$patch")" >&2
    patch -d "$src" -p1 --forward --batch < "$patch" >&2
done

host_cmake=$(dirname "$(dirname "$(find /usr/lib -path '*/cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake' | head -n 1)")")

start=$(date +%s)
mkdir "$work/build"
(cd "$work/build" && logged configure.log "$src/configure" -prefix "$prefix" -platform wasm-emscripten \
    -qt-host-path /usr -release -static -nomake tests -nomake examples "${features[@]}" \
    -- -DQT_HOST_PATH_CMAKE_DIR="$host_cmake")
logged "$work/build/build.log" cmake --build "$work/build" --parallel "$(nproc)"
# The recipe is written last: an install cut short is made anew next time.
find "$prefix" -mindepth 1 -delete
make_emsdk
cmake --install "$work/build" > /dev/null
echo "$recipe" > "$prefix/.lichtbrechung-recipe"
echo "Qt for the browser built in $(( $(date +%s) - start )) s, $(du -sm "$prefix" | cut -f1) MB" >&2
echo "$prefix"
