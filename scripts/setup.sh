#!/usr/bin/env bash
# Makes sure the Debian packages that the build and the tests need are installed.
# As root it installs what is missing; otherwise it prints the line to run and fails.
set -euo pipefail

# libgmime-3.0-dev, libxml2-dev: the decoding of MIME mail and of its HTML parts. nano: the
# editor that the end-to-end tests of composing type a message into. util-linux: setpriv and
# prlimit, which run the program as an unprivileged user and under a file size limit in the
# fault tests.
packages=(cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev libgmime-3.0-dev libxml2-dev tmux python3 procps locales nano
          clang libclang-rt-dev util-linux
          dpkg-dev file groff-base man-db)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "Some packages are missing. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
