#!/usr/bin/env bash
# scripts/setup while another process holds the package manager's lock, and
# when apt-get fails for another reason.  The script runs with a PATH that
# holds only fakes: apt-get, which gives the outcomes a case lists call by
# call, in German where its environment asks for German as gettext would read
# it, else in English; sudo, which resets the environment as sudo does by
# default (keeping the locale, dropping the rest) and runs its command; env,
# which sets the variables it is given and runs its command; sleep, which only
# notes how long it was asked to sleep, so that nothing really waits; id, which
# gives the user id a case asks for; and whichever of cmake, g++ and make a
# case has present, so that the others are missing.  Nothing is installed,
# whoever runs the test.
#
#   bash setup_lock.sh <source folder> <scratch folder>
set -uo pipefail
source_dir=$(cd "${1:?usage: setup_lock.sh <source folder> <scratch folder>}" && pwd)
scratch=${2:?}

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

rm -rf "$scratch"
bin="$scratch/bin"
log="$scratch/log"

# Writes the fake command $1 into the fake bin folder with the body $2.
fake() {
  printf '#!%s\n%s\n' "$BASH" "$2" > "$bin/$1"
  chmod +x "$bin/$1"
}

# The fakes use bash's own commands only: the PATH holds nothing else.
make_bin() {
  rm -rf "$bin" "$log"
  mkdir -p "$bin" "$log"
  fake id 'echo "$FAKE_UID"'
  # sudo keeps the locale's variables, which it checks and passes on, and the
  # fakes' own; it drops the others, DEBIAN_FRONTEND among them.
  fake sudo '
for name in $(compgen -e); do
  case $name in
    PATH | FAKE_LOG | FAKE_APT_OUTCOMES | LANG | LANGUAGE | LC_*) ;;
    *) unset "$name" ;;
  esac
done
FAKE_SUDO=1 exec "$@"'
  fake env '
while [[ ${1-} == *=* ]]; do export "${1%%=*}=${1#*=}"; shift; done
exec "$@"'
  fake sleep 'echo "$1" >> "$FAKE_LOG/sleeps"'
  # apt-get's messages as apt 2.6 words them, for the lists (update) and for
  # dpkg's frontend lock (install), and as its German translation words them
  # (stand-in texts).  The language is chosen as gettext chooses it: LC_ALL,
  # else LC_MESSAGES, else LANG names the locale; in the C locale the messages
  # are English whatever LANGUAGE says, in another LANGUAGE comes first.
  fake apt-get '
n=0
[ ! -f "$FAKE_LOG/count" ] || n=$(< "$FAKE_LOG/count")
echo $((n + 1)) > "$FAKE_LOG/count"
read -ra outcomes <<< "$FAKE_APT_OUTCOMES"
outcome=${outcomes[n]:-${outcomes[-1]}}
echo "${FAKE_SUDO:+sudo }${DEBIAN_FRONTEND:+$DEBIAN_FRONTEND }$*" >> "$FAKE_LOG/calls"
locale=${LC_ALL:-${LC_MESSAGES:-${LANG:-C}}}
language=$locale
case $locale in C | POSIX) ;; *) language=${LANGUAGE:-$locale} ;; esac
say() { if [[ $language == de* ]]; then echo "$2"; else echo "$1"; fi; }
if [ "$1" = update ]; then
  lock=/var/lib/apt/lists/lock
  held_then=$(say "E: Unable to lock directory /var/lib/apt/lists/" \
    "E: Das Verzeichnis /var/lib/apt/lists/ kann nicht gesperrt werden.")
  denied_then=$held_then
else
  lock=/var/lib/dpkg/lock-frontend
  held_then=$(say "E: Unable to acquire the dpkg frontend lock ($lock), is another process using it?" \
    "E: Die Sperre für das dpkg-Frontend ($lock) konnte nicht erhalten werden. Verwendet ein anderer Prozess diese?")
  denied_then=$(say "E: Unable to acquire the dpkg frontend lock ($lock), are you root?" \
    "E: Die Sperre für das dpkg-Frontend ($lock) konnte nicht erhalten werden. Sind Sie root?")
fi
case $outcome in
  ok)
    say "Reading package lists... Done" "Paketlisten werden gelesen… Fertig"
    exit 0 ;;
  lock)
    say "E: Could not get lock $lock. It is held by process 4242 (apt-get)" \
      "E: Sperre $lock konnte nicht erlangt werden. Sie wird von Prozess 4242 (apt-get) gehalten." >&2
    echo "$held_then" >&2
    exit 100 ;;
  lock13)
    # A held lock where the system reports it by error 13 (fcntl may answer
    # EACCES as well as EAGAIN), which apt then names with the error.
    say "E: Could not get lock $lock - open (13: Permission denied)" \
      "E: Sperre $lock konnte nicht erlangt werden. - open (13: Keine Berechtigung)" >&2
    echo "$held_then" >&2
    exit 100 ;;
  denied)
    say "E: Could not open lock file $lock - open (13: Permission denied)" \
      "E: Sperrdatei $lock konnte nicht geöffnet werden. - open (13: Keine Berechtigung)" >&2
    echo "$denied_then" >&2
    exit 100 ;;
  unknown)
    say "Reading package lists... Done" "Paketlisten werden gelesen… Fertig"
    say "E: Unable to locate package cmake" "E: Paket cmake kann nicht gefunden werden." >&2
    exit 100 ;;
  interrupted)
    exit 130 ;;
esac'
}

waiting="Waiting for the package manager's lock (held by another process) ..."

