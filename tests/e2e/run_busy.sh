#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command while N busy loops keep the machine's cores occupied, as
# on a school computer that is busy with other work.
#   run_busy.sh N COMMAND...
set -euo pipefail
n=$1
shift
loops=()
trap 'kill "${loops[@]}" 2>/dev/null || true' EXIT
for _ in $(seq "$n"); do
    sh -c 'while :; do :; done' &
    loops+=($!)
done
"$@"
