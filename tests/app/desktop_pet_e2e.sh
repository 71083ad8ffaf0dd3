#!/usr/bin/env bash
# End-to-end checks of `tailwick-pet run --desktop` on a virtual X display (Xvfb) with a window
# manager (openbox) and, where a case says so, a compositor that draws shadows (xcompmgr -c);
# xdotool plays the user and ImageMagick's `import` takes screenshots. The desktop behind the dog is x11_backdrop's solid
# colour, which also reports the clicks that reach it. Each case runs in a private home, data,
# config and state folder on a display of its own.
#   desktop_pet_e2e.sh <build folder> <case>
set -euo pipefail

build=$1
case=$2
pet=$build/src/app/tailwick-pet
cli=$build/src/cli/tailwick-cli
backdrop=$build/tests/x11_backdrop
sni_watcher=$build/tests/sni_watcher
x11_query=$(dirname "$0")/x11_query.py

root=$(mktemp -d /tmp/tw-desk-XXXXXX)
export HOME=$root/home XDG_DATA_HOME=$root/data XDG_CONFIG_HOME=$root/config
export XDG_STATE_HOME=$root/state XDG_CACHE_HOME=$root/cache
export TAILWICK_FRAME_STATS=$root/stats.json
# No accessibility bus and no Wayland in the test session, and no session bus but the private one
# a case starts: the pet's panel icon never reaches the user's own panel.
export NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$root/runtime
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=$XDG_DATA_HOME/Tailwick/tailwick.sock
background=3a6ea5 # the desktop's colour
screen_width=1280 screen_height=800

helpers=()
pet_pid=""
cleanup() {
  [[ -n $pet_pid ]] && kill -KILL "$pet_pid" 2>/dev/null || true
  [[ -n ${settings_pid:-} ]] && kill -KILL "$settings_pid" 2>/dev/null || true
  for ((i = ${#helpers[@]} - 1; i >= 0; i--)); do kill "${helpers[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [[ -n ${TAILWICK_E2E_KEEP:-} ]]; then echo "kept $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT

# Waits are generous: the suite also runs under the sanitizers on a loaded machine.
limit=${TAILWICK_E2E_SECONDS:-60}

fail() {
  echo "FAILED: $*"
  echo "--- stderr of the pet:"
  cat "$root/stderr" 2>/dev/null || true
  [[ -n ${DISPLAY:-} ]] && import -window root "$root/failed.png" 2>/dev/null &&
    echo "--- screenshot kept in $root/failed.png" && TAILWICK_E2E_KEEP=1
  exit 1
}
# wait_until <description> <command...>: polls the command until it succeeds, for at most
# `limit` seconds however long each try takes.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + limit))
  while ((SECONDS < deadline)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@" && return 0
  fail "timed out waiting for $what"
}

# start_display [compositor]: Xvfb on a free display, openbox, the backdrop, maybe xcompmgr.
start_display() {
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp \
    >"$root/xvfb.log" 2>&1 &
  helpers+=($!)
  local number=""
  read -r -t "$limit" number <&"$fd" || fail "Xvfb did not start: $(cat "$root/xvfb.log")"
  exec {fd}>&-
  export DISPLAY=:$number
  if [[ ${1:-} != no_window_manager ]]; then
    openbox --sm-disable >"$root/openbox.log" 2>&1 &
    helpers+=($!)
    wait_until "the window manager" "$x11_query" wm
  fi
  "$backdrop" "$background" desktop >"$root/backdrop.log" 2>&1 &
  helpers+=($!)
  wait_until "the backdrop" grep -q mapped "$root/backdrop.log"
  if [[ ${1:-} == compositor ]]; then
    xcompmgr -c >"$root/xcompmgr.log" 2>&1 &
    helpers+=($!)
    # xcompmgr announces itself by owning the compositing selection.
    wait_until "the compositor" compositor_running
  fi
}
compositor_running() { "$x11_query" compositor; }

pet_window() { xdotool search --onlyvisible --classname '^tailwick$' 2>/dev/null | sed -n 1p; }
pet_shown() { [[ -S $socket ]] && [[ -n $(pet_window) ]]; }
start_pet() {
  "$pet" run --desktop "$@" >"$root/stdout" 2>"$root/stderr" &
  pet_pid=$!
  wait_until "the pet's window" pet_shown
  window=$(pet_window)
  # Give it a few frames to draw.
  sleep 1
}
stop_pet() {
  kill -TERM "$pet_pid"
  local status=0
  wait "$pet_pid" || status=$?
  pet_pid=""
  [[ $status == 0 ]] || fail "the pet ended with status $status"
}
# geometry: sets X Y WIDTH HEIGHT of the pet's window on the screen.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
}
states_drawn() { python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1]))["statesDrawn"]))' "$TAILWICK_FRAME_STATS"; }

# The texts the dog said in reactions during the run that ended last, one a line.
reactions() { python3 -c 'import json,sys; print("\n".join(json.load(open(sys.argv[1]))["reactions"]))' "$TAILWICK_FRAME_STATS"; }
# The height of the dog's menu while it is open: the pet's other visible window.
menu_height() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^tailwick$' 2>/dev/null); do
    [[ $id != "$window" ]] && (eval "$(xdotool getwindowgeometry --shell "$id")" && echo "$HEIGHT") && return 0
  done
  return 1
}
# open_menu: a right click on the dog, and its menu shown, ready for keys.
open_menu() {
  xdotool mousemove $(($(dog_left) + 64)) $(($(dog_top) + 80)) click 3
  wait_until "the menu" menu_height >/dev/null
  sleep 0.5
}

# shot <name>: a screenshot of the whole screen.
shot() { import -window root "$root/$1.png" || fail "no screenshot: import failed"; }
# probe <name> <python expression>: evaluates the expression over the screenshot, where px(x, y)
# is a pixel as "rrggbb", count(x, y, w, h, pred) counts the pixels of a rectangle for which
# pred("rrggbb") holds, and bg is the desktop's colour.
probe() {
  python3 - "$root/$1.png" "$2" "$background" <<'PY'
import subprocess, sys
path, expression, bg = sys.argv[1], sys.argv[2], sys.argv[3]
size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True).stdout
W, H = map(int, size.split())
data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True).stdout
def px(x, y):
    i = (y * W + x) * 3
    return data[i:i + 3].hex()
