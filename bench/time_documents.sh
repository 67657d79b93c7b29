#!/usr/bin/env bash
# Whole-program timing: runs the release build of morvane over documents and
# prints, for each, its size, the process time, the conversion time (process
# time minus that of a one-letter input, so that start-up does not hide the
# conversion), the conversion throughput and the peak memory; then a total line
# per set of documents. Times are the best of MORVANE_RUNS runs (default 3).
# Each run of a document comes right after a run of the one-letter input, and
# the document's start-up is the best of those: on a shared machine the speed
# drifts over a session, and a start-up timed once at the beginning would be
# subtracted from every document, on the total as often as there are documents.
# When detex is installed (Debian's texlive-binaries; nothing else needs it),
# each run of morvane on a document is followed by one of `detex -n -r`, a
# scanner that expands no macro: each line then also gives detex's best
# processor time and the ratio of morvane's to it (start-up included in both:
# the whole process is what a user waits for), each total line the ratio of
# the sums, and the default run has one document more, the ThinkPython book
# body repeated to 4.5 MB, and a last line for it: its MB/s, its ratio and its
# peak memory beside ten times its size plus 20 MB. MORVANE_DETEX names
# another detex, or, empty, leaves detex out.
# Usage: bench/time_documents.sh [file or folder ...]
#        bench/time_documents.sh --shapes [options of bench/time_shapes.sh]
# The second form times the growth of the shapes of bench/make_shapes.py
# (bench/time_shapes.sh).
# Each argument is a set of its own. MORVANE_BINARY names another binary to time
# (default: the release build).
# Without arguments: the samples of bench/samples, repeated to 1 MB and 5 MB,
# a macro-heavy document (bench/make_macro_heavy.py), the preamble of a corpus
# book with its body repeated to 5 MB (bench/make_repeated_book.py), the same
# with the repeated body inside one multicols environment, and every
# .tex file of ../shared/corpus when that folder exists.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --shapes ]; then
  shift
  exec "$root/bench/time_shapes.sh" "$@"
fi
binary="${MORVANE_BINARY:-$root/build/release/morvane}"
if [ ! -x "$binary" ]; then
  cmake --preset release >/dev/null
  cmake --build "$root/build/release" --target morvane >/dev/null
