#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The MSI package as school IT deploys it, under Wine: an older version
# installed silently, this one over it, the installed program started from
# Program Files, then uninstalled with nothing left behind.
#   test_windows_msi.sh BUILD-FOLDER WINE-PREFIX WINE-RUN...
set -euo pipefail
build=$(realpath "$1")
prefix=$2
shift 2
wine_run=("$@")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake --build "$build" --target msi > "$out/build.log" || { cat "$out/build.log"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
msi="$build/lichtbrechung-$version-windows-x86_64.msi"
[ -f "$msi" ] || { echo "no $(basename "$msi")"; exit 1; }
echo "package: $(basename "$msi")"

# What it says of itself, in German.
info=$(msiinfo suminfo "$msi")
for line in "Subject: Lichtbrechung – Brechung des Lichts an einer ebenen Grenzfläche" "Author: Lichtbrechung-Projekt"; do
    grep -qxF "$line" <<<"$info" || { echo "the package's summary lacks \"$line\":"; echo "$info"; exit 1; }
done
properties=$(msiinfo export "$msi" Property)
grep -qP '^ProductLanguage\t1031' <<<"$properties" || { echo "the package is not German"; exit 1; }

# An older version from the same files, as last year's package would be.
(cd "$build/msi" && wixl -a x64 -D Version=0.0.1 -D Exe=lichtbrechung.exe -D License=LICENSE.txt \
    -D Icon=lichtbrechung.ico lichtbrechung.wxs -o "$out/older.msi")

msiexec() { "${wine_run[@]}" msiexec "$@" /qn; }
drive_c="$prefix/drive_c"
folder="$drive_c/Program Files/Lichtbrechung"
installed_versions() {
    "${wine_run[@]}" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
        awk '/DisplayName +REG_SZ +Lichtbrechung$/ {found = 1} /^HKEY/ {found = 0} found && /DisplayVersion/ {print $3}'
}
installed_codes() {
    "${wine_run[@]}" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
        awk '/^HKEY/ {key = $0} /DisplayName +REG_SZ +Lichtbrechung$/ {n = split(key, part, "\\"); print part[n]}'
}
start_menu_entries() {
    find "$drive_c/ProgramData/Microsoft/Windows/Start Menu" "$drive_c/users" -name 'Lichtbrechung.lnk' 2>/dev/null || true
}
# A run cut short earlier may have left a version installed.
for code in $(installed_codes); do
    msiexec /x "$code" >/dev/null 2>&1 || true
done

msiexec /i "Z:$out/older.msi"
[ "$(installed_versions)" = "0.0.1" ] || { echo "the older version is not installed: $(installed_versions)"; exit 1; }
msiexec /i "Z:$msi"
versions=$(installed_versions)
[ "$versions" = "${version}.0" ] || { echo "installed after the upgrade: $versions"; exit 1; }
contents=$(cd "$folder" && find . -type f | sort | tr '\n' ' ')
[ "$contents" = "./LICENSE.txt ./lichtbrechung.exe " ] || { echo "Program Files holds: $contents"; exit 1; }
[ -n "$(start_menu_entries)" ] || { echo "no Start-menu entry"; exit 1; }
said=$("${wine_run[@]}" 'C:\Program Files\Lichtbrechung\lichtbrechung.exe' --version | tr -d '\r')
[ "$said" = "lichtbrechung $version" ] || { echo "the installed program said: $said"; exit 1; }
echo "installed over 0.0.1: $said"

msiexec /x "Z:$msi"
[ ! -e "$folder" ] || { echo "left behind: $(find "$folder")"; exit 1; }
[ -z "$(start_menu_entries)" ] || { echo "Start-menu entry left: $(start_menu_entries)"; exit 1; }
[ -z "$(installed_versions)" ] || { echo "still registered: $(installed_versions)"; exit 1; }
if "${wine_run[@]}" reg query 'HKLM\Software\Lichtbrechung' >/dev/null 2>&1; then
    echo "registry key left: HKLM\\Software\\Lichtbrechung"
    exit 1
fi
echo "uninstalled, nothing left"
