# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that fetch from Debian: the archive the machine's
# apt uses, and a package's source fetched from it with apt's lists kept in
# a folder of the caller's.

# The archive's address, from deb822 or one-line sources, the security
# archive aside.
debian_mirror() {
    local uri
    uri=$(grep -hsE '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v security | head -n 1 || true)
    [ -n "$uri" ] || uri=$(grep -hsE '^deb ' /etc/apt/sources.list | awk '{print $2}' | grep -v security | head -n 1 || true)
    echo "${uri:-http://deb.debian.org/debian}"
}

# PACKAGE=VERSION's source, unpacked in WORK from the system's suite and its
# updates; prints the unpacked folder. A step that fails shows the end of
# its log.
#   fetch_debian_source WORK PACKAGE VERSION
fetch_debian_source() {
    local work=$1 package=$2 version=$3 codename mirror
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(debian_mirror)
    mkdir -p "$work/lists/partial" "$work/parts" "$work/archives/partial"
    cat > "$work/sources.list" <<LIST
deb-src [signed-by=$keyring] $mirror $codename main
deb-src [signed-by=$keyring] $mirror $codename-updates main
LIST
    local apt_private=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/parts"
                       -o "Dir::State::Lists=$work/lists" -o "Dir::Cache::Archives=$work/archives")
    apt-get "${apt_private[@]}" -q update > "$work/update.log" 2>&1 || { tail -n 40 "$work/update.log" >&2; return 1; }
    (cd "$work" && apt-get "${apt_private[@]}" -q source "$package=$version") > "$work/source.log" 2>&1 ||
        { tail -n 40 "$work/source.log" >&2; return 1; }
    find "$work" -maxdepth 1 -type d -name "$package-*" | head -n 1
}
