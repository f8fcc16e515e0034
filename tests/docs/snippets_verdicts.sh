#!/usr/bin/env bash
# The verdicts of snippets.sh on documents of its own: a numpy recipe that
# cannot run (an interpreter without numpy) makes it end with status 77, the
# status the test suite reports as skipped, and names the recipe; a failure
# beside it still fails (status 1).  And its parts: each snippet is checked
# by one part, whose verdict is that of its own snippets alone, and a part
# that reads the runs of another part's case makes them.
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

# Runs snippets.sh on folder $1, with part $2 if given; sets out and status.
verdict() {
  status=0
  out=$(SHORVEX_DOCS_PYTHON="${python:-$scratch/bin/python}" bash "$snippets" "$1" "$scratch/build" "$scratch/run" \
        ${2:+"$2"} 2>&1) || status=$?
  echo "--- $1 ${2:-}: status $status"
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

# The parts.  Programs that write a print file and a shoreline file ending on
# the end date, and a warning when the title says "warn"; an interpreter with
# numpy whose recipes pass in a folder with the print file run.prt.
mkdir -p "$scratch/build/apps"
for program in shorvex_v1 shorvex_xmc; do
  cat > "$scratch/build/apps/$program" <<'PROGRAM'
#!/bin/sh
end=$(sed -n 's/^SIMDATE: *//p' "$1")
grep -q '^TITLE: warn' "$1" && echo "WARNING: as the title asks"
echo "FAKE RUN" > run.prt
echo "$end 1.0" > run.slo
PROGRAM
  chmod +x "$scratch/build/apps/$program"
done
printf '#!/bin/sh\n[ "$1" = -c ] && exit 0\ntest -f run.prt || { echo "no run.prt"; exit 1; }\n' > "$scratch/bin/python-numpy"
chmod +x "$scratch/bin/python-numpy"

# A good case and one whose runs warn, built on it, in docs/configuration.md;
# in docs/outputs.md a reader of both (which goes with the case "bad" that
# its run= names first) and a block without a check comment.
parts=$scratch/parts
documents "$parts" ""
mkdir -p "$parts/data"
touch "$parts/data/beach.shi"
printf '%s\n' 'A case:' '' '<!-- check: config name=good data=data -->' '' '    PRFILE: run.prt' '    SIMDATS: 20100101' \
  '    SIMDATE: 20100102' '' 'Another:' '' '<!-- check: config name=bad base=good -->' '' '    TITLE: warn' \
  > "$parts/docs/configuration.md"
printf '%s\n' 'A recipe:' '' '<!-- check: python run=bad,good -->' '' '    import numpy' '' 'Unmarked:' '' '    ls' \
  > "$parts/docs/outputs.md"
python=$scratch/bin/python-numpy

listed=$(bash "$snippets" --list "$parts" | tr '\n' ' ')
[ "$listed" = "README.md docs/configuration.md docs/full-model.md docs/outputs.md docs/conventions.md examples/README.md case:good case:bad " ] ||
  fail "the parts listed: $listed"

# The verdict of a part: its status, and the starts of its FAIL lines in
# their order.
part_verdict() { # part status [start of a FAIL line ...]
  verdict "$parts" "$1"
  [ "$status" = "$2" ] || fail "part $1: status $status, not $2"
  local want=("${@:3}") got i
  mapfile -t got < <(grep '^FAIL' <<< "$out" || true)
  [ ${#got[@]} = ${#want[@]} ] || { fail "part $1: ${#got[@]} failures, not ${#want[@]}"; return; }
  for i in "${!want[@]}"; do
    [[ ${got[$i]} == "${want[$i]}"* ]] || fail "part $1: \"${got[$i]}\", not \"${want[$i]} ...\""
  done
}
part_verdict case:good 0
part_verdict case:bad 1 "FAIL docs/configuration.md:13: shorvex_v1 wrote a warning" \
  "FAIL docs/configuration.md:13: shorvex_xmc wrote a warning"
# Its two runs, the run of case good that its reader needs, and the reader in both runs.
grep -q "^5 checks, 2 failures" <<< "$out" || fail "part case:bad: not its runs, a run of case good and its reader checked"
part_verdict docs/outputs.md 1 "FAIL docs/outputs.md:9: a code block without a <!-- check: ... --> comment before it"
part_verdict docs/configuration.md 0
part_verdict case:none 1 "FAIL case:none: no such part"
# Without a part, every failure of the parts.
verdict "$parts"
[ "$(grep -c '^FAIL' <<< "$out")" = 3 ] || fail "the whole: not the three failures of the parts"

rm -rf "$scratch"
echo "$failures failures"
[ $failures -eq 0 ]