def count(x, y, w, h, pred):
    return sum(1 for yy in range(max(0, y), min(H, y + h)) for xx in range(max(0, x), min(W, x + w)) if pred(px(xx, yy)))
# Whether every pixel of the rectangle that is on the screen is the desktop.
def all_bg(x, y, w, h):
    return count(x, y, w, h, lambda c: c == bg) == count(x, y, w, h, lambda c: True) > 0
def whiteish(c):
    return all(int(c[i:i + 2], 16) >= 235 for i in (0, 2, 4))
result = eval(expression)
print(result)
sys.exit(0 if result else 1)
PY
}
# The dog's square on the screen for a window at X, Y (dog of 128 points, 48 of room at each side
# and 100 above).
dog_left() { echo $((X + 48)); }
dog_top() { echo $((Y + 100)); }

# The settings window: started with `tailwick-pet settings`, found by its title.
settings_window() { xdotool search --onlyvisible --name '^Tailwick Settings$' 2>/dev/null | sed -n 1p; }
settings_pid=""
start_settings() {
  "$pet" settings >"$root/settings.out" 2>&1 &
  settings_pid=$!
  wait_until "the settings window" eval '[[ -n $(settings_window) ]]'
  settings=$(settings_window)
  xdotool windowactivate --sync "$settings" 2>/dev/null || true
  sleep 0.5
}
close_settings() {
  xdotool windowactivate --sync "$settings" key alt+F4
  local status=0
  wait "$settings_pid" || status=$?
  settings_pid=""
  [[ $status == 0 ]] || fail "the settings window ended with status $status: $(cat "$root/settings.out")"
}
profile_has() { grep -q "$1" "$XDG_CONFIG_HOME/Tailwick/profile.json" 2>/dev/null; }
# The dog's square of the last screenshot named $1, as its own image.
dog_crop() { convert "$root/$1.png" -crop "128x128+$(dog_left)+$(dog_top)" +repage "$root/$1-dog.png"; }

# drag_dog DX DY: presses on the dog's body, moves the pointer by DX, DY in steps and lets go.
drag_dog() {
  geometry
  local fromx=$(($(dog_left) + 64)) fromy=$(($(dog_top) + 80)) steps=10
  xdotool mousemove "$fromx" "$fromy" mousedown 1
  for step in $(seq 1 $steps); do
    xdotool mousemove $((fromx + $1 * step / steps)) $((fromy + $2 * step / steps))
    sleep 0.05
  done
  xdotool mouseup 1
}
# at_origin X Y: the pet's window has its top left corner there.
at_origin() { geometry && [[ $X == "$1" && $Y == "$2" ]]; }
# A panel across the bottom 100 pixels: the root window's work area (on every workspace) ends
# above it.
panel_height=100
work_bottom=$((screen_height - panel_height))
set_bottom_panel() {
  local desktops area="" n
  desktops=$(xprop -root _NET_WORKAREA | tr ',' '\n' | wc -l)
  for ((n = 0; n < desktops / 4; n++)); do
    area+="${area:+, }0, 0, $screen_width, $work_bottom"
  done
  xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA "$area"
}
# Pixels of the dog (neither the desktop's colour nor black) in a rectangle of the last shot $1.
dog_pixels() { probe "$1" "count($2, lambda c: c != bg and c != '000000')" || true; }
# start_session_bus: a private session bus for the case, in DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
  read -r address bus_pid <<<"$bus"
  helpers+=("$bus_pid")
  export DBUS_SESSION_BUS_ADDRESS=$address
}
# start_watcher: the panel's watcher of status icons on that bus; it logs each item's
# registration ("registered <service> <object path>") and its going ("gone ...").
start_watcher() {
  "$sni_watcher" >"$root/watcher.log" 2>&1 &
  helpers+=($!)
  wait_until "the watcher of status icons" grep -qx ready "$root/watcher.log"
}
# registrations: how many times an item registered with the watcher.
registrations() { grep -c '^registered ' "$root/watcher.log" || true; }
# read_item: item_service and item_path of the latest registration.
read_item() { read -r _ item_service item_path < <(grep '^registered ' "$root/watcher.log" | tail -1); }
# item_property <name>: the item's property as gdbus prints it, e.g. (<'24:59'>,).
item_property() {
  gdbus call --session --dest "$item_service" --object-path "$item_path" \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1" 2>&1
}
# text_property <name>: a text property's value alone.
text_property() { item_property "$1" | sed -E "s/^\(<(objectpath )?'(.*)'>,\)\$/\\2/"; }
# menu_entries [parent id]: "<id> <label>" for each item of the menu (or of the submenu of the item
# `parent id`), "--" for a separator.
menu_entries() {
  gdbus call --session --dest "$item_service" --object-path "$(text_property Menu)" \
    --method com.canonical.dbusmenu.GetLayout -- "${1:-0}" 1 "['label']" | python3 -c '
import re, sys
for id, label in re.findall(r"<\((\d+), (?:\{.label.: <.(.*?).>\}|@a\{sv\} \{\}), @av", sys.stdin.read()):
    print(id, label or "--")'
}
menu_labels() { menu_entries "$@" | cut -d' ' -f2- | paste -sd'|'; }
# menu_id <label start> [parent id]: the first item whose label starts so.
menu_id() {
  menu_entries "${2:-0}" |
    awk -v start="$1" 'index(substr($0, index($0, " ") + 1), start) == 1 { print $1; exit }'
}
# menu_click <label start> [submenu's label start]: clicks the item (in the item's submenu), as a
# panel does.
menu_click() {
  local id
  id=$(menu_id "$1")
  [[ -n $id ]] || fail "no menu item $1 in: $(menu_labels)"
  if [[ -n ${2:-} ]]; then
    local parent=$id
    id=$(menu_id "$2" "$parent")
    [[ -n $id ]] || fail "no item $2 under $1 in: $(menu_labels "$parent")"
  fi
  gdbus call --session --dest "$item_service" --object-path "$(text_property Menu)" \
    --method com.canonical.dbusmenu.Event -- "$id" clicked '<0>' 0 >/dev/null
}
status_says() { "$pet" status | grep -qxF "$1"; }
# face_looks_right <file> <coat rrggbb>: the picture is the dog's face, 64 pixels square, clear
# at the corners, opaque in the middle, much of it in the coat's colour.
face_looks_right() {
  [[ $(identify -format '%m %w %h' "$1") == "PNG 64 64" ]] || fail "$1 is not a 64 x 64 PNG"
  python3 - "$1" "$2" <<'PY' || fail "$1 does not look like the dog's face"
import subprocess, sys
path, coat = sys.argv[1], sys.argv[2]
data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True).stdout
alpha = lambda x, y: data[(y * 64 + x) * 4 + 3]
corners = all(alpha(x, y) == 0 for x in (0, 1, 62, 63) for y in (0, 1, 62, 63))
middle = alpha(32, 32) == 255
want = [int(coat[i:i + 2], 16) for i in (0, 2, 4)]
coated = sum(1 for i in range(0, len(data), 4)
             if data[i + 3] == 255 and all(abs(data[i + c] - want[c]) <= 12 for c in range(3)))
