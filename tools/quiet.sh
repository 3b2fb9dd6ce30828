# Sourced by the set-up scripts: runs a long step with its output in a log file and a
# progress line every 30 s instead of the tool's own chatter. CM_VERBOSE=1 (./play and
# ./test take --verbose) shows everything as it comes, and still keeps the log.

# quietly LOG LABEL COMMAND...: runs COMMAND with its output appended to LOG; on failure
# prints the last 30 lines of LOG and returns the command's status.
quietly() {
  local log="$1" label="$2"
  shift 2
  mkdir -p "$(dirname "$log")"
  if [ "${CM_VERBOSE:-0}" = 1 ]; then
    "$@" 2>&1 | tee -a "$log"
    return "${PIPESTATUS[0]}"
  fi
  local started=$SECONDS status=0
  "$@" >>"$log" 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    # wake often so a short step ends at once, speak only every 30 s
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30; do
      sleep 1
      kill -0 "$pid" 2>/dev/null || break 2
    done
    echo "  ... $label: $((SECONDS - started))s so far"
  done
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$label failed (status $status); the last lines of $log:" >&2
    tail -n 30 "$log" >&2
  fi
  return "$status"
}
