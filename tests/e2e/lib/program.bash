# Sourced by the e2e scripts: starting the program and waiting for it on events, not on time.

# Starts the program in the background ($pid), its messages in $QB_LOG (a file for each start), and
# waits until it reports that start-up is done.
QB_STARTS=0
start_program() {
  QB_STARTS=$((QB_STARTS + 1))
  QB_LOG="$HOME/quillbay.$QB_STARTS.log"
  "$QB_BIN" "$@" 2>>"$QB_LOG" & pid=$!
  wait_for 10 grep -q 'quillbay.app: ready' "$QB_LOG" || fail "the program did not get ready: $(cat "$QB_LOG")"
}

# wait_for SECONDS COMMAND...: runs COMMAND until it succeeds or SECONDS pass.
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  until "$@" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# The top of the screen stopped changing (an animation ended): two pictures 50 ms apart are the same.
top_of_screen() { import -window root -crop "1920x520+0+0" +repage -depth 8 rgb:- | md5sum; }
screen_settled() {
  local a b
  a=$(top_of_screen); sleep 0.05; b=$(top_of_screen)
  [ "$a" = "$b" ]
}
wait_settled() { wait_for 5 screen_settled || fail "the panel kept moving"; }
