#!/usr/bin/env bash
# The output check of scripts/bench on a platform other than the one its
# references were made on: the cases run and must end with status 0, and
# the byte comparison is skipped instead of failing.  Each case works on a
# scratch copy of the script and its references.
#
#   bash bench_platform.sh <source folder> <build folder> <scratch folder>
set -uo pipefail
source_dir=$(cd "${1:?usage: bench_platform.sh <source folder> <build folder> <scratch folder>}" && pwd)
build=$(cd "${2:?}" && pwd)
scratch=${3:?}

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A fresh copy of scripts/bench and its references in folder $1.
fresh_copy() {
  rm -rf "$1"
  mkdir -p "$1/scripts"
  cp "$source_dir/scripts/bench" "$source_dir/scripts/jobs" "$1/scripts/"
  cp -r "$source_dir/scripts/bench-reference" "$1/scripts/"
}

# Spoils the stored checksum of the print file of case $2 in copy $1, so that
# a byte comparison that runs fails.
spoil_reference() {
  sed -i 's/^[0-9a-f]\{64\}\(  bench\.prt\)$/0000000000000000000000000000000000000000000000000000000000000000\1/' \
    "$1/scripts/bench-reference/$2.sha256"
  grep -q '^0\{64\}  bench\.prt$' "$1/scripts/bench-reference/$2.sha256" || fail "could not spoil the reference of $2"
}

# Runs the copy in $1 with the remaining arguments; sets out and status.
run_copy() {
  local copy=$1
  shift
  status=0
  out=$(bash "$copy/scripts/bench" "$@" 2>&1) || status=$?
  # A failed check keeps its run folders for a look: not these.
  local kept
  kept=$(sed -n 's/^run folders: //p' <<< "$out")
  [ -z "$kept" ] || rm -rf "$kept"
}

# 1. The references were made elsewhere: the spoiled checksum goes unseen,
#    the case runs and the script says the comparison is skipped.
copy="$scratch/elsewhere"
fresh_copy "$copy"
spoil_reference "$copy" quick
printf 'compiler: GNU 4.8.5\nC library: glibc 2.17\narchitecture: ppc64le\n' > "$copy/scripts/bench-reference/platform"
run_copy "$copy" --check --build "$build" quick
[ "$status" = 0 ] || fail "another platform: status $status, not 0"
grep -q "made on another platform" <<< "$out" || fail "another platform: no note of the other platform"
grep -q "architecture: ppc64le" <<< "$out" || fail "another platform: the recorded platform is not named"
grep -q "^quick: ended with status 0; byte comparison skipped on this platform$" <<< "$out" ||
  fail "another platform: no line saying the byte comparison is skipped"
grep -q "differ" <<< "$out" && fail "another platform: files were compared"
echo "--- another platform:"
echo "$out"

# 2. The same platform: the comparison runs and the spoiled checksum fails it.
copy="$scratch/here"
fresh_copy "$copy"
spoil_reference "$copy" quick
run_copy "$copy" --check --build "$build" quick
[ "$status" = 1 ] || fail "same platform: status $status, not 1"
grep -q "changed bench.prt" <<< "$out" || fail "same platform: the changed print file is not named"
grep -q "skipped" <<< "$out" && fail "same platform: the comparison was skipped"
echo "--- same platform, spoiled reference:"
echo "$out"

# 3. No recorded platform: the references cannot be judged, a failure.
copy="$scratch/unrecorded"
fresh_copy "$copy"
rm "$copy/scripts/bench-reference/platform"
run_copy "$copy" --check --build "$build" quick
[ "$status" = 1 ] || fail "no recorded platform: status $status, not 1"
grep -q "No platform recorded" <<< "$out" || fail "no recorded platform: no message"

# 4. Another platform does not excuse a failed run: a build whose programs
#    end with status 3 fails the check.  The fake build names its compiler
#    as CMake does.
copy="$scratch/failing"
fresh_copy "$copy"
fake="$scratch/fake-build"
rm -rf "$fake"
mkdir -p "$fake/apps" "$fake/CMakeFiles/9.9.9"
printf 'set(CMAKE_CXX_COMPILER_ID "Fake")\nset(CMAKE_CXX_COMPILER_VERSION "1.0")\n' > "$fake/CMakeFiles/9.9.9/CMakeCXXCompiler.cmake"
for p in shorvex_v1 shorvex_xmc; do printf '#!/bin/sh\nexit 3\n' > "$fake/apps/$p"; chmod +x "$fake/apps/$p"; done
run_copy "$copy" --check --build "$fake" quick
[ "$status" = 1 ] || fail "failing programs: status $status, not 1"
grep -q "compiler: Fake 1.0" <<< "$out" || fail "failing programs: the fake build's compiler is not named"
grep -q "ended with status 3" <<< "$out" || fail "failing programs: the status is not reported"
grep -q "skipped" <<< "$out" && fail "failing programs: reported as skipped"

# 5. Storing references on a new platform takes every case at once.
copy="$scratch/update"
fresh_copy "$copy"
printf 'compiler: GNU 4.8.5\nC library: glibc 2.17\narchitecture: ppc64le\n' > "$copy/scripts/bench-reference/platform"
run_copy "$copy" --check --update-reference --build "$build" quick
[ "$status" = 2 ] || fail "partial update on a new platform: status $status, not 2"
grep -q "update every case at once" <<< "$out" || fail "partial update on a new platform: no message"

rm -rf "$scratch"
if [ $failures -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every check passed"
