#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine, in a Wine prefix of the build's own
# that is made on first use (one maker at a time; the others wait for it).
#   wine-run.sh --prefix DIR [--dpi N] [--qtest | --new-desktop] PROGRAM.exe [ARGUMENTS]
# --dpi: Windows' display density (LogPixels) in that prefix from now on.
# --qtest: the program is a QtTest test. Without a console Qt Test writes
# its log to the Windows debugger, so it goes to a file, printed after.
# --new-desktop: Wine's desktop shows on the display its first program
# had; the prefix's server is ended first, so that it shows on this one.
set -euo pipefail

prefix=
qtest=
new_desktop=
dpi=
while [ $# -gt 0 ]; do
    case $1 in
        --prefix) prefix=$2; shift 2 ;;
        --qtest) qtest=1; shift ;;
        --new-desktop) new_desktop=1; shift ;;
        --dpi) dpi=$2; shift 2 ;;
        *) break ;;
    esac
done
[ -n "$prefix" ] && [ $# -gt 0 ] || { echo "usage: $0 --prefix DIR [--qtest] PROGRAM [ARGS]" >&2; exit 2; }

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko to offer (their dialogs would wait for a click), no
# menu entries written to the host's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine keeps the host's QT_ variables from Windows programs (they are meant
# for the host's Qt) and passes them on when they are written WINEQT_.
while IFS= read -r name; do
    export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
# Debian's 64-bit loader, called by its own name: the wine command in
# front of it warns on every start that the 32-bit one is missing, which
# 64-bit programs do not need.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine

mkdir -p "$(dirname "$prefix")"
# The prefix's server and services outlive any one program; started on
# nothing, they hold no caller's output open (CTest would wait for them).
if [ ! -f "$prefix/system.reg" ]; then
    (
        flock 9
        if [ ! -f "$prefix/system.reg" ]; then
            "$wine" wineboot --init >/dev/null 2>&1
            # Made once the server has written the registry and gone.
            wineserver -w
        fi
    ) 9>"$prefix.lock"
fi
# A server whose persistence runs out as it is asked can end under the
# caller: asked again, a new one starts.
start_server() {
    local attempt
    for attempt in 1 2 3; do
        wineserver -p30 </dev/null >/dev/null 2>&1 || true
        "$wine" wineboot </dev/null >/dev/null 2>&1 && return 0
    done
    echo "wine-run.sh: Wine's server for $prefix did not start (wineboot failed three times)" >&2
    return 1
}
[ -z "$new_desktop" ] || wineserver -k 2>/dev/null || true
start_server
# Read at a program's start, so the server and its desktop start again
# after a change; both keys, the user's and the machine's, carry it.
if [ -n "$dpi" ] && ! grep -qF "$(printf '"LogPixels"=dword:%08x' "$dpi")" "$prefix/user.reg"; then
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    "$wine" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null || true
    start_server
fi

if [ -z "$qtest" ]; then
    exec "$wine" "$@"
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$wine" "$@" -o "Z:${log},txt" || status=$?
cat "$log"
if [ "$status" != 0 ] && [ ! -s "$log" ]; then
    echo "wine-run.sh: $1 ended with status $status and wrote no test log" >&2
fi
exit "$status"
