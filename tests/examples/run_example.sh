#!/usr/bin/env bash
# Runs one program on a copy of one bundled example and fails unless the run
# ends with status 0 and its shoreline file's last record is dated on the
# configuration's end date.
#
#   bash run_example.sh <example folder> <program> <scratch folder>
set -euo pipefail
example=$(cd "${1:?usage: run_example.sh <example folder> <program> <scratch folder>}" && pwd)
program=$(cd "$(dirname "${2:?}")" && pwd)/$(basename "$2")
scratch=${3:?}

rm -rf "$scratch"
mkdir -p "$(dirname "$scratch")"
cp -r "$example" "$scratch"
cd "$scratch"
cfg=$(ls ./*.cfg | head -n 1)
status=0
"$program" "$cfg" >console.txt 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 20 console.txt
  echo "$(basename "$program") on $(basename "$example") ended with status $status"
  exit 1
fi

end=$(sed -n 's/^SIMDATE:[[:space:]]*\([0-9]\{8\}\).*/\1/p' "$cfg" | tail -n 1)
prefix=$(sed -n 's/^PRFILE:[[:space:]]*\([^.]*\)\..*/\1/p' "$cfg" | tail -n 1)
last=$(tail -n 1 "$prefix.slo" | awk '{print $1}')
if [ "$last" != "$end" ]; then
  echo "$prefix.slo ends on $last, not on the end date $end"
  exit 1
fi
echo "$(basename "$program") on $(basename "$example"): status 0, records to $end"
