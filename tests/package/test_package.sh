#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build folder and checks it as a
# distribution would: lintian reports no error and no warning, and the
# AppStream metadata, the desktop entry and the manual page it installs are
# valid.   test_package.sh BUILD-FOLDER
set -euo pipefail
build=$(realpath "$1")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" > "$out/cpack.log" || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
echo "package: $(basename "$deb")"

lintian "$deb" > "$out/lintian.log" 2>&1 || true
if grep -E '^(E|W):' "$out/lintian.log"; then
    echo "lintian reports errors or warnings"
    exit 1
fi
grep -E '^(I|P|N):' "$out/lintian.log" || true

dpkg-deb -x "$deb" "$out/root"
appstreamcli validate --pedantic --no-net "$out"/root/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$out"/root/usr/share/applications/*.desktop
echo "desktop entry valid"
man --warnings -l "$out/root/usr/share/man/man1/lichtbrechung.1.gz" > /dev/null 2> "$out/man.log"
if [ -s "$out/man.log" ]; then
    cat "$out/man.log"
    exit 1
fi
echo "manual page renders without warnings"
