#!/usr/bin/env bash
# The Debian package, checked the way a user gets it: without an error from lintian (its warnings
# are shown), installed by dpkg (into a throw-away root, so this machine is left alone), with every
# file where it belongs, manual pages that groff formats without a warning, dependencies that
# Debian 12's archive can satisfy, and a pet that starts from the installed files and shows its
# window.
#   package_install_test.sh --build <build folder>   packs that build tree with CPack first, and
#                                                    installs it with cmake --install as well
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
  (cd "$root" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$root/out") \
    >"$root/cpack.log" 2>&1 || fail "cpack: $(cat "$root/cpack.log")"
  deb=$(ls "$root"/out/tailwick_*_amd64.deb)
else
  deb=$1
fi
[[ $(basename "$deb") =~ ^tailwick_[0-9]+\.[0-9]+\.[0-9]+_amd64\.deb$ ]] || fail "named $(basename "$deb")"
version=$(dpkg-deb -f "$deb" Version)

# Debian's own checks: an error fails the package, a warning is shown.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup installs it)"
linted=0
lintian --fail-on error "$deb" >"$root/lintian.log" 2>&1 || linted=$?
grep '^W: ' "$root/lintian.log" || true
((linted == 0)) && ! grep -q '^E: ' "$root/lintian.log" ||
  fail "lintian (status $linted): $(cat "$root/lintian.log")"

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
# Beside the libraries: the fonts the pup card's text maps to, and the sound theme it recommends.
grep -qxF fonts-urw-base35 <<<"$depended" || fail "Depends lacks fonts-urw-base35: $depends"
[[ $(dpkg-deb -f "$deb" Recommends) == sound-theme-freedesktop ]] ||
  fail "Recommends is not sound-theme-freedesktop: $(dpkg-deb -f "$deb" Recommends)"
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
  usr/share/tailwick/spec/sprites.json usr/share/applications/tailwick.desktop \
  usr/share/man/man1/tailwick-cli.1.gz usr/share/man/man1/tailwick-pet.1.gz \
  usr/share/doc/tailwick/copyright usr/share/doc/tailwick/changelog.gz; do
  [[ -f $target/$file ]] || fail "no /$file"
done
# The manual pages format without a warning and name this version; so does the changelog's
# latest entry.
for page in tailwick-cli tailwick-pet; do
  zcat "$target/usr/share/man/man1/$page.1.gz" >"$root/$page.1"
  warnings=$(groff -man -Tutf8 -ww -z "$root/$page.1" 2>&1) ||
    fail "groff failed on $page.1: $warnings"
  [[ -z $warnings ]] || fail "groff warns about $page.1: $warnings"
  grep -q "^\.TH ${page^^} 1 .* \"Tailwick $version\"" "$root/$page.1" ||
    fail "$page.1 is not for version $version: $(grep '^\.TH' "$root/$page.1")"
done
zcat "$target/usr/share/doc/tailwick/changelog.gz" >"$root/changelog"
logged=$(dpkg-parsechangelog -l "$root/changelog" -S Version) || fail "the changelog does not read"
[[ $logged == "$version" ]] || fail "the changelog's latest entry is $logged, not $version"

# cmake --install puts the manual pages, the copyright file and the changelog in the prefix too.
if [[ -n ${build:-} ]]; then
  cmake --install "$build" --prefix "$root/prefix" >"$root/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$root/install.log")"
  for file in share/man/man1/tailwick-cli.1.gz share/man/man1/tailwick-pet.1.gz \
    share/doc/tailwick/copyright share/doc/tailwick/changelog.gz; do
    cmp -s "$root/prefix/$file" "$target/usr/$file" || fail "cmake --install gives another $file"
  done
fi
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
