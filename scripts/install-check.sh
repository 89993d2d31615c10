#!/usr/bin/env bash
# Installs the library into a scratch prefix and builds a tiny consumer
# against it twice: once with find_package(lavix), once with pkg-config.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A build tree of its own at a fixed place, so that the compiler cache serves
# the next run, and a fixed prefix inside it, which the pkg-config file names.
build="$root/build/install-check"
prefix="$build/prefix"
rm -rf "$prefix"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLAVIX_BUILD_TESTS=OFF \
      -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
cmake --install "$build" >/dev/null

# Fonts and Graphviz serve the reference host and the tool only: the library
# itself must not need them.
lib=$(find "$prefix" -name 'liblavix.so.*' -type f | head -n 1)
if objdump -p "$lib" | grep NEEDED | grep -Eq 'libgvc|libcgraph|libfreetype|libfontconfig'; then
  echo "install-check: $lib links host-only libraries:" >&2
  objdump -p "$lib" | grep NEEDED >&2
  exit 1
fi

cmake -S "$root/tests/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
LD_LIBRARY_PATH="$prefix/lib" "$work/consumer/consumer"

PKG_CONFIG_PATH="$prefix/lib/pkgconfig:$prefix/lib/x86_64-linux-gnu/pkgconfig" \
  g++ -o "$work/consumer-pc" "$root/tests/consumer/main.cpp" $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs lavix)
LD_LIBRARY_PATH="$prefix/lib" "$work/consumer-pc"

# The installed tool runs its own commands and finds its helper programs
# from its place in the prefix, with no library path.
"$prefix/bin/lavix" barcode qrcode HELLO --format pattern >/dev/null
printf 'flowchart LR\n  A --> B\n' >"$work/flow.mmd"
"$prefix/bin/lavix" diagram render "$work/flow.mmd" -o "$work/flow.svg" >/dev/null
test -s "$work/flow.svg"
echo "install-check: find_package(lavix) and pkg-config consumers built and ran"
