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
# The pet's colours follow COLORTERM: unset unless a case sets it.
unset TMUX COLORTERM
mkdir -p "$HOME"
socket=$XDG_DATA_HOME/Tailwick/tailwick.sock
server=tw-e2e-$$
cleanup() {
  # The pets the panes started, found before the server goes: a pet saves its state as it leaves
  # on the hang-up, so its folders are removed only once it is gone.
  local pets
  pets=$(tmux -L "$server" list-panes -a -F '#{pane_pid}' 2>/dev/null |
    xargs -r -n 1 pgrep -f tailwick-pet -P 2>/dev/null || true)
  tmux -L "$server" kill-server 2>/dev/null || true
  for pid in $pets; do
    for ((tick = 0; tick < 100; tick++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$root"
}
trap cleanup EXIT

# Waits are generous: the suite also runs under the sanitizers on a loaded machine.
limit=${TAILWICK_E2E_SECONDS:-30}

# start_pet [tmux option...]: the pet in a 100 x 40 pane, run by a shell without job control.
start_pet() {
  tmux -L "$server" new-session -d -s pet -x 100 -y 40 "$@" \
    "'$pet' run --terminal 2>'$root/stderr'; echo \"exit \$?\" >'$root/status'; sleep 600"
}
# An interactive bash in the pane, with job control and the prompt "tw$ ", which starts the pet.
start_pet_from_bash() {
  tmux -L "$server" new-session -d -s pet -x 100 -y 40 "bash --norc --noprofile -i"
  type_line "PS1='tw\$ '"
  type_line "'$pet' run --terminal 2>'$root/stderr'"
}
type_line() { tmux -L "$server" send-keys -t pet -l "$1" && tmux -L "$server" send-keys -t pet Enter; }
screen() { tmux -L "$server" capture-pane -p -t pet; }
# The kinds of colour the screen is drawn in, from its SGR sequences: "256" for 38;5;N or
# 48;5;N, "24-bit" for 38;2;R;G;B or 48;2;R;G;B, one a line.
colour_kinds() {
  tmux -L "$server" capture-pane -e -p -t pet | python3 -c 'import re, sys
kinds = set()
for sequence in re.findall(r"\x1b\[([0-9;:]*)m", sys.stdin.read()):
    codes = re.split("[;:]", sequence)
    at = 0
    while at < len(codes):
        if codes[at] in ("38", "48") and at + 1 < len(codes):
            kind = codes[at + 1]
            kinds.add({"5": "256", "2": "24-bit"}.get(kind, "other"))
            at += {"5": 3, "2": 5}.get(kind, 2)
        else:
            at += 1
print("\n".join(sorted(kinds)))'
}
# alternate screen, mouse reporting, cursor shown: "1 1 0" while the pet runs, "0 0 1" after.
modes() { tmux -L "$server" display -p -t pet '#{alternate_on} #{mouse_any_flag} #{cursor_flag}'; }
resize() { tmux -L "$server" resize-window -t pet -x "$1" -y "$2"; }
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
# The bottom row, where the status line is.
status_line() { screen | tail -n 1; }
status_starts() { [[ $(status_line) == "$1"* ]]; }
status_is() { [[ $(status_line | sed 's/ *$//') == "$1" ]]; }
# claude <state> <session> <project> <message> [option...]: a Claude Code session's news through
# notify.
claude() {
  "$cli" notify "$1" --source claude-code --session "$2" --project "$3" --message "$4" "${@:5}" \
    >/dev/null
}
# What tailwick-pet status says of the agents.
agents_listed() { "$pet" status | sed -n '/^Agents:/,/^[^ ]/p'; }
lists() { agents_listed | grep -qE -- "$1"; }
pet_started() { shows "p pet" && [[ -S $socket ]]; }
# The dog drawn whole: its half blocks and its name under it.
dog_drawn() { shows $'\u2580' && shows "Tailwick" && [[ $(modes) == "1 1 0" ]]; }
# at_prompt_after_stop <count>: the shell's prompt after its <count>th report of a stopped job.
at_prompt() { [[ $(screen | grep -v '^ *$' | tail -n 1 | sed 's/ *$//') == 'tw$' ]]; }
at_prompt_after_stop() { (($(screen | grep -c 'Stopped') == $1)) && at_prompt; }
sane_terminal() {
  [[ $(modes) == "0 0 1" ]] || fail "the stopped pet left alternate, mouse, cursor = $(modes)"
  rm -f "$root/stty"
  type_line "stty -a >'$root/stty'"
  wait_until "stty" test -s "$root/stty"
  grep -qw -- icanon "$root/stty" && grep -qw -- echo "$root/stty" && grep -qw -- isig "$root/stty" ||
    fail "the stopped pet left the terminal raw: $(cat "$root/stty")"
}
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

asking_first)
  start_pet
  wait_until "the pet" pet_started
  claude needs_input A api "Allow npm test?"
  wait_until "the question" shows "! Allow npm test?"
  claude working B api "Editing code"
  wait_until "both sessions in the status line" \
    status_starts $'Claude Code 1 ? \u00B7 Claude Code 2 *    treats 0'
  # The question stays, and now says whose it is.
  wait_until "the question to name its session" shows $'! Claude Code 1 \u00B7 api: Allow npm'
  shows "test?" || fail "the question lost its end"
  hides "Editing code" || fail "the less urgent session took the bubble"
  wait_until "the sessions in tailwick-pet status" \
    lists '^  Claude Code 1  api  needs input  for [0-9]+s$'
  lists '^  Claude Code 2  api  working      for [0-9]+s$' ||
    fail "tailwick-pet status listed: $(agents_listed)"
  ;;

answered)
  export TAILWICK_FRAME_STATS=$root/stats.json
  start_pet
  wait_until "the pet" pet_started
  claude needs_input A api "Allow npm test?"
  wait_until "the question" shows "! Allow npm test?"
  claude working B api "Editing code"
  wait_until "both sessions" status_starts $'Claude Code 1 ? \u00B7 Claude Code 2 *'
  claude working A api "Testing"
  wait_until "the answered session at work" shows $'Claude Code 1 \u00B7 api: Testing'
  wait_until "the status line" status_starts $'Claude Code 1 * \u00B7 Claude Code 2 *    treats'
  hides $'\u2502 ! ' || fail "the bubble still asks"
  kill -TERM "$(pet_pid)"
  wait_until "the pet to end" test -f "$root/status"
  grep -q agent_working "$TAILWICK_FRAME_STATS" ||
    fail "the dog never worked: $(cat "$TAILWICK_FRAME_STATS")"
  ;;

