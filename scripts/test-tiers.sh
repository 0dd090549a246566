#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make test: every test in four builds. The Debian 13 one runs in its root
# beside the other three, which run one after the other here; its output is
# kept in a log and printed when it has ended, so no two tiers' lines mix.
#   test-tiers.sh BUILD-FOLDER
set -u

make=${MAKE:-make}
log=${1:-build}/test-debian13.log
mkdir -p "$(dirname "$log")"

$make --no-print-directory test-debian13 >"$log" 2>&1 &
debian13=$!
# An interrupted run takes the Debian 13 tier with it.
trap 'kill "$debian13" 2>/dev/null; exit 130' INT TERM

$make --no-print-directory test-plain
plain=$?
$make --no-print-directory test-sanitized
sanitized=$?
$make --no-print-directory test-windows
windows=$?
wait "$debian13"
debian=$?

echo
echo "==== Debian 13 (Qt 6.8), from $log"
cat "$log"
echo
verdict() { [ "$1" = 0 ] && echo passed || echo "FAILED ($1)"; }
echo "make test: normal build $(verdict $plain), sanitizers $(verdict $sanitized), Windows $(verdict $windows)," \
     "Debian 13 $(verdict $debian)"
[ "$plain" = 0 ] && [ "$sanitized" = 0 ] && [ "$windows" = 0 ] && [ "$debian" = 0 ]
