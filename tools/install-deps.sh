#!/usr/bin/env bash
# Installs, on Debian or Ubuntu, the packages that building, testing and timing
# morvane need and that the machine lacks; does nothing when all are there.
# The release program alone needs only cmake, ninja-build and g++; the tests
# need GoogleTest, the benchmarks Google Benchmark, bench/time_documents.sh
# python3 and time. Packages named as arguments are installed too (CI adds
# clang-format for tools/check_format.sh).
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev python3 time "$@")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing ${missing[*]}" >&2
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo to install ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