print(f"corners clear {corners}, middle opaque {middle}, {coated} pixels of the coat")
sys.exit(0 if corners and middle and coated > 250 else 1)
PY
}

case $case in
maps_on_top)
  start_display
  start_pet
  state=$("$x11_query" property "$window" _NET_WM_STATE | tr '\n' ' ')
  for flag in ABOVE SKIP_TASKBAR SKIP_PAGER; do
    grep -qw "_NET_WM_STATE_$flag" <<<"$state" || fail "no $flag in $state"
  done
  # On every workspace: openbox says so with the desktop number "all".
  desktop=$("$x11_query" property "$window" _NET_WM_DESKTOP || true)
  grep -qw "_NET_WM_STATE_STICKY" <<<"$state" || [[ $desktop == 4294967295 ]] ||
    fail "not on every workspace: $state, desktop $desktop"
  "$x11_query" property "$window" _NET_WM_WINDOW_TYPE | grep -qx "_NET_WM_WINDOW_TYPE_UTILITY" ||
    fail "not a utility window"
  # WM_HINTS: the input hint (flag 1) is set, and says no.
  mapfile -t hints < <("$x11_query" property "$window" WM_HINTS)
  ((${hints[0]:-0} & 1)) && [[ ${hints[1]:-} == 0 ]] ||
    fail "the window takes the keyboard focus: WM_HINTS ${hints[*]}"
  focused=$(xdotool getwindowfocus 2>/dev/null || echo none)
  [[ $focused != "$window" ]] || fail "the window took the focus when it mapped"
  # Motif hints: decorations given (flag 2), and none.
  [[ $("$x11_query" property "$window" _MOTIF_WM_HINTS | sed -n '1p;3p' | tr '\n' ' ') == "2 0 " ]] ||
    fail "the window is decorated"
  # The first time: the dog in the bottom right corner of the work area, 16 points from the edge.
  geometry
  [[ $((X + 48 + 128)) == $((screen_width - 16)) && $((Y + HEIGHT)) == "$screen_height" ]] ||
    fail "the window is at $X,$Y (${WIDTH}x$HEIGHT), not in the bottom right corner"
  # An ordinary window mapped over the dog stays below it.
  "$backdrop" c03030 "400x400+$((X - 100))+$((Y - 50))" >"$root/witness.log" 2>&1 &
  helpers+=($!)
  wait_until "the other window" grep -q mapped "$root/witness.log"
  sleep 1
  shot over
  probe over "px($(dog_left) + 64, $(dog_top) + 80) != 'c03030'" >/dev/null ||
    fail "the other window covers the dog"
  ;;

no_window_manager)
  # Nothing keeps the window above the others: it raises itself when one covers it.
  start_display no_window_manager
  start_pet
  geometry
  "$backdrop" c03030 "400x400+$((X - 100))+$((Y - 50))" >"$root/witness.log" 2>&1 &
  helpers+=($!)
  wait_until "the other window" grep -q mapped "$root/witness.log"
  on_top() { shot over && probe over "px($(dog_left) + 64, $(dog_top) + 80) != 'c03030'" >/dev/null; }
  wait_until "the dog to come back on top" on_top
  # Raised over the dog again, without being mapped anew.
  xdotool windowraise "$(xdotool search --name '^witness$' | sed -n 1p)"
  wait_until "the dog to come back on top of the raised window" on_top
  ;;

work_area)
  # A panel takes the right 300 pixels: the window manager says so in the root window's work
  # area, and the next time the dog is resized it stays out of the panel.
  start_display
  start_pet
  desktops=$(xprop -root _NET_WORKAREA | tr ',' '\n' | wc -l)
  area=""
  for ((n = 0; n < desktops / 4; n++)); do
    area+="${area:+, }0, 0, $((screen_width - 300)), $screen_height"
  done
  xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA "$area"
  "$pet" profile set scale=6 >/dev/null
  wait_until "the larger window" eval 'geometry; [[ $WIDTH == 272 ]]'
  feet_x=$((X + 136))
  [[ $feet_x == $((screen_width - 300 - 88)) ]] ||
    fail "the feet are at $feet_x, not $((screen_width - 300 - 88)) at the panel's edge"
  ;;

