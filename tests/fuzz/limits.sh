#!/usr/bin/env bash
# The limits of the fuzz harness's replay: an input that computes without end
# is a finding once it has used the CPU time given, one that waits without
# computing once it has used no CPU time for the seconds given, and an input
# that ends at once is none.  The verdicts go by CPU time, so they hold on a
# machine however busy.
#
#   bash limits.sh <fuzz_limits program> <folder of its inputs>
set -uo pipefail
program=${1:?usage: limits.sh <fuzz_limits program> <folder of its inputs>}
inputs=${2:?}

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Runs the program with the given arguments; sets out and status.
replay() {
  status=0
  out=$("$program" "$@" 2>&1) || status=$?
  echo "--- $*"
  echo "$out"
}

replay --cpu-seconds 1 "$inputs/spin.txt"
[ "$status" = 1 ] || fail "spin: status $status, not 1"
grep -qF "FINDING $inputs/spin.txt: used more than 1 s of CPU time" <<< "$out" || fail "spin: not a CPU-time finding"

replay --quiet-seconds 1 "$inputs/wait.txt"
[ "$status" = 1 ] || fail "wait: status $status, not 1"
grep -qF "FINDING $inputs/wait.txt: used no CPU time for 1 s: it waits on something" <<< "$out" ||
  fail "wait: not a finding of an input that waits"

# The defaults are far above what an input that ends takes.
replay "$inputs/end.txt"
[ "$status" = 0 ] || fail "end: status $status, not 0"
grep -qF "1 inputs, 0 findings" <<< "$out" || fail "end: not one input without a finding"

for wrong in "--cpu-seconds 0" "--quiet-seconds" "--cpu-seconds 1.5"; do
  # shellcheck disable=SC2086
  replay $wrong "$inputs/end.txt"
  [ "$status" = 2 ] || fail "$wrong: status $status, not 2"
  grep -q "needs a whole number of seconds" <<< "$out" || fail "$wrong: no line saying what the option needs"
done

echo "$failures failures"
[ $failures -eq 0 ]
