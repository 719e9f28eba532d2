#!/usr/bin/env bash
# scripts/print-queue as the test command uses it: a start --record and its
# stop --record take down what that start set up and nothing else, whoever
# set up the rest, also when the test command is interrupted or killed;
# the operator's plain start and stop; and scripts/deps, which start runs.
# Runs against a scheduler of its own (configuration,
# spool and socket in a temporary folder), never the machine's.
# Exit 77 (skipped) without root or without the print server's packages.
# The test reads the CUPS tools' output in the C locale; the script runs
# under it and, in rows of their own, under the operators' locales.
set -uo pipefail
export LC_ALL=C
unset LANGUAGE LC_MESSAGES
ROOT="${VT_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
COLA="$ROOT/scripts/print-queue"

[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root, as scripts/print-queue does"; exit 77; }
[ -x /usr/sbin/cupsd ] && [ -x /usr/lib/cups/backend/cups-pdf ] && command -v lpstat >/dev/null ||
  { echo "SKIP: no cups or printer-driver-cups-pdf (scripts/deps impresion)"; exit 77; }

TMP="$(mktemp -d /tmp/tst_print_queue.XXXXXX)"
chmod 0755 "$TMP"
export CUPS_SERVER="$TMP/cups.sock"
export VT_CUPSD_CONFIG="$TMP/conf"
# A queue name of this run's own: cups-pdf names its log after the queue.
export VT_PRINT_QUEUE="VortanePrueba$$"
export VT_PRINT_DIR="$TMP/pdf"
export VT_PRINT_INSTANCE="vortane-prueba-$$"
export VT_PRINT_PIDFILE="$TMP/print-queue.pid"
CONF="/etc/cups/cups-pdf-$VT_PRINT_INSTANCE.conf"
# Where scripts/test keeps its record, under VT_BUILD_DIR.
REGISTRO="$TMP/build/print-queue.record"
PROPIO=""
# What a job leaves besides its PDF file: cups-pdf's log for the queue and
# its spool folder, which every cups-pdf job on the machine shares.
LOG_COLA="/var/log/cups/cups-pdf-${VT_PRINT_QUEUE}_log"
SPOOL=/var/spool/cups-pdf/SPOOL
SPOOL_ANTES=0
[ ! -e "$SPOOL" ] || SPOOL_ANTES=1

mkdir -p "$TMP"/{conf,spool,cache,state,tmp,log,build}
cat >"$TMP/conf/cupsd.conf" <<EOF
Listen $CUPS_SERVER
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$TMP/conf/cups-files.conf" <<EOF
ServerRoot $TMP/conf
RequestRoot $TMP/spool
CacheDir $TMP/cache
StateDir $TMP/state
TempDir $TMP/tmp
AccessLog $TMP/log/access_log
ErrorLog $TMP/log/error_log
PageLog $TMP/log/page_log
Printcap $TMP/printcap
FileDevice Yes
EOF
: >"$TMP/conf/printers.conf"

cupsd_pids() { pgrep -f "^/usr/sbin/cupsd -f -c $TMP/conf/cupsd.conf"; }
scheduler_up() { lpstat -r 2>/dev/null | grep -q '^scheduler is running'; }
queue_exists() { lpstat -v "$VT_PRINT_QUEUE" >/dev/null 2>&1; }
# A queue kept in the scheduler's files comes back at its next start; the
# file is only sure once the scheduler is down.
queue_left() {
  if scheduler_up; then queue_exists; else grep -qs "Printer $VT_PRINT_QUEUE>" "$TMP/conf/printers.conf"; fi
}

# Waits until the command is true, up to the given seconds by the clock: on
# a machine that other builds share, a count of short sleeps says little.
hasta() {
  local fin=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$fin" ] || return 1
    sleep 0.1
  done
}
no_cupsd_left() { [ -z "$(cupsd_pids)" ]; }

# A scheduler started by the test itself, as the machine's would be.
start_own_scheduler() {
  /usr/sbin/cupsd -f -c "$TMP/conf/cupsd.conf" -s "$TMP/conf/cups-files.conf" >/dev/null 2>&1 </dev/null &
  PROPIO=$!
  hasta 60 scheduler_up && return 0
  echo "FAIL: the test's own scheduler did not start" >&2
  return 1
}

# A scheduler frozen by a row (SIGSTOP), and a watchdog in a session of its
# own that lets it go on should the test itself be killed before it does.
FRIO=""
VIGIA=""
# A process that only carries the scheduler's name, started by a row.
FALSO=""
freeze() {
  FRIO="$1"
  kill -STOP "$FRIO"
  setsid bash -c 'trap "kill \$s; exit" TERM; sleep 300 & s=$!; wait $s; kill -CONT '"$FRIO" \
    </dev/null >/dev/null 2>&1 &
  VIGIA=$!
}
thaw() {
  [ -z "$FRIO" ] || kill -CONT "$FRIO" 2>/dev/null
  [ -z "$VIGIA" ] || kill "$VIGIA" 2>/dev/null
  FRIO=""
  VIGIA=""
}

cleanup() {
  thaw
  [ -z "$FALSO" ] || kill "$FALSO" 2>/dev/null
  lpadmin -x "$VT_PRINT_QUEUE" 2>/dev/null
  local pid
  for pid in $PROPIO $(cupsd_pids); do kill "$pid" 2>/dev/null; done
  hasta 30 no_cupsd_left
  rm -f "$CONF" "$CONF.saved" "$LOG_COLA"
  [ "$SPOOL_ANTES" = 1 ] || rmdir "$SPOOL" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT

FALLOS=0
check() {
  local caso="$1" que="$2"
  shift 2
  if "$@"; then
    echo "PASS: $caso: $que"
  else
    echo "FAIL: $caso: $que" >&2
    FALLOS=$((FALLOS + 1))
  fi
}
not() { ! "$@"; }
quiet() { "$@" 2>/dev/null; }
# A run of the script, bounded far beyond what it needs: 124 if it hung.
a_tiempo() { timeout -k 5 60 "$@"; }
# That scheduler runs on the test's configuration, and no other.
cupsd_is() { [ "$(cupsd_pids)" = "$1" ]; }

# The test command's own lines for the print queue (from its SUDO= to the
# start's fi), run in a process group of their own with a long sleep where
# the suite would run, so that the group can be signalled as a terminal or
# a CI runner would.
TEST_COLA="$TMP/test-cola"
{
  echo 'set -euo pipefail'
  echo "ROOT='$ROOT'"
  echo "VT_BUILD_DIR='$TMP/build'"
  sed -n '/^SUDO=""$/,/^fi$/p' "$ROOT/scripts/test"
  echo 'touch "$1"'
  echo 'sleep 60'
} >"$TEST_COLA"
grep -q 'print-queue" start --record' "$TEST_COLA" && grep -q '^trap ' "$TEST_COLA" ||
  { echo "FAIL: the print queue's lines of scripts/test were not found" >&2; exit 1; }
GRUPO=""
# Starts those lines and waits until the queue is up and the "suite" runs.
test_command_running() {
  rm -f "$TMP/listo"
  # As a job of its own: its own process group, and Ctrl+C not ignored as it
  # is for a plain background command.
  set -m
  bash "$TEST_COLA" "$TMP/listo" >/dev/null 2>&1 </dev/null &
  GRUPO=$!
  set +m
  # The "suite" is running once its sleep has started: a signal sent while
  # it is being started would only reach the shell once it ends.
  hasta 120 suite_running && return 0
  echo "FAIL: the test command's start did not finish" >&2
  return 1
}
suite_running() { [ -e "$TMP/listo" ] && pgrep -g "$GRUPO" -x sleep >/dev/null; }
# Sends a signal to the whole group and waits for its leader to end.
signal_group() {
  kill -s "$1" -- "-$GRUPO"
  hasta 120 not kill -0 "$GRUPO" 2>/dev/null ||
    { echo "FAIL: the test command did not end after SIG$1" >&2; return 1; }
  { wait "$GRUPO"; } 2>/dev/null
  return 0
}

# The locale the script runs under: the test's own, or an operator's, set
# by the variables given in one word ("LANG=C.UTF-8 LC_MESSAGES=ca_ES.UTF-8")
# with every other locale variable unset.
EN=()
en_locale() {
  local vars=()
  read -r -a vars <<<"$1"
  EN=(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u LANG "${vars[@]}")
}
cola() { "${EN[@]}" "$COLA" "$@"; }

# The test command's pair, exactly as scripts/test runs it: the stop runs
# whether or not the start did.
pair() {
  local bien=0
  cola start --record "$REGISTRO" >/dev/null || bien=1
  [ "$bien" = 1 ] || queue_exists || { echo "FAIL: start --record left no queue to print to" >&2; bien=1; }
  cola stop --record "$REGISTRO" || bien=1
  return "$bien"
}
modo_de() { [ "$(stat -c %a "$1")" = "$2" ]; }

# 0. scripts/deps, which start runs, for a user who is not root and has no
#    sudo: it names what is missing and that it needs root, and fails.
caso="deps without root or sudo"
mkdir -p "$TMP/sin-sudo"
# A copy, which that user can read wherever the source tree is; nothing is
# installed, and no sudo on the PATH.
cp "$ROOT/scripts/deps" "$TMP/sin-sudo/deps"
printf '#!/bin/sh\nexit 1\n' >"$TMP/sin-sudo/dpkg-query"
chmod 0755 "$TMP/sin-sudo" "$TMP/sin-sudo/dpkg-query" "$TMP/sin-sudo/deps"
for t in id grep; do ln -s "$(command -v "$t")" "$TMP/sin-sudo/$t"; done
setpriv --reuid=nobody --regid=nogroup --clear-groups env PATH="$TMP/sin-sudo" \
  "$(command -v bash)" "$TMP/sin-sudo/deps" impresion >"$TMP/deps.out" 2>&1
check "$caso" "it fails" test $? -eq 1
check "$caso" "it names the missing packages" grep -q 'cups printer-driver-cups-pdf' "$TMP/deps.out"
check "$caso" "it says installing them needs root" grep -q 'needs root' "$TMP/deps.out"
check "$caso" "it says root installs them" grep -q 'root installs them' "$TMP/deps.out"

# 1. Nothing there: the pair starts the scheduler and adds the queue, then
#    takes both down; also where the CUPS tools' messages alone are in
#    Catalan or Spanish, whose answers the script must not misread.
for loc in "" "LANG=C.UTF-8 LC_MESSAGES=ca_ES.UTF-8" "LANG=C.UTF-8 LC_MESSAGES=es_ES.UTF-8"; do
  caso="nothing set up${loc:+, $loc}"
  EN=()
  [ -z "$loc" ] || en_locale "$loc"
  check "$caso" "the pair ran" pair
  check "$caso" "no scheduler left" not scheduler_up
  check "$caso" "no settings file left" not test -e "$CONF"
  check "$caso" "no PDF folder left" not test -e "$VT_PRINT_DIR"
  check "$caso" "no record left" not test -e "$REGISTRO"
  EN=()
done

# 2. The operator's own set-up (print-queue start, as the README says):
#    the pair leaves the scheduler, the queue and its settings.
#    A settings file of the instance that the script did not write is kept
#    and comes back with the operator's stop.
caso="operator's queue and scheduler"
printf 'Out /srv/operador\n' >"$CONF"
cp "$CONF" "$TMP/conf-operador"
"$COLA" start >/dev/null 2>&1
antes="$(cupsd_pids)"
cp "$CONF" "$TMP/conf-antes"
check "$caso" "the pair ran" pair
check "$caso" "the scheduler still runs, the same one" cupsd_is "$antes"
check "$caso" "the queue is still there" queue_exists
check "$caso" "its settings file is as it was" cmp -s "$CONF" "$TMP/conf-antes"
# ...and the operator's stop still takes down what the operator's start did.
"$COLA" stop
check "$caso" "the operator's stop ends the scheduler it started" not scheduler_up
check "$caso" "the operator's stop puts their settings file back" cmp -s "$CONF" "$TMP/conf-operador"
check "$caso" "no saved copy left" not test -e "$CONF.saved"
rm -f "$CONF"

# 3. The test command interrupted while the suite runs (Ctrl+C, a closed
#    terminal, a CI runner's SIGTERM): the scheduler it started and the queue
#    it added are gone, also from the scheduler's files.
for sig in INT TERM HUP; do
  caso="SIG$sig to the test command"
  test_command_running || exit 1
  check "$caso" "the run ended" signal_group "$sig"
  check "$caso" "no scheduler left" not scheduler_up
  check "$caso" "no queue left for the scheduler's next start" not queue_left
  check "$caso" "no settings file left" not test -e "$CONF"
  check "$caso" "no record left" not test -e "$REGISTRO"
done

# 4. The test command killed outright, over the operator's own settings for
#    the driver's instance: the next run undoes what the killed one left
#    before it starts, and the operator's settings come back at its end.
caso="a killed run, then a new one"
printf 'Out /srv/operator\n' >"$CONF"
cp "$CONF" "$TMP/conf-antes"
test_command_running || exit 1
signal_group KILL
check "$caso" "the new pair ran" pair
check "$caso" "no scheduler left" not scheduler_up
check "$caso" "no queue left for the scheduler's next start" not queue_left
check "$caso" "the operator's settings file is back" cmp -s "$CONF" "$TMP/conf-antes"
check "$caso" "no saved copy left" not test -e "$REGISTRO.conf"
rm -f "$CONF"

# ...and a record that cannot be undone yet (its queue's scheduler is down)
# is kept as it is; no start writes over it.
caso="a record that cannot be undone yet"
echo queue-added >"$REGISTRO"
cp "$REGISTRO" "$TMP/registro-antes"
check "$caso" "start refuses to run" not "$COLA" start --record "$REGISTRO"
check "$caso" "the record is kept" cmp -s "$REGISTRO" "$TMP/registro-antes"
check "$caso" "no scheduler started" not scheduler_up
rm -f "$REGISTRO"

# 4b. The scheduler that start started, frozen at the stop: the stop cannot
#     remove the queue, fails and says so, and neither signals that
#     scheduler nor forgets it (its record line, the plain start's pid
#     file): ended, it would keep the queue in its files and bring it back
#     at its next start. Once it answers, the next stop takes down both.
# No signal waits for the process, which would end it once let go on.
sin_senal() { grep -q '^ShdPnd:[[:space:]]*0*$' "/proc/$1/status"; }
for modo in pair plain; do
  caso="the run's own scheduler frozen at the stop, $modo start and stop"
  if [ "$modo" = pair ]; then args=(--record "$REGISTRO"); nota="$REGISTRO"; else args=(); nota="$VT_PRINT_PIDFILE"; fi
  check "$caso" "start ran" quiet "$COLA" start "${args[@]}"
  suyo="$(cupsd_pids)"
  [ -z "$suyo" ] || freeze "$suyo"
  a_tiempo "$COLA" stop "${args[@]}" 2>"$TMP/frio.err"
  rc=$?
  check "$caso" "the stop fails" test "$rc" -eq 1
  check "$caso" "it says the scheduler does not answer" grep -q 'does not answer' "$TMP/frio.err"
  check "$caso" "the scheduler is not told to end" sin_senal "$suyo"
  check "$caso" "the scheduler is still written down" grep -Eq "^(cupsd )?$suyo " "$nota"
  [ "$modo" = plain ] || check "$caso" "the record keeps the queue to remove" grep -qx queue-added "$REGISTRO"
  thaw
  check "$caso" "once it answers, the next stop ran" quiet a_tiempo "$COLA" stop "${args[@]}"
  check "$caso" "no scheduler left" hasta 30 no_cupsd_left
  check "$caso" "no queue left for the scheduler's next start" not queue_left
  check "$caso" "no record or pid file left" not test -e "$nota"
  # What a failed row left does not carry over to the next ones.
  rm -f "$REGISTRO" "$VT_PRINT_PIDFILE"
  ! no_cupsd_left || : >"$TMP/conf/printers.conf"
done

# 5. A scheduler that some other hand started, no queue: the pair removes
#    the queue it added and leaves the scheduler.
caso="scheduler started elsewhere"
start_own_scheduler || exit 1
check "$caso" "the pair ran" pair
check "$caso" "the scheduler still runs" cupsd_is "$PROPIO"
check "$caso" "the queue it added is gone" not queue_exists

# 5b. The same under the operators' locales, whose CUPS tools answer in
#     Catalan or Spanish (LANG, or LC_MESSAGES alone): the scheduler that
#     runs is used, never a second one over it (that one would take its
#     socket and remove it at its end).
for loc in LANG=ca_ES.UTF-8 LANG=es_ES.UTF-8 \
  "LANG=C.UTF-8 LC_MESSAGES=ca_ES.UTF-8" "LANG=C.UTF-8 LC_MESSAGES=es_ES.UTF-8"; do
  caso="scheduler started elsewhere, $loc"
  en_locale "$loc"
  check "$caso" "start ran" cola start --record "$REGISTRO"
  check "$caso" "no second scheduler started" cupsd_is "$PROPIO"
  check "$caso" "the queue was added" queue_exists
  check "$caso" "stop ran" cola stop --record "$REGISTRO"
  check "$caso" "the scheduler still answers" scheduler_up
  check "$caso" "the scheduler is the same one" cupsd_is "$PROPIO"
  check "$caso" "the queue it added is gone" not queue_exists
  rm -f "$REGISTRO"
  EN=()
done

# 5c. Another process of the scheduler's name that names its configuration
#     (a scheduler's child between fork and exec is one), beside the
#     scheduler that runs: start, the pair and the plain stop run as they
#     do without it, and say nothing more.
#     The process is a copy of bash, which takes -c as the scheduler does
#     and waits on a pipe that nobody writes to, with no child of its own.
mkdir "$TMP/falso"
cp "$(command -v bash)" "$TMP/falso/cupsd"
mkfifo "$TMP/falso/espera"
"$TMP/falso/cupsd" -c "read -t 300 <>'$TMP/falso/espera'" -c "$TMP/conf/cupsd.conf" </dev/null >/dev/null 2>&1 &
FALSO=$!
for modo in pair plain; do
  caso="another process named cupsd on the configuration, $modo start and stop"
  if [ "$modo" = pair ]; then args=(--record "$REGISTRO"); else args=(); fi
  "$COLA" start "${args[@]}" >/dev/null 2>"$TMP/falso.err"
  check "$caso" "start ran" test $? -eq 0
  check "$caso" "start said nothing on stderr" not test -s "$TMP/falso.err"
  check "$caso" "the queue was added" queue_exists
  check "$caso" "no second scheduler started" cupsd_is "$PROPIO"
  "$COLA" stop "${args[@]}" 2>"$TMP/falso.err"
  check "$caso" "stop ran" test $? -eq 0
  check "$caso" "stop said nothing on stderr" not test -s "$TMP/falso.err"
  check "$caso" "the queue is gone" not queue_exists
  check "$caso" "the scheduler still runs" cupsd_is "$PROPIO"
done
{ kill "$FALSO" && wait "$FALSO"; } 2>/dev/null
FALSO=""

# 5d. A step that fails and says nothing itself (here stat, as a tool that
#     fails quietly) ends the start, which names that step and its status;
#     the stop then undoes what it did.
caso="a step that fails quietly"
mkdir "$TMP/roto"
printf '#!/bin/sh\nexit 3\n' >"$TMP/roto/stat"
chmod 0755 "$TMP/roto/stat"
PATH="$TMP/roto:$PATH" "$COLA" start --record "$REGISTRO" >/dev/null 2>"$TMP/roto.err"
check "$caso" "start fails with the step's status" test $? -eq 3
check "$caso" "it names the step and its status" grep -q 'status 3.*stat -c %a' "$TMP/roto.err"
check "$caso" "the stop after it ran" quiet "$COLA" stop --record "$REGISTRO"
check "$caso" "no record left" not test -e "$REGISTRO"

# 6. The operator's queue, stopped and/or rejecting jobs with a reason: the
#    tests need it printing, and afterwards it is held again as it was,
#    with its reason; under the test's locale and the operators'.
#    A row: locale|cupsdisable's reason|cupsreject's reason (none: not
#    done). CUPS keeps one reason for both: the later one.
# The queue's state as its operator reads it, with the reason lpstat shows:
# the state from its own line, as the reason under it may say anything.
estado() {
  local p a s motivo=""
  p="$(lpstat -p "$VT_PRINT_QUEUE")"
  a="$(lpstat -a "$VT_PRINT_QUEUE")"
  if [[ "${p%%$'\n'*}" == *disabled* ]]; then s=disabled; motivo="$(sed -n 2p <<<"$p")"; else s=enabled; fi
  if [[ "$a" == *"not accepting"* ]]; then s+=", rejecting"; motivo="$(sed -n 2p <<<"$a")"; else s+=", accepting"; fi
  motivo="${motivo#$'\t'}"
  echo "$s${motivo:+: $motivo}"
}
es_estado() { [ "$(estado)" = "$1" ]; }
for fila in "|op: paused|op: closed" "LANG=ca_ES.UTF-8|op: paused|op: closed" \
  "LANG=es_ES.UTF-8|op: paused|op: closed" "||op: closed" "|op: paused|" \
  "||op: tray disabled by operator"; do
  IFS='|' read -r loc pausa cierre <<<"$fila"
  antes="$([ -n "$pausa" ] && echo disabled || echo enabled), $([ -n "$cierre" ] && echo rejecting || echo accepting): ${cierre:-$pausa}"
  caso="operator's queue ${antes%%:*} ('${cierre:-$pausa}')${loc:+, $loc}"
  EN=()
  [ -z "$loc" ] || en_locale "$loc"
  cola start >/dev/null
  [ -z "$pausa" ] || cupsdisable -r "$pausa" "$VT_PRINT_QUEUE"
  [ -z "$cierre" ] || cupsreject -r "$cierre" "$VT_PRINT_QUEUE"
  cola start --record "$REGISTRO" >/dev/null
  check "$caso" "enabled and accepting for the run" es_estado "enabled, accepting"
  cola stop --record "$REGISTRO"
  check "$caso" "held again, with its reason" es_estado "$antes"
  check "$caso" "the scheduler still runs" cupsd_is "$PROPIO"
  cola stop
  check "$caso" "the operator's stop removes the queue" not queue_exists
  check "$caso" "the operator's stop removes the settings file" not test -e "$CONF"
  check "$caso" "the scheduler still runs after the operator's stop" cupsd_is "$PROPIO"
  rm -f "$REGISTRO"
  EN=()
done

# 8. The PDF folder: a folder of the operator's keeps its mode after the
#    pair. During the run each job's PDF file is its owner's: another user
#    can neither change nor remove it, its owner can (the print test
#    removes what it printed).
caso="a PDF folder of mode 750"
rm -rf "$VT_PRINT_DIR"
mkdir -m 750 "$VT_PRINT_DIR"
printf '%%!PS\n/Helvetica findfont 20 scalefont setfont 72 700 moveto (prueba) show showpage\n' >"$TMP/prueba.ps"
chmod 0644 "$TMP/prueba.ps"
como() { local u="$1" g="$2"; shift 2; setpriv --reuid="$u" --regid="$g" --clear-groups "$@"; }
# A job's PDF file has arrived (its name in pdf) and the queue is empty.
printed() {
  pdf="$(find "$VT_PRINT_DIR" -name '*.pdf' -size +0 | head -n1)"
  [ -n "$pdf" ] && [ -z "$(lpstat -o "$VT_PRINT_QUEUE")" ]
}
check "$caso" "start ran" "$COLA" start --record "$REGISTRO"
pdf=""
if como daemon daemon lp -d "$VT_PRINT_QUEUE" -t prueba "$TMP/prueba.ps" >/dev/null; then
  hasta 120 printed
fi
check "$caso" "a job's PDF file arrived" test -n "$pdf"
if [ -n "$pdf" ]; then
  check "$caso" "another user cannot change it" not quiet como nobody nogroup sh -c "echo x >>'$pdf'"
  check "$caso" "another user cannot remove it" not quiet como nobody nogroup rm -f "$pdf"
  check "$caso" "its owner can remove it" como daemon daemon rm -f "$pdf"
fi
check "$caso" "stop ran" "$COLA" stop --record "$REGISTRO"
check "$caso" "the folder keeps mode 750" modo_de "$VT_PRINT_DIR" 750
rm -rf "$VT_PRINT_DIR"

# 8b. A PDF folder that start created, a report still in it at the stop:
#     the folder stays as its users had it, so the report's owner can still
#     remove it. What the job left besides (cups-pdf's log for the queue,
#     its spool folder) goes when it was not there before; a log that was
#     there stays.
caso="a report left in the PDF folder start created"
# The spool folder, when this test's earlier jobs made it, goes first
# (only when empty). Another job on the machine (another test's) may make
# it at any time: it is looked at only when it was not there just before.
[ "$SPOOL_ANTES" = 1 ] || rmdir "$SPOOL" 2>/dev/null
spool_falta=0
[ -e "$SPOOL" ] || spool_falta=1
check "$caso" "start ran" "$COLA" start --record "$REGISTRO"
pdf=""
if como daemon daemon lp -d "$VT_PRINT_QUEUE" -t prueba "$TMP/prueba.ps" >/dev/null; then
  hasta 120 printed
fi
check "$caso" "a job's PDF file arrived" test -n "$pdf"
check "$caso" "stop ran" quiet "$COLA" stop --record "$REGISTRO"
check "$caso" "the folder is kept with mode 1777" modo_de "$VT_PRINT_DIR" 1777
[ -z "$pdf" ] || check "$caso" "the report's owner can still remove it" como daemon daemon rm -f "$pdf"
check "$caso" "no cups-pdf log of the queue left" not test -e "$LOG_COLA"
[ "$spool_falta" = 0 ] || check "$caso" "no cups-pdf spool folder left" not test -e "$SPOOL"
echo antes >"$LOG_COLA"
check "$caso" "a pair over an earlier log ran" pair
check "$caso" "the earlier log is kept" grep -qx antes "$LOG_COLA"
rm -f "$LOG_COLA"
rm -rf "$VT_PRINT_DIR"

# 7. A queue of the same name that prints somewhere else is not taken over.
caso="another queue of the name"
lpadmin -x "$VT_PRINT_QUEUE" 2>/dev/null
printf 'Out /srv/operador\n' >"$CONF"
cp "$CONF" "$TMP/conf-operador"
lpadmin -p "$VT_PRINT_QUEUE" -v file:///dev/null -m raw 2>/dev/null ||
  lpadmin -p "$VT_PRINT_QUEUE" -v file:///dev/null
ajeno="$(lpstat -v "$VT_PRINT_QUEUE")"
check "$caso" "start refuses it" not "$COLA" start --record "$REGISTRO"
check "$caso" "its device is unchanged" test "$(lpstat -v "$VT_PRINT_QUEUE")" = "$ajeno"
"$COLA" stop --record "$REGISTRO"
check "$caso" "the stop after a refused start leaves it" queue_exists
check "$caso" "a plain start refuses it" not "$COLA" start
"$COLA" stop
check "$caso" "a plain stop leaves it" test "$(lpstat -v "$VT_PRINT_QUEUE" 2>/dev/null)" = "$ajeno"
check "$caso" "a plain stop after a refused start keeps the settings file" cmp -s "$CONF" "$TMP/conf-operador"
check "$caso" "the scheduler still runs" cupsd_is "$PROPIO"
lpadmin -x "$VT_PRINT_QUEUE"
rm -f "$CONF"

# 7b. The instance's settings file is a symbolic link (to the driver's
#     cups-pdf.conf, say): the run's own file replaces the link, never
#     writes through it, and the link comes back; with the pair and with
#     the operator's plain start and stop.
for modo in pair plain; do
  caso="a settings file that is a link, $modo start and stop"
  printf 'Out /srv/operador\n' >"$TMP/cups-pdf.conf"
  cp "$TMP/cups-pdf.conf" "$TMP/cups-pdf.conf.antes"
  ln -s "$TMP/cups-pdf.conf" "$CONF"
  if [ "$modo" = pair ]; then quiet "$COLA" start --record "$REGISTRO"; else quiet "$COLA" start; fi >/dev/null
  check "$caso" "the file it points to is untouched during the run" cmp -s "$TMP/cups-pdf.conf" "$TMP/cups-pdf.conf.antes"
  check "$caso" "the run's settings are a file of their own" not test -L "$CONF"
  if [ "$modo" = pair ]; then quiet "$COLA" stop --record "$REGISTRO"; else quiet "$COLA" stop; fi
  check "$caso" "the link is back" test "$(readlink "$CONF")" = "$TMP/cups-pdf.conf"
  check "$caso" "the file it points to is as it was" cmp -s "$TMP/cups-pdf.conf" "$TMP/cups-pdf.conf.antes"
  check "$caso" "no saved copy left" not test -L "$CONF.saved" -o -e "$CONF.saved" -o -e "$REGISTRO.conf"
  rm -f "$CONF"
done

# 9. A record or pid file of the earlier format, a pid without its start
#    time, does not name a process for sure: it stops nothing, here the
#    scheduler of another hand.
caso="a pid without its start time"
echo "cupsd $PROPIO" >"$REGISTRO"
check "$caso" "the pair ran" quiet pair
check "$caso" "the record's pid still runs" cupsd_is "$PROPIO"
echo "$PROPIO" >"$VT_PRINT_PIDFILE"
"$COLA" stop 2>/dev/null
check "$caso" "the pid file's pid still runs" cupsd_is "$PROPIO"
rm -f "$VT_PRINT_PIDFILE"

# 10. A frozen scheduler (SIGSTOP) still takes connections on its socket but
#     answers nothing: each command gives up in time, sets nothing up, and
#     says what it could not do; a stop --record keeps what it could not
#     undo for a later one, which undoes it once the scheduler answers.
caso="a frozen scheduler"
check "$caso" "start ran while it answered" quiet "$COLA" start --record "$REGISTRO"
freeze "$PROPIO"
a_tiempo "$COLA" stop --record "$REGISTRO" 2>"$TMP/frio.err"
rc=$?
check "$caso" "stop --record gives up in time" test "$rc" -ne 124
check "$caso" "stop --record fails" test "$rc" -ne 0
check "$caso" "stop --record says it does not answer" grep -q 'does not answer' "$TMP/frio.err"
check "$caso" "the record keeps the queue to remove" grep -qx queue-added "$REGISTRO"
a_tiempo "$COLA" start --record "$TMP/otro.record" 2>"$TMP/frio.err"
rc=$?
check "$caso" "start --record gives up in time" test "$rc" -ne 124
check "$caso" "start --record fails" test "$rc" -ne 0
check "$caso" "start --record says it does not answer" grep -q 'does not answer' "$TMP/frio.err"
check "$caso" "no second scheduler started" cupsd_is "$PROPIO"
check "$caso" "the stop after the refused start ends in time" quiet a_tiempo "$COLA" stop --record "$TMP/otro.record"
a_tiempo "$COLA" stop 2>"$TMP/frio.err"
rc=$?
check "$caso" "a plain stop gives up in time" test "$rc" -ne 124
check "$caso" "a plain stop fails" test "$rc" -ne 0
check "$caso" "a plain stop says the queue is not removed" grep -q 'does not answer.*not removed' "$TMP/frio.err"
thaw
check "$caso" "once it answers, stop --record ran" quiet "$COLA" stop --record "$REGISTRO"
check "$caso" "the queue is gone" not queue_exists
check "$caso" "no record left" not test -e "$REGISTRO"

# 11. A scheduler that runs on the same configuration but does not answer
#     (its socket gone): no start starts a second one over it.
caso="a scheduler that does not answer"
rm -f "$CUPS_SERVER"
check "$caso" "start refuses to run" not quiet "$COLA" start --record "$REGISTRO"
check "$caso" "no second scheduler started" cupsd_is "$PROPIO"
"$COLA" stop --record "$REGISTRO"

[ "$FALLOS" -eq 0 ] || { echo "$FALLOS check(s) failed" >&2; exit 1; }
echo "all checks passed"
