#!/usr/bin/env bash
# Growth timing: runs the release build of morvane on the shapes of
# bench/make_shapes.py, each at N, 2N, 4N and 8N, and prints per run the
# processor time, the peak memory and their growth over the size before; then
# the corpus bodies repeated 8 times, each against its memory limit. One run at
# a time, so that it takes one core.
# Usage: bench/time_shapes.sh [--smoke] [--only REGEX] [--doublings K] [--scale F]
#          [--timeout SECONDS] [--memory MB] [--corpus DIR | --no-bodies]
# A run is flagged when its time or peak memory grows more than 2.5 times over
# the size before (times under 20 ms and peaks under 16 MB are noise: the
# ratio is taken only above them), when it is stopped by the timeout (default
# 4 s; the larger sizes of the shape are then skipped) or by the memory cap
# on address space (default 1536 MB, of which the program's stack takes at
# most a quarter), when it does not have the end its shape expects,
# takes longer than its shape allows or uses more memory than a body may.
# --smoke: each shape once, at N/8, no larger sizes and no bodies, with a timeout
# of 1 s and a cap of 1024 MB (options after it change them). Exits 2 when
# the program crashed (an exit status other than 0 and 1), else 1 when a run is
# flagged (never with --smoke), else 0. MORVANE_BINARY names another binary
# (default: the release build). Runs of less than half a second are repeated
# and the best of 3 counts (not in a smoke run).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${MORVANE_BINARY:-$root/build/release/morvane}"
usage() { sed -n '7,8s/^# //p' "$0" >&2; exit 2; }
only="" doublings=3 scale=1 timeout=4 memory=1536 corpus="$root/../shared/corpus" smoke=no
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) smoke=yes doublings=0 scale=0.125 corpus="" timeout=1 memory=1024; shift ;;
    --only) only="$2"; shift 2 ;;
    --doublings) doublings="$2"; shift 2 ;;
    --scale) scale="$2"; shift 2 ;;
    --timeout) timeout="$2"; shift 2 ;;
    --memory) memory="$2"; shift 2 ;;
    --corpus) corpus="$2"; shift 2 ;;
    --no-bodies) corpus=""; shift ;;
    *) usage ;;
  esac
done
if [ ! -x "$binary" ]; then
  cmake --preset release >/dev/null
  cmake --build "$root/build/release" --target morvane >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bodies=()
[ -n "$corpus" ] && [ -d "$corpus" ] && bodies=(--bodies "$corpus")
python3 "$root/bench/make_shapes.py" --sizes --doublings "$doublings" --scale "$scale" --only "$only" \
  ${bodies[@]+"${bodies[@]}"} "$work/shapes"

python3 - "$binary" "$work/shapes/manifest.tsv" "$timeout" "$memory" "$smoke" <<'PY'
import os, resource, signal, subprocess, sys, time

binary, manifest, timeout, memory, smoke = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4]), sys.argv[5] == 'yes'
TIME_FLOOR, MEMORY_FLOOR, GROWTH = 0.020, 16.0, 2.5
report = os.path.join(os.path.dirname(manifest), 'time')
with open(binary, 'rb') as f:
    # The address sanitizer reserves far more address space than any cap.
    cap = None if b'__asan_init' in f.read() or memory <= 0 else memory << 20

def limit_memory():
    if cap:
        resource.setrlimit(resource.RLIMIT_AS, (cap, cap))

