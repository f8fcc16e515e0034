#!/usr/bin/env bash
# Runs every snippet of the documentation (README.md, docs/*.md,
# examples/README.md) as its text says, and fails, naming the document and
# the line, when one of them ends with an error or a warning.  A snippet that
# cannot run here (a numpy recipe without numpy) is no pass: when nothing
# failed, the script then ends with status 77, which the test suite reports
# as skipped (SKIP_RETURN_CODE), and it names every snippet it could not run.
#
#   bash snippets.sh <source folder> <build folder> <scratch folder> [part]
#   bash snippets.sh --list <source folder>
#
# The checks come in parts, each of which the test suite runs as a test of
# its own, so that none of them runs long without a word on one core: a
# part "case:NAME" checks the configuration or control snippet named NAME
# (its runs, and its lines with also=) and the "output" and "python"
# snippets whose first run= names it, and a part named by a document
# checks the rest of that document.  A part that reads the runs of a case
# of another part runs that case again.  Without a part, the script checks
# everything; --list prints the parts, one a line.
#
# Every code block of a document must follow a comment that says how it is
# checked (an unmarked block fails the test, so that a new snippet cannot go
# unchecked):
#
#   <!-- check: config name=N data=FOLDER [also=FILE] -->
#       a complete configuration; it runs with both programs in a copy of
#       FOLDER (the data files), with a control file that turns random waves
#       off for shorvex_xmc; with also=, every line of the block is a line
#       of FILE
#   <!-- check: config name=N base=B [data=FOLDER] [also=FILE] -->
#       lines added to the configuration of case B; run as above in a copy
#       of B's folder, to which data= adds the files of FOLDER
#       (either form of config, with control=FILE: shorvex_xmc reads FILE as
#       its control file instead)
#   <!-- check: control name=N config=FILE [also=FILE] -->
#       a control file; shorvex_xmc runs the configuration FILE (in a copy of
#       its folder) with it
#   <!-- check: excerpt file=FILE -->
#       the lines of the block, but for lines "...", are lines of FILE, in
#       their order, without others between them
#   <!-- check: shell [run=N] [path] -->
#       commands, run one after the other by bash in a copy of scripts/ and
#       examples/ (or, with run=N, in a copy of case N's folder, whose
#       configuration is case.cfg); SHORVEX_BUILD names the build under test
#       and build/release leads to it, HOME is a scratch folder; with path
#       the build's programs are on the PATH
#   <!-- check: syntax -->
#       commands that take too long for the test suite: each names a script
#       of scripts/ whose --help works and that knows every option given
#   <!-- check: output run=N file=F -->
#       lines that the runs of case N (both programs) write: every line of
#       the block, but for its blanks at the ends, is part of a line of F
#   <!-- check: python run=N[,M...] -->
#       Python, run in the output folder of the shorvex_xmc run of case N, and
#       of each further case named, by Debian's /usr/bin/python3 (the
#       interpreter that scripts/setup gives numpy); skipped, and the test
#       reported skipped, when it has no numpy
#   <!-- check: none reason=... -->
#       not a command (a formula)
#
# Every run must end with status 0, write no "warning" or "error" (in any
# case) on the console or in the print file, and end its shoreline file on
# the configuration's end date (or, when SIMDATS and SIMDATE give a number of
# steps, make them all).
#
# Besides the blocks, every inline command of the documents (`bash scripts/...`)
# is checked as "syntax" is.
set -euo pipefail
usage="usage: snippets.sh <source folder> <build folder> <scratch folder> [part], or snippets.sh --list <source folder>"
docs=(README.md docs/configuration.md docs/full-model.md docs/outputs.md docs/conventions.md examples/README.md)
list=0
if [ "${1:-}" = --list ]; then
  list=1
  shift
  src=$(cd "${1:?$usage}" && pwd)
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
else
  src=$(cd "${1:?$usage}" && pwd)
  build=$(cd "${2:?$usage}" && pwd)
  scratch=${3:?$usage}
  rm -rf "$scratch"
  mkdir -p "$scratch/cases" "$scratch/runs"
  scratch=$(cd "$scratch" && pwd)
fi
part=${4:-}
failures=0
checked=0
skipped=0

fail() { # where message
  echo "FAIL $1: $2"
  failures=$((failures + 1))
}

# ---------------------------------------------------------------------------
# The blocks of a document: for each, a file blocks/<k>.txt with its text and
# a line "<k> <line> <annotation>" on standard output.  An indented block
# starts after a blank line with four blanks; a fenced block between lines
# of three backquotes.  The annotation is the last "check:" comment before
# the block, with nothing but blank lines between them.