corners_without_compositor | corners_with_compositor)
  if [[ $case == corners_with_compositor ]]; then start_display compositor; else start_display; fi
  start_pet
  wait_until "the window at its size" eval 'geometry; [[ $WIDTH == 224 && $HEIGHT == 250 ]]'
  shot desktop
  # The dog is drawn: most of the middle of its square is not the desktop.
  dogged=$(probe desktop "count($(dog_left) + 32, $(dog_top) + 32, 64, 64, lambda c: c != bg)") ||
    fail "no dog in the middle of its square ($dogged pixels of 4096)"
  ((dogged > 2000)) || fail "only $dogged of 4096 pixels in the middle of the dog are drawn"
  # Around the dog the desktop shows: the window's corners and the room above the dog.
  # (The window may hang over the screen's right edge: its corner there is the screen's.)
  right=$((X + WIDTH < screen_width ? X + WIDTH : screen_width))
  for corner in "$X $Y" "$((right - 3)) $Y" "$X $((Y + HEIGHT - 3))" \
    "$((right - 3)) $((Y + HEIGHT - 3))"; do
    read -r cx cy <<<"$corner"
    probe desktop "all_bg($cx, $cy, 3, 3)" >/dev/null ||
      fail "the corner at $cx,$cy is not the desktop: $(probe desktop "px($cx, $cy)" || true)"
  done
  probe desktop "all_bg($X, $Y, $WIDTH, 90)" >/dev/null ||
    fail "the room above the dog is not see-through (a shadow around the window?)"
  # Shaped either way: without a compositor to what is drawn, with one so that shadows follow
  # the dog and not the window's box.
  [[ $("$x11_query" shaped "$window") == shaped ]] || fail "the window is not shaped"
  ;;

click_through)
  start_display
  start_pet
  geometry
  # A click on a transparent part of the window reaches the desktop below.
  xdotool mousemove $((X + 5)) $((Y + 5)) click 1
  wait_until "the click on the desktop" grep -q "press 1 $((X + 5)) $((Y + 5))" "$root/backdrop.log"
  # A click on the dog does not.
  xdotool mousemove $(($(dog_left) + 64)) $(($(dog_top) + 90)) click 1
  sleep 1
  [[ $(grep -c press "$root/backdrop.log") == 1 ]] || fail "a click on the dog went through"
  stop_pet
  grep -q pet_happy <<<"$(states_drawn)" || fail "the click did not boop the dog: $(states_drawn)"
  ;;

drag_and_restart)
  start_display
  start_pet
  geometry
  x0=$X y0=$Y
  fromx=$(($(dog_left) + 64)) fromy=$(($(dog_top) + 80))
  # Messages pour in while the dog is dragged.
  (for n in $(seq 300); do "$cli" pin "flood $n" >/dev/null; done) &
  flood=$!
  xdotool mousemove "$fromx" "$fromy" mousedown 1
  for step in $(seq 1 20); do
    xdotool mousemove $((fromx - 15 * step)) $((fromy - 10 * step))
    sleep 0.05
  done
  xdotool mouseup 1
  wait "$flood"
  wait_until "the window to settle" eval 'geometry; [[ $X == $((x0 - 300)) && $Y == $((y0 - 200)) ]]'
  "$cli" pin "after the flood" >/dev/null
  stop_pet
  grep -q air_swim_drag <<<"$(states_drawn)" || fail "the dog was not carried: $(states_drawn)"
  python3 - "$XDG_STATE_HOME/Tailwick/window.json" $((x0 - 300 + 112)) $((y0 - 200 + 228)) <<'PY' ||
import json, sys
position = json.load(open(sys.argv[1]))
sys.exit(0 if position == {"centerX": int(sys.argv[2]), "bottomY": int(sys.argv[3])} else 1)
PY
    fail "window.json holds $(cat "$XDG_STATE_HOME/Tailwick/window.json")"
  start_pet
  geometry
  [[ $X == $((x0 - 300)) && $Y == $((y0 - 200)) ]] || fail "after a restart the window is at $X,$Y"
  ;;

done_bubble)
  start_display
  start_pet
  geometry
  shot before
  above="$X, $Y, $WIDTH, 110"
  probe before "count($above, whiteish) == 0" >/dev/null || fail "a bubble before any message"
  printf '{"hook_event_name":"Stop"}' | "$cli" claude-hook Stop >/dev/null
  bubble_shown() { shot after && probe after "count($above, whiteish) > 1500" >/dev/null; }
  wait_until "the bubble" bubble_shown
  # Dark text on it.
  probe after "count($above, lambda c: c == '212126') + count($above, lambda c: int(c[:2], 16) < 80) > 40" >/dev/null ||
    fail "no text in the bubble"
  stop_pet
  grep -q agent_done <<<"$(states_drawn)" || fail "the dog did not show done: $(states_drawn)"
  ;;

asking_bubble)
  # Two agents at once: the one that asks keeps the bubble, outlined in the collar's red.
  start_display
  # Silent, so that a machine without a sound card has nothing to say either.
  "$pet" profile set enableSound=false >/dev/null
  start_pet
  geometry
  above="$X, $Y, $WIDTH, 110"
  accent=d9483b
  "$cli" notify needs_input --message "Allow Bash?" --source claude-code --session A --project api
  "$cli" notify working --message "Editing" --source codex --session B --project web
  accented="count($above, lambda c: c == '$accent')"
  asking_shown() {
    shot asking && probe asking "count($above, whiteish) > 1500 and $accented > 150" >/dev/null
  }
  wait_until "the asking bubble" asking_shown
  # The working session, less urgent, does not take the bubble over.
  sleep 3
  asking_shown || fail "the asking bubble went ($(probe asking "$accented" || true) red pixels)"
  stop_pet
  grep -q agent_needs_input <<<"$(states_drawn)" || fail "the dog did not ask: $(states_drawn)"
  [[ ! -s $root/stderr ]] || fail "the pet wrote to its error stream"
  ;;

typing)
  start_display
  start_pet
  # Keys typed into another window, the pet never having the focus.
  "$backdrop" 30a030 "300x200+40+40" >"$root/witness.log" 2>&1 &
  helpers+=($!)
  wait_until "the other window" grep -q mapped "$root/witness.log"
  xdotool search --name '^witness$' windowactivate --sync 2>/dev/null || true
  xdotool type --delay 60 "the quick brown fox jumps"
  sleep 1
  stop_pet
  grep -qE 'typing_bounce|zoomies' <<<"$(states_drawn)" || fail "the dog did not react: $(states_drawn)"
  ;;

menu)
  start_display
  start_pet
  [[ ! -e $XDG_DATA_HOME/Tailwick/reminders.json ]] || fail "a reminders file before the menu"
  geometry
  open_menu
  # The fourth item: Water (log a cup).
  xdotool key Down Down Down Down Return
  cup_logged() { grep -qs '"dailyWaterCups" : 1' "$XDG_DATA_HOME/Tailwick/reminders.json"; }
  wait_until "a cup of water in the reminders file" cup_logged
  ;;

