#!/usr/bin/env bash
# The keyword tables of the reference documentation and the readers name the
# same keywords: every configuration keyword of the configuration reader has
# a row in a table of docs/configuration.md, every control-file keyword of
# the full model one in docs/full-model.md, and every keyword of those rows
# is one that its reader accepts.  Fails naming each keyword on one side
# only.  The two lists are taken from the readers' sources and from the
# tables' first column, so each side checks the other: a keyword added to a
# reader fails until it is documented, and a reader rewritten so that the
# pattern below no longer finds its keywords fails on every documented one.
#
#   bash keywords_documented.sh <source folder>
set -euo pipefail
root=${1:?usage: keywords_documented.sh <source folder>}

status=0

# The keywords of a document's table rows: the `NAMES` of their first cell
# (two characters or more, so that the values `T` and `F` of a table of
# modes are not taken for keywords).
documented() { # document
  grep -E '^\| `' "$root/$1" | sed -E 's/^\| ([^|]*)\|.*/\1/' |
    grep -oE '`[A-Z][A-Z0-9_-]+`' | tr -d '`' | sort -u
}

# check <what> <source> <pattern> <sed expression> <document>
check() {
  local what=$1 source=$2 pattern=$3 extract=$4 doc=$5
  if [ ! -f "$root/$doc" ]; then
    echo "$doc is missing"
    status=1
    return
  fi
  local accepted listed only_reader only_doc
  accepted=$(grep -oE "$pattern" "$root/$source" | sed -E "$extract" | sort -u)
  listed=$(documented "$doc")
  only_reader=$(comm -23 <(printf '%s\n' "$accepted") <(printf '%s\n' "$listed") | grep . || true)
  only_doc=$(comm -13 <(printf '%s\n' "$accepted") <(printf '%s\n' "$listed") | grep . || true)
  if [ -n "$only_reader" ]; then
    echo "$what keywords accepted by $source but without a row in $doc:"
    printf '  %s\n' $only_reader
    status=1
  fi
  if [ -n "$only_doc" ]; then
    echo "$what keywords with a row in $doc that $source does not accept (or that this test no longer finds there):"
    printf '  %s\n' $only_doc
    status=1
  fi
  if [ -z "$only_reader" ] && [ -z "$only_doc" ]; then
    echo "all $(printf '%s\n' "$accepted" | grep -c .) $what keywords of $source have a row in $doc, and no other"
  fi
}

check configuration config/getcfg.cpp 'k == "[A-Za-z0-9_-]+"' 's/k == "(.*)"/\1/' docs/configuration.md
check control extension/control.cpp '\{"[A-Za-z0-9_-]+", ' 's/\{"(.*)", /\1/' docs/full-model.md
exit $status