extract() { # document output-folder
  awk -v out="$2" '
    function open_block(fence) {
      k++; file = out "/" k ".txt"; printf "" > file
      start = NR; inblock = 1; fenced = fence
      owner = (group_end == last_text) ? ann_at " " ann : "- "
      group_end = -1; last_text = NR
    }
    function flush() {
      if (inblock) { close(file); print k, start, owner; inblock = 0 }
    }
    BEGIN { k = 0; blank = 1; fenced = 0; inblock = 0; group_end = -1; last_text = 0 }
    {
      line = $0
      if (fenced) {
        if (line ~ /^```/) { flush(); fenced = 0; blank = 0; last_text = NR; next }
        print line > file
        next
      }
      if (inblock) {
        if (line ~ /^[ \t]*$/) { pending++; next }
        if (line ~ /^    /) {
          for (; pending > 0; pending--) print "" > file
          print substr(line, 5) > file
          next
        }
        flush()
        blank = (pending > 0)
      }
      pending = 0
      if (line ~ /^```/) { open_block(1); next }
      if (line ~ /^    [^ ]/ && blank) { open_block(0); print substr(line, 5) > file; next }
      if (line ~ /^<!-- check:.*-->[ \t]*$/) {
        ann = line; sub(/^<!-- check:[ \t]*/, "", ann); sub(/[ \t]*-->[ \t]*$/, "", ann)
        ann_at = NR; group_end = NR; last_text = NR; blank = 0
        next
      }
      blank = (line ~ /^[ \t]*$/)
      if (!blank) last_text = NR
    }
    END { flush() }
  ' "$1"
}

# Reads key=value words of an annotation into the associative array A; a
# word without "=" is set to 1.  "reason=..." takes the rest of the line.
declare -A A
parse() { # annotation
  A=()
  local rest=$1 w
  A[kind]=${rest%% *}
  rest=${rest#"${A[kind]}"}
  while read -r w; do
    [ -n "$w" ] || continue
    if [[ $w == reason=* ]]; then A[reason]=${rest#*reason=}; break; fi
    if [[ $w == *=* ]]; then A[${w%%=*}]=${w#*=}; else A[$w]=1; fi
  done < <(printf '%s\n' $rest)
}

# ---------------------------------------------------------------------------
# Cases: cases/<name>/ holds the data files and case.cfg (and the control
# file case.cntmcxsh); runs/<name>.<program>/ the run of each program.

declare -A case_cfg case_programs case_where

# Every line of the block must be a line of FILE.
contained_in() { # block file where
  local missing
  missing=$(grep -vxF -f "$2" <(grep -v '^[[:space:]]*$' "$1") || true)
  if [ -n "$missing" ]; then
    fail "$3" "lines not in ${2#"$src"/}: $(echo "$missing" | head -n 3 | tr '\n' '|')"
  fi
}

# Runs PROGRAM on case.cfg in a copy of folder CASE at RUN; checks status,
# warnings and the last record's date.
run_case() { # where program case-folder run
  local where=$1 program=$2 run=$4 status=0
  rm -rf "$run"
  cp -r "$3" "$run"
  (cd "$run" && "$build/apps/$program" case.cfg > console.txt 2>&1) || status=$?
  checked=$((checked + 1))
  if [ $status -ne 0 ]; then
    fail "$where" "$program ended with status $status: $(tail -n 3 "$run/console.txt" | tr '\n' '|')"
    return
  fi
  local found
  found=$(grep -il 'warning\|error' "$run/console.txt" "$run"/*.prt 2>/dev/null || true)
  if [ -n "$found" ]; then
    fail "$where" "$program wrote a warning or an error: $(grep -hi -m 2 'warning\|error' $found | tr -s ' ' | tr '\n' '|')"
  fi
  local start end prefix last
  start=$(sed -n 's/^SIMDATS:[[:space:]]*\([0-9]*\).*/\1/p' "$run/case.cfg" | tail -n 1)
  end=$(sed -n 's/^SIMDATE:[[:space:]]*\([0-9]*\).*/\1/p' "$run/case.cfg" | tail -n 1)
  prefix=$(sed -n 's/^PRFILE:[[:space:]]*\([^.]*\)\..*/\1/p' "$run/case.cfg" | tail -n 1)
  if [ -n "$end" ] && [ "$start" = "$end" ] && awk -v n="$end" 'BEGIN { exit !(n + 0 < 18000000) }'; then
    # A number of steps: the print file says the run made them all.
    grep -Eq "= +$((10#$end)) TIME STEPS" "$run/$prefix.prt" ||
      fail "$where" "$program: $prefix.prt does not say that the run made its $((10#$end)) steps"
    return
  fi
  last=$(tail -n 1 "$run/$prefix.slo" | awk '{ print $1 }')
  [ "$last" = "$end" ] || fail "$where" "$program: $prefix.slo ends on $last, not on the end date $end"
}

# Writes the folder of a configuration's case and names it in case_cfg, or
# sets why to the reason it cannot.
prepare_config() { # where block
  local name=${A[name]:?} dir="$scratch/cases/${A[name]}"
  why=""
  rm -rf "$dir"
  if [ -n "${A[base]:-}" ]; then
    [ -n "${case_cfg[${A[base]}]:-}" ] || { why="no case named ${A[base]} before it"; return; }
    cp -r "$(dirname "${case_cfg[${A[base]}]}")" "$dir"
    # data= adds the files of another folder to those of the base.
    [ -z "${A[data]:-}" ] || cp -r "$src/${A[data]}"/. "$dir"/
  else
    cp -r "$src/${A[data]:?config needs data= or base=}" "$dir"
  fi
  rm -f "$dir"/*.cfg "$dir"/*.cntmcxsh
  { [ -z "${A[base]:-}" ] || cat "${case_cfg[${A[base]}]}"; cat "$2"; } > "$dir/case.cfg.new"
  mv "$dir/case.cfg.new" "$dir/case.cfg"
  if [ -n "${A[control]:-}" ]; then
    cp "$src/${A[control]}" "$dir/case.cntmcxsh"
  else
    printf 'TURNOFF_MONTECARLO T\n' > "$dir/case.cntmcxsh"
  fi
  case_cfg[$name]=$dir/case.cfg
  case_programs[$name]="shorvex_v1 shorvex_xmc"
  case_where[$name]=$1
}

# The same for a control file.
prepare_control() { # where block
  local name=${A[name]:?} dir="$scratch/cases/${A[name]}" cfg=${A[config]:?control needs config=}
  why=""
  rm -rf "$dir"
  cp -r "$src/$(dirname "$cfg")" "$dir"
  rm -f "$dir"/*.cfg "$dir"/*.cntmcxsh
  cp "$src/$cfg" "$dir/case.cfg"
  cp "$2" "$dir/case.cntmcxsh"
  case_cfg[$name]=$dir/case.cfg
  case_programs[$name]=shorvex_xmc
  case_where[$name]=$1
}

# A configuration or control snippet (KIND): its case, its lines with also=,
# and a run of each program that runs it.
check_case() { # kind where block
  local name=${A[name]:?} p
  "prepare_$1" "$2" "$3"
  [ -z "$why" ] || { fail "$2" "$why"; return; }
  [ -z "${A[also]:-}" ] || contained_in "$3" "$src/${A[also]}" "$2"
  for p in ${case_programs[$name]}; do
    run_case "$2" "$p" "$(dirname "${case_cfg[$name]}")" "$scratch/runs/$name.$p"
  done
}

# Makes the runs of case NAME that a check reads (with PROGRAM, or with each
# program that runs the case) unless they ran already, as they have not in a
# part other than the case's own; they are checked as in the case's part,
# and a failure names the case's snippet.
need_runs() { # name [program]
  local name=$1 p
  [ -n "${case_cfg[$name]:-}" ] || return 0
  for p in ${2:-${case_programs[$name]}}; do
    if [ ! -d "$scratch/runs/$name.$p" ]; then
      run_case "${case_where[$name]}" "$p" "$(dirname "${case_cfg[$name]}")" "$scratch/runs/$name.$p"
    fi
  done
}

check_excerpt() { # where block
  local file=$src/${A[file]:?excerpt needs file=}
  checked=$((checked + 1))
  [ -f "$file" ] || { fail "$1" "no file ${A[file]}"; return; }
  # The block's lines, "..." meaning any lines, must match FILE's lines in order.
  if ! awk 'FNR == NR { want[++n] = $0; next }
            { have[++m] = $0 }
            END {
              j = 1
              for (i = 1; i <= n; i++) {
                if (want[i] == "...") { skip = 1; continue }
                while (skip && j <= m && have[j] != want[i]) j++
                if (j > m || have[j] != want[i]) exit 1
                j++; skip = 0
              }
            }' "$2" "$file"; then
    fail "$1" "the excerpt is not in ${A[file]}"
  fi
}

# A workspace for commands: scripts/ and examples/ of the source, build/release
# leading to the build under test, a home folder of its own.
workspace() { # folder
  rm -rf "$1"
  mkdir -p "$1/build" "$1/home"
  cp -r "$src/scripts" "$src/examples" "$1/"
  ln -s "$build" "$1/build/release"
}

check_shell() { # where block
  local where=$1 dir out status=0
  if [ -n "${A[run]:-}" ]; then
    [ -n "${case_cfg[${A[run]}]:-}" ] || { fail "$where" "no case named ${A[run]} before it"; return; }
    dir="$scratch/shell.$(echo "$where" | tr '/:' '__')"
    rm -rf "$dir"
    cp -r "$(dirname "${case_cfg[${A[run]}]}")" "$dir"
    mkdir -p "$dir/home"
  else
    dir="$scratch/shell.$(echo "$where" | tr '/:' '__')"
    workspace "$dir"
  fi
  local path=$PATH
  [ -z "${A[path]:-}" ] || path="$build/apps:$PATH"
  checked=$((checked + 1))
  out=$(cd "$dir" && HOME="$dir/home" PATH="$path" SHORVEX_BUILD="$build" JOBS=2 \
        bash -euo pipefail "$2" 2>&1) || status=$?
  if [ $status -ne 0 ]; then
    fail "$where" "the commands ended with status $status: $(echo "$out" | tail -n 3 | tr '\n' '|')"
  elif echo "$out" | grep -qi 'warning\|error'; then
    fail "$where" "the commands wrote a warning or an error: $(echo "$out" | grep -i -m 2 'warning\|error' | tr '\n' '|')"
  fi
}

# One command line "bash scripts/NAME [options ...]": the script exists, its
# --help ends with status 0 and names every option of the line.
check_command() { # where command
  local where=$1 cmd=$2 script help w
  cmd=${cmd%%#*}
  cmd=$(echo "$cmd" | sed -E 's/^([A-Z_]+=[^ ]+ )+//')
  read -r -a words <<< "$cmd"
  [ ${#words[@]} -gt 0 ] || return 0
  checked=$((checked + 1))
  if [ "${words[0]}" = cmake ]; then
    [[ " ${words[*]} " == *" --install "* || " ${words[*]} " == *" --build "* || " ${words[*]} " == *" -S "* ]] ||
      fail "$where" "an unknown cmake command: $cmd"
    return
  fi
  if [ "${words[0]}" != bash ] || [[ ${words[1]:-} != scripts/* ]]; then
    fail "$where" "not a command of scripts/: $cmd"
    return
  fi
  script=$src/${words[1]}
  [ -f "$script" ] || { fail "$where" "no script ${words[1]}"; return; }
  if [ "${words[1]}" = scripts/test ]; then
    # The command of the test suite itself: it takes no option.
    [ ${#words[@]} -eq 2 ] || fail "$where" "scripts/test takes no argument: $cmd"
    return
  fi
  help=$(bash "$script" --help 2>&1) || { fail "$where" "bash ${words[1]} --help failed"; return; }
  for w in "${words[@]:2}"; do
    if [[ $w == -* ]] && ! grep -qF -- "$w" <<< "$help"; then
      fail "$where" "${words[1]} --help does not know the option $w"
    fi
  done
}

check_syntax() { # where block
  local line
  while IFS= read -r line; do
    [[ $line =~ ^[[:space:]]*$ ]] || check_command "$1" "$line"
  done < "$2"
}

check_output() { # where block
  local name=${A[run]:?output needs run=} file=${A[file]:?output needs file=} run found=0 line
  need_runs "$name"
  for run in "$scratch/runs/$name".*; do
    [ -d "$run" ] || continue
    found=1
    checked=$((checked + 1))
    while IFS= read -r line; do
      line=$(echo "$line" | sed 's/^[[:space:]]*//; s/[[:space:]]*$//')
      [ -n "$line" ] || continue
      grep -qF -- "$line" "$run/$file" ||
        fail "$1" "$file of the run ${run##*/} has no line with \"$line\""
    done < "$2"
  done
  [ $found = 1 ] || fail "$1" "no run of case $name before it"
}

# SHORVEX_DOCS_PYTHON stands in for the interpreter in the test of this
# script's own verdicts (snippets_verdicts.sh).
python=${SHORVEX_DOCS_PYTHON:-/usr/bin/python3}
have_numpy=unknown
check_python() { # where block
  local names=${A[run]:?python needs run=} name run out status
  if [ $have_numpy = unknown ]; then
    if "$python" -c 'import numpy' 2>/dev/null; then have_numpy=yes; else have_numpy=no; fi
  fi
  if [ $have_numpy = no ]; then
    echo "SKIPPED $1: $python has no numpy (bash scripts/setup installs python3-numpy)"
    skipped=$((skipped + 1))
    return
  fi
  for name in ${names//,/ }; do
    need_runs "$name" shorvex_xmc
    run=$scratch/runs/$name.shorvex_xmc
    [ -d "$run" ] || { fail "$1" "no run of case $name before it"; continue; }
    checked=$((checked + 1))
    status=0
    out=$(cd "$run" && "$python" -W error -X dev "$2" 2>&1) || status=$?
    if [ $status -ne 0 ]; then
      fail "$1" "python ended with status $status in the run of case $name: $(echo "$out" | tail -n 2 | tr '\n' '|')"
    elif [ -n "$out" ]; then
      fail "$1" "python wrote in the run of case $name: $(echo "$out" | tail -n 2 | tr '\n' '|')"
    fi
  done
}

# ---------------------------------------------------------------------------

# --list: every document, then every case, as "case:NAME".
if [ $list = 1 ]; then
  printf '%s\n' "${docs[@]}"
  for doc in "${docs[@]}"; do
    [ -f "$src/$doc" ] || continue
    mkdir -p "$scratch/blocks/$doc"
    extract "$src/$doc" "$scratch/blocks/$doc" | while read -r k line at annotation; do
      [ "$at" != - ] || continue
      parse "$annotation"
      case ${A[kind]} in
        config|control) [ -z "${A[name]:-}" ] || echo "case:${A[name]}" ;;
      esac
    done
  done | awk '!seen[$0]++'
  exit 0
fi

# Whether this run checks a block of document DOC that belongs to case NAME
# (or to no case): every block without a part; with a part, those of the part.
known=0
mine() { # doc [case name]
  [ -n "$part" ] || return 0
  if [ -n "${2:-}" ]; then [ "$part" = "case:$2" ] || return 1; else [ "$part" = "$1" ] || return 1; fi
  known=1
}

# The case whose part checks an "output" or "python" block: the first that
# its run= names, when there is such a case.
reader_of() {
  local name=${A[run]:-}
  name=${name%%,*}
  [ -z "${case_cfg[$name]:-}" ] || echo "$name"
}

# The cases first (every configuration and control snippet, in the order of
# the documents), so that a command or a reader may use a case shown further
# down; then everything else.  The cases of other parts are written too (a
# case may build on one, a command run in one), but not run.
for pass in cases others; do
  for doc in "${docs[@]}"; do
    [ -f "$src/$doc" ] || { [ $pass = others ] || ! mine "$doc" || fail "$doc" "missing"; continue; }
    blocks="$scratch/blocks/$doc"
    if [ $pass = cases ]; then
      mkdir -p "$blocks"
      extract "$src/$doc" "$blocks" > "$blocks/list"
    fi
    while read -r k line at annotation; do
      where="$doc:$line"
      block="$blocks/$k.txt"
      if [ "$at" = - ]; then
        [ $pass = cases ] || ! mine "$doc" || fail "$where" "a code block without a <!-- check: ... --> comment before it"
        continue
      fi
      parse "$annotation"
      if [ $pass = others ]; then
        case ${A[kind]} in
          output|python) mine "$doc" "$(reader_of)" || continue ;;
          *) mine "$doc" || continue ;;
        esac
      fi
      case $pass:${A[kind]} in
        cases:config|cases:control)
          if mine "$doc" "${A[name]:-}"; then
            check_case "${A[kind]}" "$where" "$block"
          elif [ -n "${A[name]:-}" ]; then
            "prepare_${A[kind]}" "$where" "$block"
          fi ;;
        cases:*|others:config|others:control) ;;
        others:excerpt) check_excerpt "$where" "$block" ;;
        others:shell) check_shell "$where" "$block" ;;
        others:syntax) check_syntax "$where" "$block" ;;
        others:output) check_output "$where" "$block" ;;
        others:python) check_python "$where" "$block" ;;
        others:none) [ -n "${A[reason]:-}" ] || fail "$where" "\"none\" needs a reason=" ;;
        *) fail "$where" "unknown check \"${A[kind]}\"" ;;
      esac
    done < "$blocks/list"
    if [ $pass = others ] && mine "$doc"; then
      # Inline commands: `bash scripts/...` in the text, but for those with
      # a <placeholder>.
      while IFS=: read -r line cmd; do
        check_command "$doc:$line" "$cmd"
      done < <(grep -n -o '`bash scripts/[^`]*`' "$src/$doc" | sed 's/`//g' | grep -v '<' || true)
    fi
  done
done
[ -z "$part" ] || [ $known = 1 ] || fail "$part" "no such part (see snippets.sh --list)"

echo "$checked checks, $failures failures, $skipped skipped"
[ $failures -eq 0 ] || exit 1
# Status 77: the test suite reports the test as skipped, not passed.
[ $skipped -eq 0 ] || exit 77
