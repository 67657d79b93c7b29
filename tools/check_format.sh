#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the repository differs from what
# clang-format makes of it with the repository's .clang-format. Formatting
# differs between clang-format versions; the tree is formatted with version 14
# (Debian's clang-format-14), which is taken when it is installed.
# `tools/check_format.sh --fix` formats the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format
command -v clang-format-14 >/dev/null && format=clang-format-14
command -v "$format" >/dev/null || { echo "check_format: $format is not installed" >&2; exit 1; }

mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.cc')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P 4 "$format" -i
  exit 0
fi

unformatted="$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P 4 sh -c '"$0" "$1" | cmp -s - "$1" || echo "$1"' "$format" | sort)"
if [ -n "$unformatted" ]; then
  echo "check_format: these files differ from what $("$format" --version) makes of them" \
       "(tools/check_format.sh --fix formats them):" >&2
  echo "$unformatted" >&2
  exit 1
fi
