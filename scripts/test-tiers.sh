#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make test: every test in four builds and in the browser. The Debian 13
# one runs in its root beside the normal, sanitized and Windows ones, which
# run one after the other here; the browser's tier builds and runs in the
# same root, so it follows the Debian 13 one there (two runs in one root
# would clash). Their output is kept in logs and printed when they have
# ended, so no two tiers' lines mix.
#   test-tiers.sh BUILD-FOLDER
set -u

make=${MAKE:-make}
log=${1:-build}/test-debian13.log
web_log=${1:-build}/test-web.log
mkdir -p "$(dirname "$log")"
rm -f "$web_log.status"

# The Debian 13 root's tiers, one after the other; the second's status in a file.
(
    $make --no-print-directory test-debian13 >"$log" 2>&1
    status=$?
    $make --no-print-directory test-web >"$web_log" 2>&1
    echo $? > "$web_log.status"
    exit $status
) &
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
web=$(cat "$web_log.status" 2>/dev/null || echo 1)
echo
echo "==== The browser (Chromium), from $web_log"
cat "$web_log"
echo
verdict() { [ "$1" = 0 ] && echo passed || echo "FAILED ($1)"; }
echo "make test: normal build $(verdict $plain), sanitizers $(verdict $sanitized), Windows $(verdict $windows)," \
     "Debian 13 $(verdict $debian), browser $(verdict $web)"
[ "$plain" = 0 ] && [ "$sanitized" = 0 ] && [ "$windows" = 0 ] && [ "$debian" = 0 ] && [ "$web" = 0 ]
