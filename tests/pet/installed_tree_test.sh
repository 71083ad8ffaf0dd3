#!/usr/bin/env bash
# An installed tailwick-pet reads the spec documents of its own prefix: installed into a throw-away
# prefix and started from the root folder, without TAILWICK_SPEC_DIR, it must name
# <prefix>/share/tailwick/spec, not the source tree it was built from.
#   installed_tree_test.sh <build folder>
set -euo pipefail

build=$1
prefix=$(mktemp -d /tmp/tailwick-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for document in breeds animations sprites; do
  [[ -f $prefix/share/tailwick/spec/$document.json ]] || { echo "missing $document.json"; exit 1; }
done

output=$(cd / && env -u TAILWICK_SPEC_DIR "$prefix/bin/tailwick-pet" specs)
expected="Spec documents: $prefix/share/tailwick/spec"
if ! grep -qxF "$expected" <<<"$output"; then
  printf 'expected the line\n  %s\ngot\n%s\n' "$expected" "$output"
  exit 1
fi
