#!/usr/bin/env bash
# Compares two builds of morvane: runs both on the same documents and reports
# every document on which their standard output, standard error or exit status
# differ, then the totals. Exits 1 when any document differs, 0 otherwise.
# Usage: bench/compare_builds.sh BIN_A BIN_B [--count N] [--seed S]
#          [--timeout SECONDS] [--memory MB] [--jobs J] [--keep DIR] [file or folder ...]
# Without files or folders: N random documents of seed S (defaults 1000 and 1),
# written by bench/make_random_documents.py to a temporary folder (to DIR with
# --keep, which keeps them). With files or folders (every .tex file below a
# folder, such as the corpus): those, and the random documents too when --count
# or --seed is given.
# Both binaries run under the name "morvane", and the program's name at the
# head of a message is taken out before stderr is compared, so that binaries
# of different names compare equal. Each run is stopped after the timeout
# (default 10 s) and may take at most the address space given (default
# 1536 MB, of which the program's stack takes at most a quarter; not applied
# to a binary built with the address sanitizer, which reserves far more);
# a run stopped by the timeout differs from one that ends. J runs at a time
# (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() { sed -n '5,6s/^# //p' "$0" >&2; exit 2; }
[ $# -ge 2 ] || usage
binary_a="$1" binary_b="$2"
shift 2
count=1000 seed=1 timeout=10 memory=1536 jobs=4 keep="" generate=yes
paths=()
while [ $# -gt 0 ]; do
  case "$1" in
    --count) count="$2"; generate=always; shift 2 ;;
    --seed) seed="$2"; generate=always; shift 2 ;;
    --timeout) timeout="$2"; shift 2 ;;
    --memory) memory="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -*) usage ;;
    *) paths+=("$1"); shift ;;
  esac
done
for binary in "$binary_a" "$binary_b"; do
  [ -x "$binary" ] || { echo "compare_builds: $binary is not an executable" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One line per document: "<label>\t<path>".
list="$work/documents"
: > "$list"
for path in ${paths[@]+"${paths[@]}"}; do
  if [ -d "$path" ]; then
    find "$path" -name '*.tex' | sort | while IFS= read -r file; do
      printf '%s\t%s\n' "${file#"${path%/}"/}" "$file"
    done >> "$list"
  else
    printf '%s\t%s\n' "$path" "$path" >> "$list"
  fi
done
if [ ${#paths[@]} -eq 0 ] || [ "$generate" = always ]; then
  generated="${keep:-$work/random}"
  python3 "$root/bench/make_random_documents.py" --seed "$seed" --count "$count" "$generated"
  for ((i = 0; i < count; i++)); do
    name="$(printf 'r%d-%05d.tex' "$seed" "$i")"
    printf '%s\t%s\n' "$name" "$generated/$name"
  done >> "$list"
fi

python3 - "$binary_a" "$binary_b" "$list" "$timeout" "$memory" "$jobs" "$seed" <<'PY'
import concurrent.futures, os, re, resource, subprocess, sys

binary_a, binary_b, listing = sys.argv[1], sys.argv[2], sys.argv[3]
timeout, memory, jobs, seed = float(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]), sys.argv[7]

def sanitized(binary):
    with open(binary, 'rb') as f:
        return b'__asan_init' in f.read()

limits = {b: None if memory <= 0 or sanitized(b) else memory << 20 for b in (binary_a, binary_b)}
names = {os.path.basename(b).encode() for b in (binary_a, binary_b)} | {b'morvane'}
program = re.compile(rb'^(?:' + b'|'.join(re.escape(n) for n in names) + rb'): ', re.M)

def run(binary, data):
    """stdout, stderr with the program's name taken out, and the exit status
    ('timeout' when the run was stopped)."""
    child = subprocess.Popen(['morvane'], executable=binary, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if limits[binary]:
        # Set before the input is written: the child has read nothing yet.
        resource.prlimit(child.pid, resource.RLIMIT_AS, (limits[binary], limits[binary]))
    try:
        out, err = child.communicate(data, timeout=timeout)
        status = child.returncode
    except subprocess.TimeoutExpired:
        child.kill()
        out, err = child.communicate()
        status = 'timeout'
    except BrokenPipeError:
        out, err = child.stdout.read(), child.stderr.read()
        status = child.wait()
    return out, program.sub(b'PROGRAM: ', err), status

def compare(entry):
    label, path = entry
    with open(path, 'rb') as f:
        data = f.read()
    return label, run(binary_a, data), run(binary_b, data)

def first_difference(a, b):
    n = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return n, a[max(n - 20, 0):n + 30], b[max(n - 20, 0):n + 30]

def shown(text):
    return repr(text.decode('latin-1'))

def described(status):
    if status == 'timeout':
        return f'stopped after {timeout:g} s'
    return f'signal {-status}' if status < 0 else str(status)

def abnormal(status):
    return status == 'timeout' or status not in (0, 1)

entries = [line.rstrip('\n').split('\t', 1) for line in open(listing)]
totals = {'stdout': 0, 'stderr': 0, 'exit status': 0}
differing = 0
timed_out, crashed = [0, 0], [0, 0]
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for label, (out_a, err_a, status_a), (out_b, err_b, status_b) in pool.map(compare, entries):
        for i, status in enumerate((status_a, status_b)):
            if status == 'timeout':
                timed_out[i] += 1
            elif abnormal(status):
                crashed[i] += 1
        parts = []
        stopped = status_a == 'timeout' or status_b == 'timeout'
        if status_a != status_b:
            totals['exit status'] += 1
            parts.append(f'exit status A {described(status_a)}, B {described(status_b)}')
        if not stopped and out_a != out_b:
            totals['stdout'] += 1
            at, a, b = first_difference(out_a, out_b)
            parts.append(f'stdout (A {len(out_a)} bytes, B {len(out_b)} bytes) from byte {at}: '
                         f'A {shown(a)}, B {shown(b)}')
        if not stopped and err_a != err_b:
            totals['stderr'] += 1
            parts.append(f'stderr A {shown(err_a[:200])}, B {shown(err_b[:200])}')
        if parts:
            differing += 1
            print(f'differs {label}:')
            for part in parts:
                print(f'  {part}')
        elif stopped or abnormal(status_a):
            print(f'{label}: both {described(status_a)}')
print(f'A = {binary_a}\nB = {binary_b}')
print(f'{len(entries)} documents: {len(entries) - differing} the same, {differing} differ '
      f'(stdout {totals["stdout"]}, stderr {totals["stderr"]}, exit status {totals["exit status"]}); '
      f'stopped by the timeout: A {timed_out[0]}, B {timed_out[1]}; '
      f'crashed (exit status other than 0 or 1): A {crashed[0]}, B {crashed[1]}')
if differing and any(label.startswith(f'r{seed}-') for label, _ in entries):
    print(f'A random document rN-I.tex is written again by bench/make_random_documents.py '
          f'--seed N --first I --count 1 DIR')
sys.exit(1 if differing else 0)
PY
