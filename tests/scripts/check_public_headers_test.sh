#!/usr/bin/env bash
# scripts/check-public-headers.sh on small trees of its own: a closed set
# passes; a public header including a private one, a listed header that does
# not exist and an umbrella naming an unlisted header each fail and say where.
# Usage: check_public_headers_test.sh SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

make_tree() {
  rm -rf "$work/tree"; mkdir -p "$work/tree/src/core" "$work/tree/src/doc" "$work/tree/include/lavix"
  cd "$work/tree" || exit 1
  printf '#pragma once\n' > src/core/a.h
  printf '#pragma once\n' > src/core/private.h
  printf '#pragma once\n#include "core/a.h"\n#include "b2.h"\n' > src/doc/b.h
  printf '#pragma once\n' > src/doc/b2.h
  printf '# public\ncore/a.h\ndoc/b.h\ndoc/b2.h\n' > src/public_headers.txt
  printf '#pragma once\n#include <lavix/doc/b.h>\n' > include/lavix/lavix.h
}

# shellcheck source=expect_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect_support.sh"

make_tree
expect 0 "check-public-headers: 3 public headers, closed under their includes" "a closed set"

make_tree
printf '#include "core/private.h"\n' >> src/doc/b.h
expect 1 'src/doc/b.h:4: the public header includes "core/private.h", which is private' "a private include"

make_tree
printf '#include "../core/private.h"\n' >> src/doc/b2.h
expect 1 'src/doc/b2.h:2: the public header includes "../core/private.h", which is private' "a relative private include"

make_tree
printf 'doc/gone.h\n' >> src/public_headers.txt
expect 1 'lists doc/gone.h, which does not exist' "a listed header that is missing"

make_tree
printf '#include <lavix/core/private.h>\n' >> include/lavix/lavix.h
expect 1 'include/lavix/lavix.h:3: <lavix/core/private.h> is not a public header' "an umbrella include of a private header"

exit $((failures > 0))
