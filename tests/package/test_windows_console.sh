#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program started from a console (Wine's cmd on a terminal of
# its own, made by script(1)) answers there: --help and --version, and a
# wrong argument with exit status 2, every character of the German texts
# as it is written.
#   test_windows_console.sh PROGRAM.exe VERSION WINE-RUN...
set -euo pipefail
program=$(realpath "$1")
version=$2
shift 2
wine_run=$(printf '%q ' "$@")
windows_path="Z:${program//\//\\}"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
export LANG=C.UTF-8
failed=0

# What the console showed, without the terminal's control sequences and
# without spaces (Wine's console moves the cursor over some of them).
shown() { sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$out" | tr -d ' \r'; }

check() {
    local argument=$1 status=$2
    shift 2
    local got=0
    script -qec "$wine_run cmd /c '$windows_path' $argument" "$out" >/dev/null 2>&1 </dev/null || got=$?
    if [ "$got" != "$status" ]; then
        echo "$argument: exit status $got, not $status"; failed=1
    fi
    for text in "$@"; do
        if ! shown | grep -qF -- "$text"; then
            echo "$argument: the console does not show \"$text\"; it showed:"; shown; failed=1
        fi
    done
}

check --version 0 "lichtbrechung$version"
check --help 0 "Aufruf:lichtbrechung[OPTION]" "anderebenenGrenzflächezweierdurchsichtiger" \
    "lichtbrechungläuftaufdemWindows-Desktop."
check --bogus 2 "lichtbrechung:UnbekanntesArgument„--bogus“(Hilfemit--help)."
exit $failed
