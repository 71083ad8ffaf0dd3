#!/usr/bin/env bash
# End-to-end checks of `tailwick-pet run --terminal` in a tmux pane, with messages sent by the
# real tailwick-cli. Each case runs in a private home, data and config folder and tmux server.
#   terminal_pet_e2e.sh <build folder> <case>
set -euo pipefail

build=$1
case=$2
pet=$build/src/app/tailwick-pet
cli=$build/src/cli/tailwick-cli

root=$(mktemp -d /tmp/tw-e2e-XXXXXX)
export HOME=$root/home XDG_DATA_HOME=$root/data XDG_CONFIG_HOME=$root/config
unset TMUX
mkdir -p "$HOME"
socket=$XDG_DATA_HOME/Tailwick/tailwick.sock
server=tw-e2e-$$
cleanup() {
  tmux -L "$server" kill-server 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

# Waits are generous: the suite also runs under the sanitizers on a loaded machine.
limit=${TAILWICK_E2E_SECONDS:-30}

start_pet() {
  tmux -L "$server" new-session -d -s pet -x 100 -y 40 \
    "'$pet' run --terminal 2>'$root/stderr'; echo \"exit \$?\" >'$root/status'; sleep 600"
}
screen() { tmux -L "$server" capture-pane -p -t pet; }
pet_pid() { pgrep -P "$(tmux -L "$server" display -p -t pet '#{pane_pid}')" -f tailwick-pet; }
fail() {
  echo "FAILED: $*"
  echo "--- screen:"
  screen || true
  echo "--- stderr:"
  cat "$root/stderr" 2>/dev/null || true
  exit 1
}
# wait_until <description> <command...>: polls the command until it succeeds.
wait_until() {
  local what=$1
  shift
  for ((tick = 0; tick < limit * 10; tick++)); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what"
}
shows() { screen | grep -qF -- "$1"; }
hides() { ! shows "$1"; }
pet_started() { shows "p pet" && [[ -S $socket ]]; }
# Sends standard input over one connection, as it is; the pet may hang up on a long one.
send_raw() {
  python3 -c 'import socket,sys
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1])
try: s.sendall(sys.stdin.buffer.read())
except BrokenPipeError: pass
s.close()' "$socket"
}

case $case in
appears)
  start_pet
  wait_until "the pet" pet_started
  shows $'\u2580' || fail "no half blocks on the screen"
  shows "Tailwick" || fail "no name under the dog"
  ;;

done_bubble)
  start_pet
  wait_until "the pet" pet_started
  printf '{"hook_event_name":"Stop"}' | "$cli" claude-hook Stop >/dev/null
  wait_until "the done bubble" shows "Woof! Done!"
  sleep 2
  shows "Woof! Done!" || fail "the bubble left before its six seconds"
  wait_until "the done bubble to go" hides "Woof! Done!"
  ;;

stale_socket)
  mkdir -p "$(dirname "$socket")"
  # A socket file left by a pet that died: bound, then closed without removing it.
  python3 -c 'import socket,sys; s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.close()' \
    "$socket"
  [[ -S $socket ]] || fail "the stale socket was not made"
  start_pet
  wait_until "the pet" pet_started
  "$cli" pin "found me" >/dev/null || fail "tailwick-cli could not reach the new pet"
  wait_until "the pin" shows "found me"
  ;;

second_run)
  start_pet
  wait_until "the pet" pet_started
  set +e
  message=$("$pet" run --terminal </dev/null 2>&1 >/dev/null)
  status=$?
  set -e
  [[ $status == 1 ]] || fail "a second pet ended with status $status"
  [[ $message == "tailwick-pet: a pet is already listening on $socket" ]] ||
    fail "a second pet said: $message"
  [[ -S $socket ]] || fail "the second pet took the socket away"
  "$cli" pin "still here" >/dev/null
  wait_until "the first pet to answer" shows "still here"
  ;;

garbage)
  start_pet
  wait_until "the pet" pet_started
  "$cli" pin "before the garbage" >/dev/null
  wait_until "the pin" shows "before the garbage"
  printf 'garbage\n' | send_raw
  printf '{"type":"pin","message":"half a li' | send_raw
  printf '{"type":"agent_state","state":"sleepy"}\n' | send_raw
  head -c 300000 /dev/zero | tr '\0' 'x' | send_raw
  sleep 1
  shows "before the garbage" || fail "garbage changed the pin"
  kill -0 "$(pet_pid)" || fail "the pet died"
  "$cli" pin "after the garbage" >/dev/null
  wait_until "the pin after the garbage" shows "after the garbage"
  ;;

flood)
  start_pet
  wait_until "the pet" pet_started
  seen=""
  for ((n = 1; n <= 2000; n++)); do
    "$cli" pin "flood $n" >/dev/null &
    if ((n % 50 == 0)); then
      wait
      # Frames keep coming while the messages pour in.
      seen+=" $(screen | grep -oE 'flood [0-9]+' | head -n 1)"
    fi
  done
  wait
  "$cli" pin "the last word" >/dev/null
  wait_until "the last message" shows "the last word"
  distinct=$(tr ' ' '\n' <<<"$seen" | grep -E '^[0-9]+$' | sort -u | wc -l)
  ((distinct >= 5)) || fail "the screen changed only $distinct times during the flood:$seen"
  ;;

sigterm)
  start_pet
  wait_until "the pet" pet_started
  kill -TERM "$(pet_pid)"
  wait_until "the pet to end" test -f "$root/status"
  [[ $(cat "$root/status") == "exit 0" ]] || fail "the pet ended with $(cat "$root/status")"
  modes=$(tmux -L "$server" display -p -t pet '#{alternate_on} #{mouse_any_flag} #{cursor_flag}')
  [[ $modes == "0 0 1" ]] || fail "the terminal was left with alternate, mouse, cursor = $modes"
  [[ ! -e $socket ]] || fail "the socket file is still there"
  ;;

*)
  echo "unknown case $case" >&2
  exit 2
  ;;
esac
echo "ok: $case"
