#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the portable zip from the Windows build folder and checks it as a
# school would use it: unpacked anywhere, the program runs from there under
# Wine, needs no library beside it but Windows' own, and says in its file
# properties, in German, what it is.
#   test_windows_zip.sh BUILD-FOLDER WINE-RUN...
set -euo pipefail
build=$(realpath "$1")
shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$out" > "$out/cpack.log" || { cat "$out/cpack.log"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
zip="$out/lichtbrechung-$version-windows-x86_64.zip"
[ -f "$zip" ] || { echo "no $(basename "$zip")"; ls "$out"; exit 1; }
echo "package: $(basename "$zip")"

mkdir "$out/stick"
unzip -q "$zip" -d "$out/stick"
contents=$(cd "$out/stick" && find . -type f | sort | tr '\n' ' ')
[ "$contents" = "./LICENSE.txt ./lichtbrechung.exe " ] || { echo "the zip holds: $contents"; exit 1; }
cmp -s "$out/stick/LICENSE.txt" "$(dirname "$0")/../../LICENSE" || { echo "LICENSE.txt is not the licence"; exit 1; }

# Windows' own libraries only: no runtime or Qt library to ship beside it.
foreign=$(x86_64-w64-mingw32-objdump -p "$out/stick/lichtbrechung.exe" | sed -n 's/^\s*DLL Name: //p' |
          grep -viE '^(advapi32|authz|comdlg32|d3d11|d3d9|dwmapi|dwrite|dxgi|gdi32|imm32|kernel32|msvcrt|netapi32|ole32|oleaut32|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32|api-ms-win-[a-z0-9-]+)\.dll$' || true)
[ -z "$foreign" ] || { echo "needs libraries Windows lacks: $foreign"; exit 1; }

# The German description in the file's version information (UTF-16).
python3 - "$out/stick/lichtbrechung.exe" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
for text in ("Lichtbrechung – Brechung des Lichts an einer ebenen Grenzfläche", "Lichtbrechung-Projekt"):
    if text.encode("utf-16-le") not in data:
        sys.exit(f"no \"{text}\" in the version information")
PY

# Run from the unpacked folder, as from a USB stick.
said=$(cd "$out/stick" && "$@" ./lichtbrechung.exe --version | tr -d '\r')
[ "$said" = "lichtbrechung $version" ] || { echo "--version said: $said"; exit 1; }
echo "runs from the unpacked zip: $said"