def once(path):
    """One run on the file `path`: processor seconds, peak MB, exit status
    (None when stopped by the timeout) and the last line of stderr. /usr/bin/time
    reports the peak of the binary alone; the processor time is that of
    /usr/bin/time and its child, from the rusage of the process this script waits for."""
    with open(path, 'rb') as stdin, open(report + '.err', 'wb') as stderr:
        child = subprocess.Popen(['/usr/bin/time', '-f', '%M', '-o', report, binary], stdin=stdin,
                                 stdout=subprocess.DEVNULL, stderr=stderr, preexec_fn=limit_memory,
                                 start_new_session=True)
        deadline = time.monotonic() + timeout
        while True:
            pid, raw, usage = os.wait4(child.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                # The binary is in the session of /usr/bin/time, which this script made.
                os.killpg(child.pid, signal.SIGKILL)
                os.wait4(child.pid, 0)
                child.returncode = -signal.SIGKILL
                return timeout, None, None, ''
            time.sleep(0.002)
    child.returncode = os.waitstatus_to_exitcode(raw)
    seconds = usage.ru_utime + usage.ru_stime
    lines = open(report, encoding='latin-1').read().split('\n')
    numbers = [line for line in lines if line.strip().isdigit()]
    peak = int(numbers[-1]) / 1024 if numbers else 0.0
    status = child.returncode
    signalled = [line for line in lines if 'terminated by signal' in line]
    if signalled:
        status = -int(signalled[0].split()[-1])
    err = open(report + '.err', encoding='latin-1').read().rstrip('\n').split('\n')[-1]
    return seconds, peak, status, err.split(': ', 1)[-1] if err.startswith(os.path.basename(binary) + ': ') else err

def run(path):
    seconds, peak, status, err = once(path)
    if status is not None and seconds < 0.5 and not smoke:
        for _ in range(2):
            again = once(path)
            seconds, peak = min(seconds, again[0]), max(peak, again[1])
    return seconds, peak, status, err

def growth(now, before, floor):
    if now is None or before is None or now < floor:
        return None
    return now / max(before, floor / 2)

entries = []
for line in open(manifest, encoding='latin-1'):
    shape, n, path, ends, avoids, seconds_limit, megabytes_limit = line.rstrip('\n').split('\t')
    entries.append((shape, int(n), path, ends, avoids, float(seconds_limit or 0), float(megabytes_limit or 0)))

width = min(max([len(entry[0]) for entry in entries] + [5]), 44)
print(f'{"shape":<{width}} {"n":>7} {"bytes":>9} {"seconds":>8} {"peak-MB":>8} {"x-time":>6} {"x-MB":>6}  end')
flagged, crashed = {}, []
previous = {}
skipped = set()
started = time.monotonic()
for shape, n, path, ends, avoids, seconds_limit, megabytes_limit in entries:
    if shape in skipped:
        continue
    size = os.path.getsize(path)
    seconds, peak, status, err = run(path)
    marks = []
    before = previous.get(shape)
    time_growth = growth(seconds if status is not None else None, before and before[0], TIME_FLOOR)
    memory_growth = growth(peak, before and before[1], MEMORY_FLOOR)
    if status is None:
        end = f'stopped after {timeout:g} s'
        marks.append('timeout')
        skipped.add(shape)
    elif status == 0:
        end = 'converts'
    elif status == 1:
        end = err
    else:
        end = f'crashed ({f"signal {-status}" if status < 0 else f"exit status {status}"}) {err}'
        crashed.append(f'{shape} n={n}')
        marks.append('crash')
    if status is not None and cap and err == 'Out of memory.':
        marks.append('memory cap')
        skipped.add(shape)
    if time_growth and time_growth > GROWTH:
        marks.append('time growth')
    if memory_growth and memory_growth > GROWTH:
        marks.append('memory growth')
    if status is not None and ends and end != ends:
        marks.append('not the expected end')
    if status is not None and avoids and end == avoids:
        marks.append('the end to avoid')
    if seconds_limit and (status is None or seconds > seconds_limit):
        marks.append(f'over {seconds_limit:g} s')
    if megabytes_limit and peak and peak > megabytes_limit:
        marks.append(f'over {megabytes_limit:.1f} MB')
    if marks:
        flagged.setdefault(shape, []).append(f'n={n}: {", ".join(marks)}' if n else ', '.join(marks))
    previous[shape] = (seconds if status is not None else None, peak)
    shown_time = f'{seconds:8.3f}' if status is not None else f'{">" + format(timeout, "g"):>8}'
    shown_peak = f'{peak:8.1f}' if peak is not None else f'{"":>8}'
    print(f'{shape[-width:]:<{width}} {n or "":>7} {size:>9} {shown_time} {shown_peak} '
          f'{format(time_growth, ".2f") if time_growth else "":>6} {format(memory_growth, ".2f") if memory_growth else "":>6}'
          f'  {end[:60]}{"  FLAG: " + ", ".join(marks) if marks else ""}', flush=True)
print(f'runs listed: {len(entries)}; shapes cut short by the timeout or the memory cap: {len(skipped)}; {time.monotonic() - started:.0f} s')
if flagged:
    print(f'flagged shapes ({len(flagged)}{"; in a smoke run only a crash counts" if smoke else ""}):')
    for shape, runs in flagged.items():
        print(f'  {shape}: {"; ".join(runs)}')
if crashed:
    sys.exit(2)
sys.exit(1 if flagged and not smoke else 0)
PY