acknowledge)
  # A stretch break stays until it is answered: by a click on the dog, or by the menu's first entry.
  start_display
  start_pet
  geometry
  above="$X, $Y, $WIDTH, 110"
  bubble_shown() { shot bubble && probe bubble "count($above, whiteish) > 1500" >/dev/null; }
  bubble_gone() { shot bubble && probe bubble "count($above, whiteish) == 0" >/dev/null; }
  stretch_from_menu() {
    open_menu
    # The third item: Stretch break.
    xdotool key Down Down Down Return
    wait_until "the stretch bubble" bubble_shown
  }
  stretch_from_menu
  # It outlasts the engine's own nudge hold.
  sleep 8
  bubble_shown || fail "the stretch bubble went by itself"
  xdotool mousemove $(($(dog_left) + 64)) $(($(dog_top) + 80)) click 1
  wait_until "the click to end the stretch" bubble_gone
  stretch_from_menu
  open_menu
  # The first item: Done stretching.
  xdotool key Down Return
  wait_until "the menu to end the stretch" bubble_gone
  stop_pet
  grep -q stretch_break <<<"$(states_drawn)" || fail "the dog never stretched: $(states_drawn)"
  ;;

sound_failure)
  # Without a sound card every cue fails: the pet says so once, and the sound libraries not at all.
  start_display
  start_pet
  for n in 1 2 3; do
    printf '{"hook_event_name":"Stop"}' | "$cli" claude-hook Stop >/dev/null
    "$cli" fetch >/dev/null
    sleep 1
  done
  stop_pet
  grep -v '^tailwick-pet: no sound: ' "$root/stderr" && fail "more than the one line on sound"
  told=$(grep -c '^tailwick-pet: no sound: ' "$root/stderr" || true)
  if [[ -e /proc/asound/cards ]] && ! grep -q 'no soundcards' /proc/asound/cards; then
    ((told <= 1)) || fail "the failing sound was told $told times"
  else
    ((told == 1)) || fail "the failing sound was told $told times"
  fi
  ;;

profile_change)
  start_display
  start_pet
  geometry
  feet_x=$((X + 112)) feet_y=$((Y + 228))
  "$pet" profile set scale=6 >/dev/null
  wait_until "the larger window" eval 'geometry; [[ $WIDTH == 272 ]]'
  # The feet stay where they were, but for what keeps the larger dog on the screen.
  want_x=$((feet_x < screen_width - 88 ? feet_x : screen_width - 88))
  [[ $((X + 48 + 88)) == "$want_x" && $((Y + 100 + 176)) == "$feet_y" ]] ||
    fail "the feet moved from $feet_x,$feet_y to $((X + 136)),$((Y + 276)), not to $want_x,$feet_y"
  ;;

settings_edit)
  # The breed and the coat colour changed from the keyboard in the settings window: the profile is
  # rewritten and the running pet's dog changes.
  start_display
  start_pet
  geometry
  shot before
  start_settings
  # Alt+B reaches the breed list: open it, take the next breed (the corgi after the shiba).
  xdotool key alt+b
  sleep 0.3
  xdotool key space
  sleep 0.5
  xdotool key Down Return
  # Fourteen fields on from the breed is the coat colour's text.
  for _ in $(seq 14); do xdotool key Tab; done
  xdotool type '#223344'
  xdotool key Return
  wait_until "the breed in the profile" profile_has '"breedID" : "corgi"'
  wait_until "the coat colour in the profile" profile_has '"primaryCoatHex" : "#223344"'
  dog_changed() {
    shot after && dog_crop before && dog_crop after &&
      (($(compare -metric AE "$root/before-dog.png" "$root/after-dog.png" null: 2>&1 || true) > 1000))
  }
  wait_until "the pet's dog to change" dog_changed
  close_settings
  ;;

settings_bad_profile)
  # A profile that does not read is shown, not overwritten, and moved aside only on the button.
  start_display
  bad='{"accessory": "Crown"}'
  mkdir -p "$XDG_CONFIG_HOME/Tailwick"
  printf '%s' "$bad" >"$XDG_CONFIG_HOME/Tailwick/profile.json"
  start_settings
  shot banner
  xdotool key alt+b Down
  sleep 1
  [[ $(cat "$XDG_CONFIG_HOME/Tailwick/profile.json") == "$bad" ]] || fail "the bad profile was changed"
  ls "$XDG_CONFIG_HOME/Tailwick" | grep -q invalid && fail "the bad profile was moved aside unasked"
  xdotool key alt+f
  wait_until "the bad profile moved aside" eval 'ls "$XDG_CONFIG_HOME/Tailwick" | grep -q "^profile.json.invalid-"'
  [[ $(cat "$XDG_CONFIG_HOME"/Tailwick/profile.json.invalid-*) == "$bad" ]] ||
    fail "the profile moved aside is not the bad one"
  # Editable again: the next breed is saved.
  xdotool key alt+b
  sleep 0.3
  xdotool key space
  sleep 0.5
  xdotool key Down Return
  wait_until "the breed in the new profile" profile_has '"breedID" : "corgi"'
  close_settings
  ;;

settings_single_window)
  # Settings… in the dog's menu opens the window; on a session bus a second request raises it
  # instead of opening another.
  start_display
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
  read -r address bus_pid <<<"$bus"
  helpers+=("$bus_pid")
  export DBUS_SESSION_BUS_ADDRESS=$address
  start_pet
  geometry
  open_menu
  # The seventh item: Settings…
  xdotool key Down Down Down Down Down Down Down Return
  wait_until "the settings window" eval '[[ -n $(settings_window) ]]'
  settings=$(settings_window)
  timeout "$limit" "$pet" settings >"$root/second.out" 2>&1 ||
    fail "the second request did not hand over to the open window: $(cat "$root/second.out")"
  count=$(xdotool search --onlyvisible --name '^Tailwick Settings$' | wc -l)
  [[ $count == 1 ]] || fail "$count settings windows"
  xdotool windowactivate --sync "$settings" key alt+F4
  wait_until "the settings window to close" eval '[[ -z $(settings_window) ]]'
  stop_pet
  ;;

