#!/usr/bin/env bash
# Installs the Debian packages kelvor needs, if missing.
#   install-dependencies.sh          what building the program needs
#   install-dependencies.sh --tests  that, and what the tests, benchmarks,
#                                    sanitizer build, the Debian packages
#                                    (debian/control's Build-Depends) and
#                                    their autopkgtest need
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libncurses-dev libacl1-dev)
if [ "${1:-}" = "--tests" ]; then
  packages+=(clang libclang-rt-dev clang-format libgtest-dev libvterm-dev libbenchmark-dev
             groff-base dpkg-dev file locales lintian bindfs fusefat dosfstools acl
             build-essential debhelper bash-completion autopkgtest)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "kelvor: not root and no sudo; as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
# Another apt (an unattended upgrade on a fresh machine) may hold the lock:
# wait for it rather than fail.
lock=(-o DPkg::Lock::Timeout=120)
"${sudo[@]}" apt-get "${lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -qq \
  --no-install-recommends "${missing[@]}" >/dev/null