# One case: its name; apt-get's outcome for each call (the last one repeats);
# the user id; which of cmake, g++ and make are present; the status the
# script must end with; its apt-get calls, one per line; how many times it
# must sleep (5 s each) and say that it waits; and a line its output must
# hold (apt-get's message, for a failure); and, if any, the user's locale
# variables (NAME=value, separated by spaces).
check() {
  local what=$1 outcomes=$2 uid=$3 present=$4 status=$5 calls=$6 sleeps=$7 waits=$8 line=$9
  local user_env
  read -ra user_env <<< "${10-}"
  make_bin
  local tool
  for tool in $present; do fake "$tool" 'exit 0'; done
  local got=0
  env -i PATH="$bin" FAKE_LOG="$log" FAKE_APT_OUTCOMES="$outcomes" FAKE_UID="$uid" SHORVEX_TESTS=0 \
    "${user_env[@]}" "$BASH" "$source_dir/scripts/setup" > "$log/out" 2>&1 || got=$?
  local out
  out=$(< "$log/out")
  echo "--- $what:"
  echo "$out"
  [ "$got" = "$status" ] || fail "$what: status $got, not $status"
  local made=""
  [ ! -f "$log/calls" ] || made=$(< "$log/calls")
  [ "$made" = "$calls" ] || fail "$what: apt-get calls were:"$'\n'"$made"$'\n'"not:"$'\n'"$calls"
  local slept="" i
  [ ! -f "$log/sleeps" ] || slept=$(< "$log/sleeps")
  local want_sleeps=""
  for ((i = 0; i < sleeps; i++)); do want_sleeps+="5"$'\n'; done
  [ "$slept" = "${want_sleeps%$'\n'}" ] || fail "$what: slept $(grep -c . <<< "$slept") times ($(echo $slept)), not $sleeps times 5 s"
  local said
  said=$(grep -cxF "$waiting" <<< "$out")
  [ "$said" = "$waits" ] || fail "$what: said $said times that it waits, not $waits"
  [ -z "$line" ] || grep -qxF -- "$line" <<< "$out" || fail "$what: no line '$line'"
}

install="install -y cmake g++ make"
check "the lists locked for three tries" "lock lock lock ok" 0 "" 0 \
  "update -q"$'\n'"update -q"$'\n'"update -q"$'\n'"update -q"$'\n'"noninteractive $install" 3 1 \
  "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)"
check "dpkg's lock held for two tries, not root" "ok lock lock ok" 1000 "" 0 \
  "sudo update -q"$'\n'"sudo noninteractive $install"$'\n'"sudo noninteractive $install"$'\n'"sudo noninteractive $install" \
  2 1 "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?"
# apt-get's messages are read in English whatever the user's language.  (On
# a machine without a German locale, bash warns that it cannot set it; no
# check reads those lines.)
check "the lists locked for two tries, in German" "lock lock ok" 0 "" 0 \
  "update -q"$'\n'"update -q"$'\n'"update -q"$'\n'"noninteractive $install" 2 1 \
  "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" "LANG=de_DE.UTF-8"
check "dpkg's lock held for a try, in German, not root" "ok lock ok" 1000 "" 0 \
  "sudo update -q"$'\n'"sudo noninteractive $install"$'\n'"sudo noninteractive $install" 1 1 \
  "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" \
  "LC_ALL=de_DE.UTF-8 LANGUAGE=de:en LANG=de_DE.UTF-8"
# A held lock that the system reports as "Permission denied" is still held.
check "dpkg's lock held, denied, not root" "ok lock13 ok" 1000 "" 0 \
  "sudo update -q"$'\n'"sudo noninteractive $install"$'\n'"sudo noninteractive $install" 1 1 \
  "E: Could not get lock /var/lib/dpkg/lock-frontend - open (13: Permission denied)"
check "both locks held in turn" "lock ok lock ok" 0 "" 0 \
  "update -q"$'\n'"update -q"$'\n'"noninteractive $install"$'\n'"noninteractive $install" 2 2 ""
check "only what is missing is installed" "ok" 0 "g++" 0 \
  "update -q"$'\n'"noninteractive install -y cmake make" 0 0 "Installing: cmake make"
check "nothing is missing" "unknown" 0 "cmake g++ make" 0 "" 0 0 ""
# Any other failure stops the script at once, with apt-get's message and status.
check "an unknown package" "ok unknown lock" 0 "" 100 \
  "update -q"$'\n'"noninteractive $install" 0 0 "E: Unable to locate package cmake"
check "no right to take the lock" "denied lock" 1000 "" 100 "sudo update -q" 0 0 \
  "E: Could not open lock file /var/lib/apt/lists/lock - open (13: Permission denied)"
check "no right to take dpkg's lock" "ok denied lock" 0 "" 100 \
  "update -q"$'\n'"noninteractive $install" 0 0 \
  "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), are you root?"
check "apt-get interrupted" "interrupted lock" 0 "" 130 "update -q" 0 0 ""

# A lock that is never released: 600 s of waiting (120 sleeps after 120
# tries), a line now and then that it still waits, then apt-get's last
# message, a line that says it gave up, and apt-get's status.
calls=""
for ((i = 0; i <= 120; i++)); do calls+="update -q"$'\n'; done
check "a lock never released" "lock" 0 "" 100 "${calls%$'\n'}" 120 1 ""
tail -n 3 "$log/out" | diff - <(printf '%s\n' \
  "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" \
  "E: Unable to lock directory /var/lib/apt/lists/" \
  "Gave up after waiting 600 s for the package manager's lock, which another process still holds") ||
  fail "a lock never released: the output does not end with apt-get's message and the line that gives up"
still=$(grep -c "^Still waiting for the package manager's lock" "$log/out")
[ "$still" = 9 ] || fail "a lock never released: said $still times that it still waits, not 9 (once a minute)"

rm -rf "$scratch"
if [ $failures -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every check passed"