tags)
  start_pet
  wait_until "the pet" pet_started
  claude working X api "Reading files"
  wait_until "the first session" status_starts "Claude Code *    treats 0"
  claude thinking Y api "Planning"
  # Kept longer than a done's six seconds, for a slow machine.
  claude done Z web "Finished" --ttl 120
  wait_until "two tags in one project" \
    status_starts $'Claude Code 1 * \u00B7 Claude Code 2 \u2026 \u00B7 Claude Code \u2713    treats 0'
  ;;

alone)
  start_pet
  wait_until "the pet" pet_started
  claude done A api "All tests pass"
  wait_until "the bubble" shows "All tests pass"
  bubble=$(screen | grep -F "All tests pass" | sed -e 's/^ *//' -e 's/ *$//')
  [[ $bubble == $'\u2502 All tests pass \u2502' ]] || fail "one session's bubble reads: $bubble"
  status_starts $'Claude Code \u2713    treats 0  \u00B7  water 0    p pet' ||
    fail "the status line reads: $(status_line)"
  # Once the session ends, the line is the keys alone again.
  wait_until "the session to end" status_starts "treats 0"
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

colours_256)
  start_pet
  wait_until "the pet" dog_drawn
  [[ $(colour_kinds) == 256 ]] || fail "without COLORTERM the colours are: $(colour_kinds)"
  [[ $(COLORTERM= "$pet" status | grep '^Terminal colours:') == \
    "Terminal colours: 256 (set COLORTERM=truecolor for 24-bit)" ]] ||
    fail "tailwick-pet status said: $("$pet" status)"
  ;;