snap)
  # A drop near an edge lands flush against it; beyond the distance, or with snapping off, the dog
  # stays where it was dropped.
  start_display
  start_pet
  geometry
  # The dog's square 20 points from the left edge: within 24 of it.
  drag_dog $((20 - $(dog_left))) $((300 - Y))
  wait_until "the dog flush at the left edge" at_origin -48 300
  # 30 points from the left: beyond.
  drag_dog 30 0
  wait_until "the dog dropped 30 points from the edge" at_origin -18 300
  # Near the bottom left corner: both axes.
  drag_dog -10 $((screen_height - 250 - 300 - 15))
  wait_until "the dog in the corner" at_origin -48 $((screen_height - 250))
  "$pet" profile set snapToEdges=false >/dev/null
  sleep 1
  drag_dog 20 -15
  wait_until "the dog where it was dropped" at_origin -28 $((screen_height - 250 - 15))
  ;;

peek_bottom | peek_left | peek_right)
  # The dog peeks from behind the work area's edge, its head showing; the pointer coming near and
  # an agent's question bring it out; a few seconds after, it slides back.
  edge=${case#peek_}
  start_display
  set_bottom_panel
  "$pet" profile set peekMode="$edge" enableSound=false >/dev/null
  start_pet
  home_x=-48 home_y=$((work_bottom - 250))
  case $edge in
  bottom)
    home_x=$((screen_width - 16 - 176))
    hidden_x=$home_x hidden_y=$((work_bottom - 72 - 100))
    ;;
  left) hidden_x=$((51 - 176)) hidden_y=$home_y ;;
  right)
    home_x=$((screen_width - 176))
    hidden_x=$((screen_width - 51 - 48)) hidden_y=$home_y
    ;;
  esac
  wait_until "the dog to peek from the $edge" at_origin "$hidden_x" "$hidden_y"
  shot peeking
  shown="$((hidden_x + 48)), $((hidden_y + 100)), 128, 128"
  # Only the head shows: at the bottom 72 of the 128 rows, at a side 51 of the 128 columns;
  # nothing of the dog over the panel or beyond the screen.
  drawn=$(dog_pixels peeking "$shown")
  least=1500
  [[ $edge == bottom ]] || least=800
  ((drawn > least)) || fail "only $drawn pixels of the peeking dog show"
  over_panel=$(dog_pixels peeking "0, $work_bottom, $screen_width, $panel_height")
  ((over_panel == 0)) || fail "$over_panel pixels of the dog cover the panel"
  case $edge in
  bottom) near_x=$((hidden_x + 112)) near_y=$((work_bottom - 90)) ;;
  left) near_x=70 near_y=$((hidden_y + 160)) ;;
  right) near_x=$((screen_width - 70)) near_y=$((hidden_y + 160)) ;;
  esac
  # xdotool's absolute moves are warps, which no device reports; the nudge after each is the
  # motion a hand on the mouse makes.
  xdotool mousemove "$near_x" "$near_y" mousemove_relative 1 1
  wait_until "the dog out for the pointer" at_origin "$home_x" "$home_y"
  xdotool mousemove 400 200 mousemove_relative 1 1
  wait_until "the dog back behind the $edge edge" at_origin "$hidden_x" "$hidden_y"
  "$cli" notify needs_input --message "Allow Bash?" --source claude-code --session A --ttl 6
  wait_until "the dog out for the question" at_origin "$home_x" "$home_y"
  sleep 2
  at_origin "$home_x" "$home_y" || fail "the dog went back while the agent still asked"
  wait_until "the dog back once the question went" at_origin "$hidden_x" "$hidden_y"
  ;;

above_fullscreen)
  # Floating, the dog stays below a full-screen window the window manager puts on top; above
  # full screen, it stays over it, however it came.
  start_display
  "$pet" profile set overlayLevel=floating >/dev/null
  start_pet
  geometry
  spot="$(($(dog_left) + 64)), $(($(dog_top) + 80))"
  "$backdrop" c03030 fullscreen >"$root/fullscreen.log" 2>&1 &
  helpers+=($!)
  wait_until "the full-screen window" grep -q mapped "$root/fullscreen.log"
  covered() { shot screen && probe screen "px($spot) == 'c03030'" >/dev/null; }
  wait_until "the full-screen window over the floating dog" covered
  "$pet" profile set overlayLevel=aboveFullscreen >/dev/null
  on_top() { shot screen && probe screen "px($spot) != 'c03030'" >/dev/null; }
  wait_until "the dog over the full-screen window" on_top
  # Mapped anew over the dog, a full-screen window still goes below it.
  "$backdrop" 30a030 fullscreen >"$root/second.log" 2>&1 &
  helpers+=($!)
  wait_until "the second full-screen window" grep -q mapped "$root/second.log"
  sleep 1
  wait_until "the dog over the second full-screen window" on_top
  geometry
  [[ "$(($(dog_left) + 64)), $(($(dog_top) + 80))" == "$spot" ]] || fail "the dog moved to $X,$Y"
  ;;

reminders_badge)
  # Two reminders due: a badge with their number beside the dog; a click on it opens them, and
  # marking one done leaves the other.
  start_display
  "$pet" profile set enableSound=false >/dev/null
  "$pet" reminders add "Stand up" --in 0 >/dev/null
  "$pet" reminders add "Drink water" --in 0 >/dev/null
  start_pet
  geometry
  badge_x=$(($(dog_left) + 128 - 13)) badge_y=$(($(dog_top) + 13))
  around_badge="$((badge_x - 10)), $((badge_y - 10)), 21, 21"
  red="lambda c: c == 'd9483b'"
  badge_shows() { shot badge && (($(probe badge "count($around_badge, $red)") > 80)); }
  wait_until "the badge" badge_shows
  # White digits inside the red.
  (($(probe badge "count($((badge_x - 4)), $((badge_y - 5)), 9, 11, whiteish)") > 10)) ||
    fail "no number on the badge"
  shot two
  xdotool mousemove "$badge_x" "$badge_y" click 1
  wait_until "the due reminders' menu" menu_height >/dev/null
  sleep 0.5
  # The first of the two, then its first entry: Mark done.
  xdotool key Down Right Return
  one_done() { [[ $("$pet" reminders list | grep -c ' due ') == 1 ]]; }
  wait_until "one reminder marked done" one_done
  one_shown() {
    shot one && badge_shows &&
      (($(compare -metric AE -extract "21x21+$((badge_x - 10))+$((badge_y - 10))" \
        "$root/two.png" "$root/one.png" null: 2>&1 || true) > 5))
  }
  wait_until "the badge to count one" one_shown
  "$pet" profile set showOutsideRemindersButton=false >/dev/null
  badge_gone() { shot gone && (($(probe gone "count($around_badge, $red)") == 0)); }
  wait_until "the badge to go" badge_gone
  stop_pet
  grep -q pet_happy <<<"$(states_drawn)" || fail "marking it done was not celebrated: $(states_drawn)"
  ;;

