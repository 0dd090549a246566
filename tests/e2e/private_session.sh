#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a session bus of its own, with a runtime folder of its
# own. Without XDG_RUNTIME_DIR the AT-SPI bus launcher puts its socket at
# one path per user (~/.cache/at-spi/bus), where the launcher of any other
# session of the same user, running beside it or left over, replaces it.
#   private_session.sh COMMAND [ARGUMENT...]
runtime=$(mktemp -d "${TMPDIR:-/tmp}/lb-session-XXXXXX") || exit 1
XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$@"
status=$?
rm -rf "$runtime"
exit $status
