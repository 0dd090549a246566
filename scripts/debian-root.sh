#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the project on another Debian release and runs its test suite
# there, in a minimal root made with debootstrap and kept between runs.
#   debian-root.sh RELEASE [MAKE-TARGET...]     (default target: test-plain)
# RELEASE is 13 (trixie, Qt 6.8) or testing (whatever Debian testing has
# now; it moves, so its root is brought up to date at every run).
#
# The root lives in /var/cache/lichtbrechung/debian13 or .../debian-testing
# ($LICHTBRECHUNG_DEBIAN13_ROOT or $LICHTBRECHUNG_DEBIAN_TESTING_ROOT choose
# another place). It is made once, from the Debian archive apt-get uses on
# this machine, and made anew when the recipe below changes; the project's
# own `make deps` installs into it what the project needs, so a changed
# package list refreshes it on the next run.
#
# Qt for the browser ($LICHTBRECHUNG_QT_WEB, see web-qt.sh) is kept outside
# the root, so that a root made anew keeps it, and is mounted there as
# /opt/qt-web; $LICHTBRECHUNG_WEB_OUT is mounted as /root/web-out, where the
# program for the browser is put (make web).
#
# Everything runs in a mount namespace of its own: /proc, /sys and /dev are
# mounted there and nowhere else, so no mount can outlive the run, whether
# it passes, fails or is interrupted.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=debian-archive.sh
source "$source_dir/scripts/debian-archive.sh"
release=${1:-}
case "$release" in
    13) suite=trixie
        root=${LICHTBRECHUNG_DEBIAN13_ROOT:-/var/cache/lichtbrechung/debian13} ;;
    testing) suite=testing
        root=${LICHTBRECHUNG_DEBIAN_TESTING_ROOT:-/var/cache/lichtbrechung/debian-testing} ;;
    *) echo "usage: $0 13|testing [MAKE-TARGET...]" >&2; exit 2 ;;
esac
name=debian$release
[ "$release" = testing ] && name=debian-testing
# Bump when the way the root is made changes; the root is then made anew.
recipe="2 $suite minbase make,ca-certificates"

if [ "$(id -u)" != 0 ]; then
    exec sudo --preserve-env=LICHTBRECHUNG_DEBIAN13_ROOT,LICHTBRECHUNG_DEBIAN_TESTING_ROOT,LICHTBRECHUNG_QT_WEB,LICHTBRECHUNG_WEB_OUT \
        "$0" "$@"
fi
if [ -z "${LICHTBRECHUNG_IN_NAMESPACE:-}" ]; then
    export LICHTBRECHUNG_IN_NAMESPACE=1
    exec unshare --mount --propagation private -- "$0" "$@"
fi

shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(test-plain)


# Processes left running inside the root (a server a test failed to end).
end_processes_in_root() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}; pid=${pid%/root}
        [ "$(readlink "$link" 2>/dev/null)" = "$1" ] && kill -9 "$pid" 2>/dev/null || true
    done
}

unmount_all() {
    end_processes_in_root "$root"
    end_processes_in_root "$root.new"
    # Deepest first; a busy mount is detached lazily.
    local target
    for target in $(findmnt -rn -o TARGET | grep -E "^$root(\.new)?/" | sort -r); do
        umount "$target" 2>/dev/null || umount -l "$target"
    done
}
trap unmount_all EXIT
trap 'exit 130' INT TERM

make_root() {
    local archive
    archive=$(debian_mirror)
    echo "$name: making a Debian $suite root in $root from $archive"
    rm -rf "$root.new"
    mkdir -p "$(dirname "$root")"
    debootstrap --variant=minbase --include=make,ca-certificates "$suite" "$root.new" "$archive" \
        > "$root.debootstrap.log" 2>&1 || {
        tail -n 30 "$root.debootstrap.log"
        echo "$name: debootstrap failed"
        exit 1
    }
    unmount_all
    echo "$recipe" > "$root.new/.lichtbrechung-recipe"
    rm -rf "$root"
    mv "$root.new" "$root"
}

if [ "$(cat "$root/.lichtbrechung-recipe" 2>/dev/null)" != "$recipe" ]; then
    make_root
fi

mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/run"
# /tmp stays on disk until the next run: a failed test leaves its
# screenshots there ($root/tmp).
find "$root/tmp" -mindepth 1 -delete
cp /etc/resolv.conf "$root/etc/resolv.conf"
bind_folder() {
    [ -n "$1" ] || return 0
    mkdir -p "$1" "$root$2"
    mount --bind "$1" "$root$2"
}
bind_folder "${LICHTBRECHUNG_QT_WEB:-}" /opt/qt-web
bind_folder "${LICHTBRECHUNG_WEB_OUT:-}" /root/web-out

# The project as it is checked out (tracked and new files), with its times,
# so that an unchanged file is not compiled again.
rm -rf "$root/root/lichtbrechung"
mkdir -p "$root/root/lichtbrechung"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 -r stat --printf '%n\0' 2>/dev/null |
    tar --null -T - -cf -) | tar -xf - -C "$root/root/lichtbrechung"

# Testing moves: its packages are brought up to date before each run. Its
# Release file says how long it is valid; an archive that is a kept copy
# (a mirror that lags) outlives that, and apt would refuse it.
if [ "$release" = testing ]; then
    echo 'Acquire::Check-Valid-Until "false";' > "$root/etc/apt/apt.conf.d/90lichtbrechung-valid-until"
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        sh -c 'apt-get update -q && apt-get dist-upgrade -y -q' > "$root.upgrade.log" 2>&1 || {
        tail -n 30 "$root.upgrade.log"
        echo "$name: bringing the root up to date failed"
        exit 1
    }
fi

echo "$name: make ${targets[*]} on $(cat "$root/etc/debian_version")"
chroot "$root" /usr/bin/env -i \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
    make -C /root/lichtbrechung BUILD=/root/build JOBS="$(nproc)" "${targets[@]}"