new_tool)
  # A tool's folder made while the dog runs: one bubble, not said again for the tool's own files,
  # other names in the home folder or a restart; the menu's entry wires the tool, and goes.
  start_display
  start_pet
  geometry
  above="$X, $Y, $WIDTH, 110"
  shot before
  probe before "count($above, whiteish) == 0" >/dev/null || fail "a bubble before any tool"
  mkdir "$HOME/.codex"
  bubble_shown() { shot "$1" && probe "$1" "count($above, whiteish) > 1500" >/dev/null; }
  wait_until "the bubble for Codex" bubble_shown found
  touch "$HOME/.codex/history.jsonl" "$HOME/.codex/config.toml" "$HOME/.profile"
  mkdir "$HOME/.codex/sessions" "$HOME/.cache"
  # Longer than a reaction shows, so a second one would be seen.
  sleep 4
  stop_pet
  [[ $(reactions) == "Found Codex — wire it from the menu" ]] || fail "the dog said: $(reactions)"
  grep -q '"codex"' "$XDG_STATE_HOME/Tailwick/announced-tools.json" ||
    fail "Codex is not remembered: $(cat "$XDG_STATE_HOME/Tailwick/announced-tools.json")"

  start_pet
  geometry
  open_menu
  offered=$(menu_height)
  # The sixth item, past the Agents heading: Wire OpenAI Codex CLI.
  xdotool key Down Down Down Down Down Down Return
  notify="notify = [\"$(realpath "$cli")\", \"codex-hook\"]"
  wait_until "the notify line in Codex's configuration" grep -qxF "$notify" "$HOME/.codex/config.toml"
  wait_until "the bubble saying Codex is wired" bubble_shown wired
  sleep 3
  open_menu
  wired=$(menu_height)
  ((wired < offered)) || fail "the menu is $wired pixels tall after wiring, $offered before"
  xdotool key Escape
  stop_pet
  [[ $(reactions) == "Codex wired — restart it to hear from it" ]] ||
    fail "after the restart the dog said: $(reactions)"
  ;;

panel_icon)
  # A panel that shows status icons gets the dog's face, the focus timer's time left beside it,
  # the title and the dog's menu, whose items do what they say.
  start_display
  start_session_bus
  start_watcher
  # Silent, so that the timer and the reminder say nothing on a machine without a sound card.
  "$pet" profile set enableSound=false >/dev/null
  start_pet
  wait_until "the panel icon to register" eval '(($(registrations) == 1))'
  read_item
  [[ $item_path == /org/ayatana/NotificationItem/tailwick ]] || fail "the item is at $item_path"
  [[ $(text_property Title) == Tailwick ]] || fail "the title is $(item_property Title)"
  [[ $(text_property XAyatanaLabel) == "" ]] ||
    fail "a label without a focus session: $(item_property XAyatanaLabel)"
  folder=$(text_property IconThemePath)
  [[ $folder == "$XDG_RUNTIME_DIR"/tailwick/panel-* ]] || fail "the icon's folder is $folder"
  [[ $(text_property IconName) == tailwick-face-1 ]] || fail "the icon is $(item_property IconName)"
  face_looks_right "$folder/tailwick-face-1.png" e89242
  cp "$folder/tailwick-face-1.png" "$root/face-shiba.png"
  [[ $(menu_labels) == "Pet|Fetch|Stretch break|Water (log a cup)|Start focus|--|Save pup card|Settings…|Hook status|--|Quit" ]] ||
    fail "the menu holds $(menu_labels)"
  wait_until "status to tell the icon is shown" status_says "Panel icon: shown"

  "$cli" focus start
  label_counts() { [[ $(text_property XAyatanaLabel) =~ ^2[45]:[0-5][0-9]$ ]]; }
  wait_until "the time left beside the icon" label_counts
  menu_counts() { [[ $(menu_labels) == *"|Stop focus (2"[45]:[0-5][0-9]" left)|"* ]]; }
  wait_until "the time left in the menu" menu_counts
  # Stopped from the panel's menu, as a click in the panel does.
  menu_click "Stop focus"
  wait_until "the label to go" eval '[[ -z $(text_property XAyatanaLabel) ]]'
  wait_until "the menu to offer a new session" eval '[[ $(menu_labels) == *"|Start focus|"* ]]'

  # A reminder that falls due joins the menu, and is marked done from its submenu.
  "$pet" reminders add "Stand up" --in 0 >/dev/null
  wait_until "the due reminder in the menu" eval '[[ $(menu_labels) == *"|Due: Stand up|"* ]]'
  id=$(menu_id "Due: Stand up")
  [[ $(menu_labels "$id") == "Mark done|Snooze 10 minutes" ]] ||
    fail "the reminder's submenu holds $(menu_labels "$id")"
  menu_click "Due: Stand up" "Mark done"
  wait_until "the reminder to leave the menu" eval '[[ $(menu_labels) != *"Due: Stand up"* ]]'
  grep -q '"isCompleted" : true' "$XDG_DATA_HOME/Tailwick/reminders.json" ||
    fail "the reminder is not done: $(cat "$XDG_DATA_HOME/Tailwick/reminders.json")"

  # A new breed, a new face under a new name.
  "$pet" profile set breedID=husky >/dev/null
  wait_until "the husky's face" eval '[[ $(text_property IconName) == tailwick-face-2 ]]'
  face_looks_right "$folder/tailwick-face-2.png" 737c89
  [[ ! -e $folder/tailwick-face-1.png ]] || fail "the shiba's face is still there"
  stop_pet
  [[ ! -e $folder ]] || fail "the icon's folder is left behind"
  [[ ! -s $root/stderr ]] || fail "the pet wrote to its error stream"
  ;;

