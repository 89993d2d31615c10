#!/usr/bin/env bash
# Installs every build and test dependency from Debian packages.
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git locales ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libpcre2-dev libcpp-httplib-dev libssl-dev
  # test oracles: real barcode decoders
  libzxing-dev zbar-tools
  # linear barcode oracle (zint CLI) and benchmark rival (libzint)
  zint libzint-dev
  # QR Code benchmark rival (Data Matrix is measured against zxing-cpp)
  libqrencode-dev
  # SVG renderer: proves that item fragments are valid SVG
  librsvg2-bin
  # PNG reading of rendered barcode items before zxing-cpp decodes them
  libpng-dev
  # libFuzzer targets (make fuzz) and PNG reading in the host's SVG tests
  clang libclang-rt-14-dev zlib1g-dev
  # text measurement with real fonts (Liberation faces stand in for Arial,
  # Times New Roman and Courier New) and the diagram loader's Graphviz layout
  libfreetype-dev libfontconfig-dev fonts-liberation libgraphviz-dev graphviz
  # XML parser that reads the rendered diagrams back in their tests
  libexpat1-dev
  # picture readers of the reference host's image items (libpng-dev above)
  libjpeg62-turbo-dev libgif-dev
  # HTTP load generator of the MCP server's load benchmark (bench/mcp_load.sh)
  wrk
  # text widths oracle of the text items' tests (pango-view) and the peer of
  # the paragraph layout benchmark (libpango, linked by that benchmark only)
  pango1.0-tools libpango1.0-dev
  # geodata: PROJ for GML systems the engine does not convert (and cs2cs as
  # the tests' oracle of the built-in ones), gpsbabel as a second GPX reader,
  # SQLite for MBTiles map tiles
  libproj-dev proj-bin gpsbabel libsqlite3-dev
  # PNG previews, PDF exports and label sheets (librsvg through cairo), and
  # the PDF readers that check them in the tests (pdfinfo, pdftotext, pdftoppm)
  librsvg2-dev libcairo2-dev poppler-utils
  # the browser the editor's page is tested in (headless, through the
  # playwright-core package that its test installs from npm)
  chromium
)

# The official MCP SDK client is the oracle of the server's tests; a machine
# that brings its own Node.js keeps it.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "bootstrap: missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale lets the tests prove that numbers in files and SVG
# never follow the locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "bootstrap: could not build de_DE.UTF-8 (locale tests will skip)" >&2
  fi
fi