colours_24bit)
  start_pet -e COLORTERM=truecolor
  wait_until "the pet" dog_drawn
  [[ $(colour_kinds) == 24-bit ]] || fail "with COLORTERM=truecolor the colours are: $(colour_kinds)"
  [[ $(COLORTERM=truecolor "$pet" status | grep '^Terminal colours:') == \
    "Terminal colours: 24-bit (COLORTERM=truecolor)" ]] ||
    fail "tailwick-pet status said: $(COLORTERM=truecolor "$pet" status)"
  ;;

too_small)
  start_pet
  wait_until "the pet" pet_started
  resize 25 30
  wait_until "the needed size" shows $'Tailwick needs 26\u00D720'
  hides $'\u2580' || fail "the dog is drawn in a pane too small for it"
  resize 12 5
  wait_until "the needed size, shortened" shows $'needs 26\u00D720'
  [[ $(screen | grep -v '^ *$' | sed 's/^ *//') == $'needs 26\u00D720' ]] ||
    fail "the small pane shows: $(screen)"
  [[ $(screen | wc -l) == 5 ]] || fail "the small pane has $(screen | wc -l) rows"
  resize 26 20
  wait_until "the dog in the smallest pane it fits" dog_drawn
  hides "needs" || fail "the notice stayed"
  ;;

small_pane_rests)
  # A pane too small for the dog shows the same notice frame after frame: drawn once, then left.
  export TAILWICK_FRAME_STATS=$root/stats.json
  start_pet
  wait_until "the pet" pet_started
  resize 25 30
  wait_until "the needed size" shows $'Tailwick needs 26\u00D720'
  sleep 3
  kill -TERM "$(pet_pid)"
  wait_until "the pet to end" test -f "$root/status"
  undrawn=$(python3 -c 'import json,sys; s = json.load(open(sys.argv[1]))
print(s["frames"] - s["picturesDrawn"])' "$TAILWICK_FRAME_STATS")
  ((undrawn >= 5)) || fail "only $undrawn frames were left undrawn: $(cat "$TAILWICK_FRAME_STATS")"
  ;;

narrow_pane)
  start_pet
  wait_until "the pet" pet_started
  # Cut at 42 columns, the line would end in the first letter of "t type".
  resize 42 24
  wait_until "the status line cut to whole keys" status_is $'treats 0  \u00B7  water 0    p pet  f fetch'
  [[ $(screen | wc -l) == 24 ]] || fail "the narrow pane has $(screen | wc -l) rows"
  [[ $(screen | grep -c 'treats') == 1 ]] || fail "the status line wrapped: $(screen)"
  ;;

suspend)
  start_pet_from_bash
  wait_until "the pet" pet_started
  wait_until "the dog" dog_drawn
  tmux -L "$server" send-keys -t pet C-z
  wait_until "the prompt after Ctrl-Z" at_prompt_after_stop 1
  sane_terminal
  [[ -S $socket ]] || fail "the stopped pet gave up its socket"
  type_line "fg"
  wait_until "the dog again after fg" dog_drawn
  wait_until "the status line again" pet_started
  "$cli" pin "back again" >/dev/null
  wait_until "the pin after fg" shows "back again"
  # A stop asked for by a signal gives the terminal back too.
  kill -TSTP "$(pet_pid)"
  wait_until "the prompt after SIGTSTP" at_prompt_after_stop 2
  sane_terminal
  type_line "fg"
  wait_until "the dog after the second fg" dog_drawn
  shows "back again" || fail "the bubble was not drawn again"
  tmux -L "$server" send-keys -t pet q
  wait_until "the prompt after q" at_prompt
  [[ $(modes) == "0 0 1" ]] || fail "the pet left alternate, mouse, cursor = $(modes)"
  ;;

