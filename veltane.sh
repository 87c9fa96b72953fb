#!/usr/bin/env bash
# ./veltane.sh run   installs what is missing, builds and starts Veltane
# ./veltane.sh test  installs what is missing, builds and runs every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev qt6-svg-dev qt6-websockets-dev
    libsqlite3-dev openssl fonts-liberation)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

case "${1:-}" in
run)
    if [ -x build/window/veltane ]; then
        cd build/window && exec ./veltane
    fi
    echo "The window is not there yet: the engine and its tests are built."
    ;;
test)
    ctest --test-dir build --output-on-failure -j"$(nproc)"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
