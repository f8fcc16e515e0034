#!/usr/bin/env bash
# Fails, naming each one, when a keyword that the readers accept is missing
# from the reference documentation: every configuration keyword of the
# configuration reader must appear as `KEYWORD` in docs/configuration.md,
# every control-file keyword of the full model as `KEYWORD` in
# docs/full-model.md.  The keywords are taken from the readers' sources, so
# a keyword added to a reader fails this test until it is documented.
#
#   bash keywords_documented.sh <source folder>
set -euo pipefail
root=${1:?usage: keywords_documented.sh <source folder>}

status=0

# check <what> <source> <pattern> <sed expression> <least> <document>
check() {
    local what=$1 source=$2 pattern=$3 extract=$4 least=$5 doc=$6
    local keywords count missing=()
    keywords=$(grep -oE "$pattern" "$root/$source" | sed -E "$extract" | sort -u)
    count=$(printf '%s\n' "$keywords" | grep -c . || true)
    # A reader rewritten so that the pattern no longer finds its keywords
    # must not make this test pass by finding none.
    if [ "$count" -lt "$least" ]; then
        echo "found only $count $what keywords in $source (expected at least $least): update this test"
        status=1
        return
    fi
    if [ ! -f "$root/$doc" ]; then
        echo "$doc is missing"
        status=1
        return
    fi
    while IFS= read -r k; do
        grep -qF "\`$k\`" "$root/$doc" || missing+=("$k")
    done <<<"$keywords"
    if [ ${#missing[@]} -gt 0 ]; then
        echo "$what keywords accepted by $source but not documented in $doc:"
        printf '  %s\n' "${missing[@]}"
        status=1
    else
        echo "all $count $what keywords of $source are documented in $doc"
    fi
}

check configuration config/getcfg.cpp 'k == "[A-Za-z0-9_-]+"' 's/k == "(.*)"/\1/' 100 docs/configuration.md
check control extension/control.cpp '\{"[A-Za-z0-9_-]+", ' 's/\{"(.*)", /\1/' 30 docs/full-model.md
exit $status