no_job_control)
  # Started by a shell without job control, nobody could continue a stopped pet: Ctrl-Z gives the
  # terminal back and takes it again at once, and the pet goes on.
  start_pet
  wait_until "the pet" dog_drawn
  # Something else writes on the pet's screen, where the pet draws nothing.
  printf '\e[1;1Hscribbled' >"$(tmux -L "$server" display -p -t pet '#{pane_tty}')"
  wait_until "the scribble" shows "scribbled"
  tmux -L "$server" send-keys -t pet C-z
  wait_until "the whole screen drawn again" hides "scribbled"
  # Each pin is drawn only by a pet that read the Ctrl-Z before it and did not stop.
  for word in once twice; do
    "$cli" pin "still running $word" >/dev/null
    wait_until "the pin after Ctrl-Z $word" shows "still running $word"
    tmux -L "$server" send-keys -t pet C-z
  done
  "$cli" pin "still running at last" >/dev/null
  wait_until "the last pin" shows "still running at last"
  [[ $(ps -o stat= -p "$(pet_pid)") != T* ]] || fail "the pet stopped where nobody can continue it"
  dog_drawn || fail "the dog is not drawn"
  ;;

login_start)
  # Start at login is one switch: the entry and the profile's launchAtLogin move together, and a
  # running pet follows a hand edit of the profile. The dog's name shows when the pet has read it.
  entry=$XDG_CONFIG_HOME/autostart/tailwick.desktop
  profile=$XDG_CONFIG_HOME/Tailwick/profile.json
  exec_line="Exec=$(realpath "$pet") run --desktop"
  launch_is() { grep -qE "\"launchAtLogin\" ?: ?$1" "$profile"; }
  autostart_line() { "$pet" status | grep '^Autostart: '; }
  # A hand edit while no pet runs: status tells, and gives the command that settles it.
  mkdir -p "$(dirname "$profile")"
  echo '{"launchAtLogin": true}' >"$profile"
  [[ $(autostart_line) == "Autostart: off, but launchAtLogin is true in the profile (to follow the profile: tailwick-pet autostart on)" ]] ||
    fail "status: $(autostart_line)"
  start_pet
  wait_until "the pet" dog_drawn
  echo '{"launchAtLogin": false, "name": "Fido"}' >"$profile"
  wait_until "the pet to read the profile" shows "Fido"
  [[ ! -e $entry ]] || fail "the pet switched the entry by itself"
  echo '{"launchAtLogin": true, "name": "Rex"}' >"$profile"
  wait_until "the entry the running pet writes" test -f "$entry"
  grep -qxF "$exec_line" "$entry" || fail "the entry starts: $(grep '^Exec=' "$entry")"
  [[ $(autostart_line) == "Autostart: on ($entry)" ]] || fail "status: $(autostart_line)"
  "$pet" autostart off >/dev/null
  [[ ! -e $entry ]] && launch_is false || fail "autostart off left: $(cat "$profile")"
  grep -qF '"Rex"' "$profile" || fail "autostart off lost the name: $(cat "$profile")"
  # Another tailwick-pet turns it on: the running pet sees the field change and keeps its entry.
  mkdir -p "$root/other"
  cp "$pet" "$root/other/tailwick-pet"
  "$root/other/tailwick-pet" profile set launchAtLogin=true name=Max >/dev/null
  wait_until "the pet to read the profile" shows "Max"
  grep -qxF "Exec=$root/other/tailwick-pet run --desktop" "$entry" ||
    fail "the entry starts: $(grep '^Exec=' "$entry" 2>&1)"
  ;;

*)
  echo "unknown case $case" >&2
  exit 2
  ;;
esac
echo "ok: $case"
