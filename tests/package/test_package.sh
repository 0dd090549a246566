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

lintian --display-info "$deb" > "$out/lintian.log" 2>&1 || true
if grep -E '^(E|W):' "$out/lintian.log"; then
    echo "lintian reports errors or warnings"
    exit 1
fi
# German words read as English typos would show as spelling tags.
if grep -E 'spelling-error|typo' "$out/lintian.log"; then
    echo "lintian reads German text as English"
    exit 1
fi
grep -E '^(I|P|N):' "$out/lintian.log" || true

dpkg-deb -x "$deb" "$out/root"
appstreamcli validate --pedantic --no-net "$out"/root/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$out"/root/usr/share/applications/*.desktop
# A software centre lists the program under the name its menu entry shows.
menu_name=$(sed -n 's/^Name=//p' "$out"/root/usr/share/applications/*.desktop)
centre_name=$(sed -n 's|^ *<name>\(.*\)</name>$|\1|p' "$out"/root/usr/share/metainfo/*.metainfo.xml)
[ "$menu_name" = "Lichtbrechung" ] && [ "$centre_name" = "$menu_name" ] || {
    echo "names differ: menu '$menu_name', software centre '$centre_name'"; exit 1; }
echo "desktop entry valid"
# The English page is the default, the German one is found under de; each
# renders without a warning and names the program in its own language.
for page in man1:"lichtbrechung - show how a ray of light" de/man1:"lichtbrechung - zeigt die Brechung"; do
    file="$out/root/usr/share/man/${page%%:*}/lichtbrechung.1.gz"
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" > /dev/null 2> "$out/man.log"
    if [ -s "$out/man.log" ]; then
        cat "$out/man.log"
        exit 1
    fi
    whatis=$(lexgrog "$file" | sed 's/^[^:]*: "\(.*\)"$/\1/')
    case "$whatis" in
        "${page#*:}"*) echo "${page%%:*}: $whatis" ;;
        *) echo "${page%%:*}: unexpected NAME line: $whatis"; exit 1 ;;
    esac
done
echo "manual pages render without warnings"
