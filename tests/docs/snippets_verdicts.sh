#!/usr/bin/env bash
# The verdicts of snippets.sh on documents of its own: a numpy recipe that
# cannot run (an interpreter without numpy) makes it end with status 77, the
# status the test suite reports as skipped, and names the recipe; a failure
# beside it still fails (status 1).
#
#   bash snippets_verdicts.sh <snippets.sh> <scratch folder>
set -uo pipefail
snippets=${1:?usage: snippets_verdicts.sh <snippets.sh> <scratch folder>}
scratch=${2:?}

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

rm -rf "$scratch"
mkdir -p "$scratch/build" "$scratch/bin"
# An interpreter without numpy.
printf '#!/bin/sh\necho "No module named numpy" >&2\nexit 1\n' > "$scratch/bin/python"
chmod +x "$scratch/bin/python"

# Documents whose one snippet is a numpy recipe, and more (OTHER) in docs/outputs.md.
documents() { # folder other
  rm -rf "$1"
  mkdir -p "$1/docs" "$1/examples"
  touch "$1/README.md" "$1/docs/configuration.md" "$1/docs/full-model.md" "$1/docs/conventions.md" \
        "$1/examples/README.md"
  printf 'A recipe:\n\n<!-- check: python run=none -->\n\n    import numpy\n%s' "$2" > "$1/docs/outputs.md"
}

# Runs snippets.sh on folder $1; sets out and status.
verdict() {
  status=0
  out=$(SHORVEX_DOCS_PYTHON="$scratch/bin/python" bash "$snippets" "$1" "$scratch/build" "$scratch/run" 2>&1) ||
    status=$?
  echo "--- $1: status $status"
  echo "$out"
}

documents "$scratch/skip" ""
verdict "$scratch/skip"
[ "$status" = 77 ] || fail "a recipe without numpy: status $status, not 77"
grep -q "^SKIPPED docs/outputs.md:5: .* has no numpy" <<< "$out" || fail "a recipe without numpy: not named as skipped"
grep -q "0 failures, 1 skipped" <<< "$out" || fail "a recipe without numpy: not counted as skipped"

# A block without a check comment is a failure, which a skip does not hide.
documents "$scratch/fail" $'\nAn unmarked block:\n\n    ls\n'
verdict "$scratch/fail"
[ "$status" = 1 ] || fail "a failure beside a skip: status $status, not 1"
grep -q "1 failures, 1 skipped" <<< "$out" || fail "a failure beside a skip: not counted"

rm -rf "$scratch"
echo "$failures failures"
[ $failures -eq 0 ]
