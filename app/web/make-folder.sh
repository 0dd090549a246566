#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts together the folder a web server serves: the start page, the
# program, Qt's loader, the manifest with its icons and the service worker,
# with gzip and brotli copies of what is large; the page the program
# leaves behind when it ends comes from the platform's folder.
#   make-folder.sh SOURCE-FOLDER PROGRAM-FOLDER OUT-FOLDER END-PAGE-SCRIPT
set -eu
src=$1 program=$2 out=$3 end_page=$4

rm -rf "$out"
mkdir -p "$out"
cp "$program/lichtbrechung.js" "$program/lichtbrechung.wasm" "$program/qtloader.js" "$out/"
cp "$src/start.js" "$end_page" "$src/manifest.webmanifest" "$src/../data/lichtbrechung.svg" "$out/"
for size in 180 192 512; do
    rsvg-convert -w $size -h $size "$src/../data/lichtbrechung.svg" -o "$out/icon-$size.png"
done
sed "s/@WASM_BYTES@/$(stat -c %s "$out/lichtbrechung.wasm")/" "$src/index.html" > "$out/index.html"

# Every file the page needs, kept by the service worker under a name that
# changes with any of them.
files='"./"'
for f in $(cd "$out" && ls); do
    files="$files, \"$f\""
done
stamp=$(cd "$out" && cat $(ls) | sha256sum | cut -c1-16)
sed -e "s/@STAMP@/$stamp/" -e "s|@FILES@|$files|" "$src/sw.js" > "$out/sw.js"

for f in lichtbrechung.wasm lichtbrechung.js qtloader.js; do
    gzip -9 -n -k "$out/$f"
    if command -v brotli > /dev/null; then
        brotli -q 11 -k "$out/$f"
    fi
done
