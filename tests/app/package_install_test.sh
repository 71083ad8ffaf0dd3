#!/usr/bin/env bash
# The Debian package, checked the way a user gets it: installed by dpkg (into a throw-away root,
# so this machine is left alone), with every file where it belongs, dependencies that Debian 12's
# archive can satisfy, and a pet that starts from the installed files and shows its window.
#   package_install_test.sh --build <build folder>   packs that build tree with CPack first
#   package_install_test.sh <package.deb>
set -euo pipefail

root=$(mktemp -d /tmp/tw-pkg-XXXXXX)
helpers=()
cleanup() {
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

if [[ $1 == --build ]]; then
  build=$(realpath "$2")
  (cd "$root" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$root/out" >"$root/cpack.log") ||
    fail "cpack: $(cat "$root/cpack.log")"
  deb=$(ls "$root"/out/tailwick_*_amd64.deb)
else
  deb=$1
fi
[[ $(basename "$deb") =~ ^tailwick_[0-9]+\.[0-9]+\.[0-9]+_amd64\.deb$ ]] || fail "named $(basename "$deb")"

# What it needs: the package of every library the executables link is named in Depends (found
# through this machine's libraries and dpkg's record of who installed them).
depends=$(dpkg-deb -f "$deb" Depends)
# The package names alone, one per line.
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
dpkg-deb -x "$deb" "$root/unpacked"
for executable in "$root"/unpacked/usr/bin/*; do
  while read -r library; do
    # awk reads all of ldconfig's list: leaving early would break its pipe under pipefail.
    path=$(ldconfig -p | awk -v name="$library" '$1 == name && !found { print $NF; found = 1 }')
    [[ -n $path ]] || fail "$library, linked by $(basename "$executable"), is not on this machine"
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null) ||
      fail "no package owns $path"
    owner=${owner%%:*}
    grep -qxF "$owner" <<<"$depended" ||
      fail "Depends lacks $owner (for $library of $(basename "$executable")): $depends"
  done < <(readelf -d "$executable" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done
if compgen -G "/var/lib/apt/lists/*_Packages" >/dev/null; then
  apt-get install --simulate --no-install-recommends "$(realpath "$deb")" >"$root/apt.log" 2>&1 ||
    fail "apt cannot install it: $(cat "$root/apt.log")"
fi

# Installed by dpkg into a root of its own.
target=$root/target
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
touch "$target/var/lib/dpkg/status"
dpkg --root="$target" --force-depends --force-script-chrootless -i "$deb" >"$root/dpkg.log" 2>&1 ||
  fail "dpkg -i: $(cat "$root/dpkg.log")"
for file in usr/bin/tailwick-pet usr/bin/tailwick-cli \
  usr/share/tailwick/spec/breeds.json usr/share/tailwick/spec/animations.json \
  usr/share/tailwick/spec/sprites.json usr/share/applications/tailwick.desktop; do
  [[ -f $target/$file ]] || fail "no /$file"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$target/usr/share/icons/hicolor/${size}x$size/apps/tailwick.png
  [[ $(identify -format '%w %h' "$icon") == "$size $size" ]] || fail "no ${size}px icon"
done
grep -qx "Exec=tailwick-pet run" "$target/usr/share/applications/tailwick.desktop" ||
  fail "the desktop entry does not start tailwick-pet run"

# The installed pet finds its own documents and starts, here on a virtual display.
export HOME=$root/home XDG_DATA_HOME=$root/data XDG_CONFIG_HOME=$root/config
export XDG_STATE_HOME=$root/state NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY TAILWICK_SPEC_DIR
mkdir -p "$HOME"
specs=$("$target/usr/bin/tailwick-pet" specs)
grep -q "^Spec documents: $target/usr/.*share/tailwick/spec" <<<"$specs" ||
  fail "the installed pet does not find its documents: $specs"
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$root/xvfb.log" 2>&1 &
helpers+=($!)
read -r -t 60 number <&"$fd" || fail "Xvfb did not start"
export DISPLAY=:$number
PATH=$target/usr/bin:$PATH tailwick-pet run >"$root/pet.log" 2>&1 &
pet=$!
helpers+=($pet)
for ((tick = 0; tick < 600; tick++)); do
  [[ -S $XDG_DATA_HOME/Tailwick/tailwick.sock ]] &&
    [[ -n $(xdotool search --onlyvisible --name '^Tailwick$' 2>/dev/null) ]] && break
  sleep 0.1
done
((tick < 600)) || fail "the installed pet did not show its window: $(cat "$root/pet.log")"
"$target/usr/bin/tailwick-cli" pin "installed" >/dev/null
kill -TERM "$pet"
wait "$pet" || fail "the installed pet ended with status $?"
[[ ! -e $XDG_DATA_HOME/Tailwick/tailwick.sock ]] || fail "the socket file is still there"
echo "ok: $(basename "$deb") installs and starts"