panel_icon_off)
  # Turning the field off takes the item off the bus; turning it on brings it back.
  start_display
  start_session_bus
  start_watcher
  start_pet
  wait_until "the panel icon to register" eval '(($(registrations) == 1))'
  read_item
  wait_until "status to tell the icon is shown" status_says "Panel icon: shown"
  "$pet" profile set showMenuBarTimer=false >/dev/null
  wait_until "the item to leave the bus" grep -q "^gone $item_service $item_path" "$root/watcher.log"
  answer=$(item_property Status || true)
  [[ $answer == *ServiceUnknown* ]] || fail "the item still answers: $answer"
  wait_until "status to tell the icon is off" status_says \
    "Panel icon: off (turn it on with: tailwick-pet profile set showMenuBarTimer=true)"
  [[ -z $(ls "$XDG_RUNTIME_DIR/tailwick") ]] || fail "the face's folder stays while the icon is off"
  "$pet" profile set showMenuBarTimer=true >/dev/null
  wait_until "the panel icon to come back" eval '(($(registrations) == 2))'
  read_item
  [[ $(text_property Status) == Active ]] || fail "the item is $(item_property Status)"
  wait_until "status to tell the icon is shown again" status_says "Panel icon: shown"
  stop_pet
  [[ ! -s $root/stderr ]] || fail "the pet wrote to its error stream"
  ;;

panel_icon_no_panel)
  # On a session bus where no panel watches for status icons the pet runs as before and says why
  # there is no icon; a panel that starts later shows it.
  start_display
  start_session_bus
  # Silent, so that the fetch says nothing on a machine without a sound card.
  "$pet" profile set enableSound=false >/dev/null
  start_pet
  wait_until "status to tell there is no panel" status_says \
    "Panel icon: not shown (no panel shows status icons on this desktop)"
  "$cli" fetch >/dev/null
  sleep 2
  start_watcher
  wait_until "the panel icon to register with the late panel" eval '(($(registrations) == 1))'
  wait_until "status to tell the icon is shown" status_says "Panel icon: shown"
  stop_pet
  grep -q fetch_run <<<"$(states_drawn)" || fail "the dog did not fetch: $(states_drawn)"
  [[ ! -s $root/stderr ]] || fail "the pet wrote to its error stream"
  ;;

panel_icon_no_bus)
  # Without any session bus the pet runs as before, says nothing on its error stream, and status
  # tells why there is no icon.
  start_display
  # Silent, so that the fetch says nothing on a machine without a sound card.
  "$pet" profile set enableSound=false >/dev/null
  start_pet
  no_bus() { "$pet" status | grep -q '^Panel icon: not shown (no session bus: .*)$'; }
  wait_until "status to tell there is no session bus" no_bus
  "$cli" fetch >/dev/null
  sleep 2
  stop_pet
  grep -q fetch_run <<<"$(states_drawn)" || fail "the dog did not fetch: $(states_drawn)"
  [[ ! -s $root/stderr ]] || fail "the pet wrote to its error stream"
  left=$(find "$XDG_RUNTIME_DIR" -name 'panel-*' -o -name '*.png')
  [[ -z $left ]] || fail "the icon's pictures are left: $left"
  ;;

sigterm)
  start_display
  start_pet
  [[ -f $XDG_DATA_HOME/Tailwick/pet.json ]] || fail "no note on the front end"
  stop_pet
  [[ ! -e $socket ]] || fail "the socket file is still there"
  [[ ! -e $XDG_DATA_HOME/Tailwick/pet.json ]] || fail "the front end's note is still there"
  [[ ! -s $root/stderr ]] || fail "the pet wrote to its error stream"
  ;;

display_lost)
  start_display
  start_pet
  kill -KILL "${helpers[0]}" # Xvfb
  status=0
  wait "$pet_pid" || status=$?
  pet_pid=""
  [[ $status == 1 ]] || fail "the pet ended with status $status"
  [[ $(cat "$root/stderr") == "tailwick-pet: the connection to the display was lost" ]] ||
    fail "the pet said: $(cat "$root/stderr")"
  [[ ! -e $socket ]] || fail "the socket file is still there"
  ;;

no_display)
  set +e
  message=$(DISPLAY=:9999 "$pet" run --desktop 2>&1 >/dev/null)
  status=$?
  set -e
  [[ $status == 1 && $message == "tailwick-pet: cannot open the display :9999" ]] ||
    fail "with a display that does not open: status $status, $message"
  set +e
  message=$(env -u DISPLAY "$pet" run --desktop 2>&1 >/dev/null)
  status=$?
  set -e
  [[ $status == 1 && $message == "tailwick-pet: no display to show the pet on (neither DISPLAY nor WAYLAND_DISPLAY is set)" ]] ||
    fail "without a display: status $status, $message"
  [[ ! -e $socket ]] || fail "a socket file was left"
  ;;

hidpi)
  start_display
  GDK_SCALE=2 start_pet
  # The size at scale 2 may come a moment after the window maps.
  at_scale_2() { geometry && [[ $WIDTH == 448 && $HEIGHT == 500 ]]; }
  wait_until "the window at scale 2 (448 x 500)" at_scale_2
  shot desktop
  probe desktop "all_bg($X, $Y, 6, 6)" >/dev/null ||
    fail "the window's corner is not the desktop"
  dogged=$(probe desktop "count($X + 96 + 64, $Y + 200 + 64, 128, 128, lambda c: c != bg)") || true
  ((dogged > 8000)) || fail "only $dogged of 16384 pixels in the middle of the dog are drawn"
  ;;

*)
  echo "unknown case $case" >&2
  exit 2
  ;;
esac
echo "ok: $case"
