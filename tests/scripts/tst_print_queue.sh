#!/usr/bin/env bash
# scripts/print-queue as the test command uses it: a start --record and its
# stop --record take down what that start set up and nothing else, whoever
# set up the rest, also when the test command is interrupted or killed.
# Runs against a scheduler of its own (configuration,
# spool and socket in a temporary folder), never the machine's.
# Exit 77 (skipped) without root or without the print server's packages.
set -uo pipefail
ROOT="${VT_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
COLA="$ROOT/scripts/print-queue"

[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root, as scripts/print-queue does"; exit 77; }
[ -x /usr/sbin/cupsd ] && [ -x /usr/lib/cups/backend/cups-pdf ] && command -v lpstat >/dev/null ||
  { echo "SKIP: no cups or printer-driver-cups-pdf (scripts/deps impresion)"; exit 77; }

TMP="$(mktemp -d /tmp/tst_print_queue.XXXXXX)"
chmod 0755 "$TMP"
export CUPS_SERVER="$TMP/cups.sock"
export VT_CUPSD_CONFIG="$TMP/conf"
export VT_PRINT_QUEUE="VortanePrueba"
export VT_PRINT_DIR="$TMP/pdf"
export VT_PRINT_INSTANCE="vortane-prueba-$$"
export VT_PRINT_PIDFILE="$TMP/print-queue.pid"
CONF="/etc/cups/cups-pdf-$VT_PRINT_INSTANCE.conf"
# Where scripts/test keeps its record, under VT_BUILD_DIR.
REGISTRO="$TMP/build/print-queue.record"
PROPIO=""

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

cupsd_pid() { pgrep -f "^/usr/sbin/cupsd -f -c $TMP/conf/cupsd.conf" | head -n1; }
scheduler_up() { lpstat -r 2>/dev/null | grep -q 'is running'; }
queue_exists() { lpstat -v "$VT_PRINT_QUEUE" >/dev/null 2>&1; }
# A queue kept in the scheduler's files comes back at its next start; the
# file is only sure once the scheduler is down.
queue_left() {
  if scheduler_up; then queue_exists; else grep -qs "Printer $VT_PRINT_QUEUE>" "$TMP/conf/printers.conf"; fi
}

# A scheduler started by the test itself, as the machine's would be.
start_own_scheduler() {
  /usr/sbin/cupsd -f -c "$TMP/conf/cupsd.conf" -s "$TMP/conf/cups-files.conf" >/dev/null 2>&1 </dev/null &
  PROPIO=$!
  for _ in $(seq 1 100); do scheduler_up && return 0; sleep 0.1; done
  echo "FAIL: the test's own scheduler did not start" >&2
  return 1
}

cleanup() {
  lpadmin -x "$VT_PRINT_QUEUE" 2>/dev/null
  local pid
  for pid in $PROPIO $(cupsd_pid); do kill "$pid" 2>/dev/null; done
  for _ in $(seq 1 50); do [ -z "$(cupsd_pid)" ] && break; sleep 0.1; done
  rm -f "$CONF"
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
cupsd_is() { [ "$(cupsd_pid)" = "$1" ]; }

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
  for _ in $(seq 1 300); do
    [ -e "$TMP/listo" ] && pgrep -g "$GRUPO" -x sleep >/dev/null && return 0
    sleep 0.1
  done
  echo "FAIL: the test command's start did not finish" >&2
  return 1
}
# Sends a signal to the whole group and waits for its leader to end.
signal_group() {
  kill -s "$1" -- "-$GRUPO"
  for _ in $(seq 1 300); do kill -0 "$GRUPO" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GRUPO" 2>/dev/null && { echo "FAIL: the test command did not end after SIG$1" >&2; return 1; }
  { wait "$GRUPO"; } 2>/dev/null
  return 0
}

# The test command's pair, exactly as scripts/test runs it.
pair() {
  "$COLA" start --record "$REGISTRO" >/dev/null || return 1
  queue_exists || { echo "FAIL: start --record left no queue to print to" >&2; return 1; }
  "$COLA" stop --record "$REGISTRO"
}

# 1. Nothing there: the pair starts the scheduler and adds the queue, then
#    takes both down.
caso="nothing set up"
check "$caso" "the pair ran" pair
check "$caso" "no scheduler left" not scheduler_up
check "$caso" "no settings file left" not test -e "$CONF"

# 2. The operator's own set-up (print-queue start, as the README says):
#    the pair leaves the scheduler, the queue and its settings.
caso="operator's queue and scheduler"
"$COLA" start >/dev/null
antes="$(cupsd_pid)"
cp "$CONF" "$TMP/conf-antes"
check "$caso" "the pair ran" pair
check "$caso" "the scheduler still runs, the same one" cupsd_is "$antes"
check "$caso" "the queue is still there" queue_exists
check "$caso" "its settings file is as it was" cmp -s "$CONF" "$TMP/conf-antes"
# ...and the operator's stop still takes down what the operator's start did.
"$COLA" stop
check "$caso" "the operator's stop ends the scheduler it started" not scheduler_up
check "$caso" "the operator's stop removes the settings file" not test -e "$CONF"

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

# 5. A scheduler that some other hand started, no queue: the pair removes
#    the queue it added and leaves the scheduler.
caso="scheduler started elsewhere"
start_own_scheduler || exit 1
check "$caso" "the pair ran" pair
check "$caso" "the scheduler still runs" cupsd_is "$PROPIO"
check "$caso" "the queue it added is gone" not queue_exists

# 6. The operator's queue, stopped and rejecting jobs: the tests need it
#    printing, and afterwards it is stopped and rejecting again.
caso="operator's queue held"
"$COLA" start >/dev/null
cupsdisable "$VT_PRINT_QUEUE"
cupsreject "$VT_PRINT_QUEUE"
"$COLA" start --record "$REGISTRO" >/dev/null
check "$caso" "enabled for the run" not sh -c "lpstat -p '$VT_PRINT_QUEUE' | grep -q disabled"
check "$caso" "accepting for the run" not sh -c "lpstat -a '$VT_PRINT_QUEUE' | grep -q 'not accepting'"
"$COLA" stop --record "$REGISTRO"
check "$caso" "disabled again" sh -c "lpstat -p '$VT_PRINT_QUEUE' | grep -q disabled"
check "$caso" "rejecting again" sh -c "lpstat -a '$VT_PRINT_QUEUE' | grep -q 'not accepting'"
check "$caso" "the scheduler still runs" cupsd_is "$PROPIO"

# 7. A queue of the same name that prints somewhere else is not taken over.
caso="another queue of the name"
lpadmin -x "$VT_PRINT_QUEUE"
rm -f "$CONF"
lpadmin -p "$VT_PRINT_QUEUE" -v file:///dev/null -m raw 2>/dev/null ||
  lpadmin -p "$VT_PRINT_QUEUE" -v file:///dev/null
ajeno="$(lpstat -v "$VT_PRINT_QUEUE")"
check "$caso" "start refuses it" not "$COLA" start --record "$REGISTRO"
check "$caso" "its device is unchanged" test "$(lpstat -v "$VT_PRINT_QUEUE")" = "$ajeno"
"$COLA" stop --record "$REGISTRO"
check "$caso" "the stop after a refused start leaves it" queue_exists
"$COLA" stop
check "$caso" "a plain stop leaves it" test "$(lpstat -v "$VT_PRINT_QUEUE" 2>/dev/null)" = "$ajeno"
check "$caso" "the scheduler still runs" cupsd_is "$PROPIO"

[ "$FALLOS" -eq 0 ] || { echo "$FALLOS check(s) failed" >&2; exit 1; }
echo "all checks passed"
