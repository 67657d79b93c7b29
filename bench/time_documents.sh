#!/usr/bin/env bash
# Whole-program timing: runs the release build of morvane over documents and
# prints, for each, its size, the wall time, the throughput and the peak memory.
# Usage: bench/time_documents.sh [file or folder ...]
# MORVANE_BINARY names another binary to time (default: the release build).
# Without arguments: the samples of bench/samples, repeated to 1 MB and 5 MB,
# a macro-heavy document (bench/make_macro_heavy.py), and every .tex file of
# ../shared/corpus when that folder exists.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${MORVANE_BINARY:-$root/build/release/morvane}"
if [ ! -x "$binary" ]; then
  cmake --preset release >/dev/null
  cmake --build "$root/build/release" --target morvane_cli >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

documents=()
if [ $# -gt 0 ]; then
  for arg in "$@"; do
    if [ -d "$arg" ]; then while IFS= read -r f; do documents+=("$f"); done < <(find "$arg" -name '*.tex' | sort)
    else documents+=("$arg"); fi
  done
else
  for sample in "$root"/bench/samples/*.tex; do
    for mb in 1 5; do
      out="$work/$(basename "$sample" .tex)-${mb}mb.tex"
      python3 - "$sample" "$out" "$mb" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
size = int(sys.argv[3]) << 20
open(sys.argv[2], 'wb').write((data * (size // len(data) + 1))[:size])
PY
      documents+=("$out")
    done
  done
  python3 "$root/bench/make_macro_heavy.py" "$work/macro-heavy.tex"
  documents+=("$work/macro-heavy.tex")
  corpus="$root/../shared/corpus"
  if [ -d "$corpus" ]; then while IFS= read -r f; do documents+=("$f"); done < <(find "$corpus" -name '*.tex' | sort); fi
fi

printf '%-40s %10s %9s %9s %10s %6s\n' document bytes seconds MB/s peak-KB exit
for doc in "${documents[@]}"; do
  bytes=$(stat -c %s "$doc")
  set +e
  /usr/bin/time -f '%e %M' -o "$work/time" "$binary" < "$doc" > /dev/null 2> "$work/err"
  status=$?
  set -e
  read -r seconds peak < <(tail -n 1 "$work/time")
  rate=$(python3 -c "print(f'{$bytes / 1048576 / max($seconds, 0.001):.1f}')")
  printf '%-40s %10d %9s %9s %10s %6d\n' "$(basename "$doc")" "$bytes" "$seconds" "$rate" "$peak" "$status"
done