fi
detex="${MORVANE_DETEX-$(command -v detex || true)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One line per document: "<set>\t<path>".
list="$work/documents"
: > "$list"
add_folder() { find "$2" -name '*.tex' | sort | sed "s|^|$1\t|" >> "$list"; }
corpus="$root/../shared/corpus"
if [ $# -gt 0 ]; then
  for arg in "$@"; do
    if [ -d "$arg" ]; then add_folder "$arg" "$arg"; else printf '%s\t%s\n' "$arg" "$arg" >> "$list"; fi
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
      printf 'generated\t%s\n' "$out" >> "$list"
    done
  done
  python3 "$root/bench/make_macro_heavy.py" "$work/macro-heavy.tex"
  printf 'generated\t%s\n' "$work/macro-heavy.tex" >> "$list"
  book="$corpus/AllenDowney-ThinkPython2/book.tex"
  if [ -f "$book" ]; then
    python3 "$root/bench/make_repeated_book.py" "$book" "$work/book-repeated-5mb.tex" 5
    printf 'generated\t%s\n' "$work/book-repeated-5mb.tex" >> "$list"
    python3 "$root/bench/make_repeated_book.py" "$book" "$work/book-repeated-5mb-multicols.tex" 5 multicols
    printf 'generated\t%s\n' "$work/book-repeated-5mb-multicols.tex" >> "$list"
    if [ -n "$detex" ]; then
      python3 "$root/bench/make_repeated_book.py" "$book" "$work/book-repeated-4.5mb.tex" 4.5
      printf 'generated\t%s\n' "$work/book-repeated-4.5mb.tex" >> "$list"
    fi
  fi
  if [ -d "$corpus" ]; then add_folder corpus "$corpus"; fi
fi

python3 - "$binary" "$list" "${MORVANE_RUNS:-3}" "$detex" <<'PY'
import os, subprocess, sys, time

binary, listing, runs, detex = sys.argv[1], sys.argv[2], max(1, int(sys.argv[3])), sys.argv[4]

report = os.path.join(os.path.dirname(listing), 'time')
# The repeated book that the default run makes for the comparison with detex.
repeated_book = os.path.join(os.path.dirname(listing), 'book-repeated-4.5mb.tex')

def timed(data, command=(binary,)):
    """One run of `command` (default: the binary) on `data`: its wall time and
    processor time (user and system, ms, with microsecond resolution) and its
    exit status. The command is this script's own child, so that the time is
    that of its process alone."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    child.stdin.write(data)
    child.stdin.close()
    _, raw, usage = os.wait4(child.pid, 0)
    elapsed = (time.perf_counter() - start) * 1000
    return elapsed, (usage.ru_utime + usage.ru_stime) * 1000, os.waitstatus_to_exitcode(raw)

def peak_of(data):
    """The binary's peak memory (KB) on `data`, in a run of its own under
    /usr/bin/time, which reports the peak of the binary alone (that of a child
    of this script would count the script's own memory). That run is not
    timed: the time of /usr/bin/time's own process would go with it."""
    subprocess.run(['/usr/bin/time', '-f', '%M', '-o', report, binary], input=data,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return int(open(report).read().split()[-1])

yardstick = (detex, '-n', '-r')

def run(data, count=runs, startup=None, rival=None):
    """Over the runs: the best wall time and the best processor time (ms), the
    peak memory (KB) and the exit status. With `startup` (a list), a
    one-letter run comes before each run, its processor time added to the
    list. With `rival` (a list), detex runs on `data` after each run, and the
    list receives its best processor time."""
    wall, cpu, status, other = None, None, 0, None
    for _ in range(count):
        if startup is not None:
            startup.append(timed(b'a')[1])
        elapsed, used, status = timed(data)
        wall = elapsed if wall is None else min(wall, elapsed)
        cpu = used if cpu is None else min(cpu, used)
        if rival is not None:
            used = timed(data, yardstick)[1]
            other = used if other is None else min(other, used)
    if rival is not None:
        rival.append(other)
    return wall, cpu, peak_of(data), status

def rate(size, ms):
    return size / 1048576 / max(ms, 0.001) * 1000

def ratio(cpu, other):
    return cpu / max(other, 0.001)

def against(cpu, other):
    """The columns of the comparison with detex: its time and the ratio."""
    return f' {other:>8.1f} {ratio(cpu, other):>7.2f}' if detex else ''

startup_wall, startup, startup_peak, _ = run(b'a', max(runs, 10))
line = f'start-up (one-letter input): {startup:.1f} ms processor, {startup_wall:.1f} ms wall, {startup_peak} KB'
if detex:
    line += f'; detex -n -r: {min(timed(b"a", yardstick)[1] for _ in range(max(runs, 10))):.1f} ms processor'
print(line)
print(f'{"document":<44} {"bytes":>10} {"wall-ms":>8} {"cpu-ms":>8} {"convert-ms":>10} {"MB/s":>7} {"peak-KB":>9} '
      f'{"exit":>4}' + (f' {"detex-ms":>8} {"x-detex":>7}' if detex else ''))
sets, book = {}, None
for line in open(listing):
    group, path = line.rstrip('\n').split('\t', 1)
    data = open(path, 'rb').read()
    startups, rival = [], [] if detex else None
    wall, cpu, peak, status = run(data, startup=startups, rival=rival)
    other = rival[0] if detex else 0.0
    convert = max(cpu - min(startups), 0.0)
    name = os.path.relpath(path, group) if os.path.isdir(group) else os.path.basename(path)
    print(f'{name[-44:]:<44} {len(data):>10} {wall:>8.1f} {cpu:>8.1f} {convert:>10.1f} '
          f'{rate(len(data), convert):>7.1f} {peak:>9} {status:>4}' + against(cpu, other))
    total = sets.setdefault(group, [0, 0.0, 0.0, 0.0, 0.0])
    total[0] += len(data)
    total[1] += wall
    total[2] += cpu
    total[3] += convert
    total[4] += other
    if path == repeated_book:
        book = len(data), convert, cpu, other, peak
for group, (size, wall, cpu, convert, other) in sets.items():
    label = f'total {os.path.basename(group.rstrip("/")) or group}'
    print(f'{label[-44:]:<44} {size:>10} {wall:>8.1f} {cpu:>8.1f} {convert:>10.1f} {rate(size, convert):>7.1f}'
          + (f' {"":>9} {"":>4}' + against(cpu, other) if detex else ''))
if book:
    size, convert, cpu, other, peak = book
    print(f'repeated book (ThinkPython body to {size} bytes): {rate(size, convert):.1f} MB/s, '
          f'{ratio(cpu, other):.2f} x detex, peak {peak} KB beside {(10 * size + (20 << 20)) // 1024} KB '
          f'(10 x size + 20 MB)')
PY
