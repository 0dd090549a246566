#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A Qt program for the browser as a folder a web server serves: Qt's own
# page for it as index.html, its module and scripts, with gzip and brotli
# copies made as make-folder.sh makes the program's.
#   make-bench-folder.sh NAME PROGRAM-FOLDER OUT-FOLDER
set -eu
name=$1 program=$2 out=$3

rm -rf "$out"
mkdir -p "$out"
cp "$program/$name.html" "$out/index.html"
cp "$program/$name.js" "$program/$name.wasm" "$program/qtloader.js" "$program/qtlogo.svg" "$out/"
for f in "$name.wasm" "$name.js" qtloader.js; do
    gzip -9 -n -k "$out/$f"
    if command -v brotli > /dev/null; then
        brotli -q 11 -k "$out/$f"
    fi
done
