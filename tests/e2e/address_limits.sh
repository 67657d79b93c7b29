#!/usr/bin/env bash
# Runs a program on deeply nested documents under limits on the address space,
# as editors, sandboxes and containers set them: each run prints its text or
# stops with the nesting stop, whatever bound the stack it could have holds,
# and none crashes.
# Usage: address_limits.sh [--file] PROGRAM
#   --file: PROGRAM takes the document's path (as examples/ does) instead of
#           reading it on standard input.
# A build with the address sanitizer cannot start under such limits.
set -euo pipefail
takes_path=0
if [[ "${1:-}" == --file ]]; then
  takes_path=1
  shift
fi
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name, opener, count
documents=(
  "braces" "{" 4900
  "environments" "\\begin{x}" 4900
  "bold_arguments" "\\textbf{" 4900
  "box_options" "\\parbox[" 5001
  "environment_definitions" "\\newenvironment{" 5001
  "urls" "\\url{a " 6000
)
nesting_stop='^[a-z0-9_]+: Nesting too deep: more than [0-9]+ nested groups, arguments or environments\.$'
failures=0
for ((i = 0; i < ${#documents[@]}; i += 3)); do
  name="${documents[i]}"
  opener="${documents[i + 1]}"
  count="${documents[i + 2]}"
  document="$work/$name.tex"
  for ((k = 0; k < count; ++k)); do printf '%s' "$opener"; done > "$document"
  printf 'a\n' >> "$document"
  for limit in 100000 200000 300000 1000000; do
    status=0
    if ((takes_path)); then
      (ulimit -v "$limit" && exec "$program" "$document") > "$work/out" 2> "$work/err" || status=$?
    else
      (ulimit -v "$limit" && exec "$program") < "$document" > "$work/out" 2> "$work/err" || status=$?
    fi
    if [[ $status -eq 0 && ! -s "$work/err" ]]; then continue; fi
    if [[ $status -eq 1 && ! -s "$work/out" && "$(wc -l < "$work/err")" -eq 1 ]] &&
       grep -Eq "$nesting_stop" "$work/err"; then
      continue
    fi
    echo "$name under ulimit -v $limit: exit status $status, standard error: $(head -c 300 "$work/err")" >&2
    failures=$((failures + 1))
  done
done
((failures == 0))
