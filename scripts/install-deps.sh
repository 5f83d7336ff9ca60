#!/usr/bin/env bash
# Installs every Debian package the builds and tests need. Does nothing when
# they are all present, so it is safe to run before every build.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format clang-tidy clang-tools lld python3-yaml
  libclang-rt-14-dev
  libc6-dev-i386 lib32stdc++-12-dev g++-multilib
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  nlohmann-json3-dev libcli11-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  mingw-w64-i686-dev
  wine wine32:i386 wine64
  xvfb xauth imagemagick fonts-dejavu-core
  xdotool fonts-wine
  dpkg-dev desktop-file-utils shared-mime-info zip unzip file optipng
)

missing=()
have_i386=0
dpkg --print-foreign-architectures | grep -qx i386 && have_i386=1
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ $have_i386 -eq 1 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}" >&2
if [ $have_i386 -eq 0 ]; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
