#!/usr/bin/env bash
# scripts/check-includes.sh on small trees of its own: a tree that follows its
# table passes; each way of breaking the direction, the table or the
# document's copy of it fails and names the place.
# Usage: check_includes_test.sh SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A three-module tree: base <- doc <- item.
make_tree() {
  rm -rf "$work/tree"; mkdir -p "$work/tree/src/base" "$work/tree/src/doc" "$work/tree/src/item" "$work/tree/docs"
  cd "$work/tree" || exit 1
  printf '%s\n' '# module | folders | depends on' 'base | base |' 'doc | doc | base' 'item | item | doc' > src/modules.txt
  printf '#pragma once\n' > src/base/a.h
  printf '#include "base/a.h"\n' > src/base/a.cpp
  printf '#pragma once\n#include "base/a.h"\n' > src/doc/b.h
  printf '#include "b.h"\n#include "../base/a.h"\n' > src/doc/b.cpp
  # Two levels down is allowed too.
  printf '#include "doc/b.h"\n#include "base/a.h"\n' > src/item/c.cpp
  copy_table_to_doc
}
copy_table_to_doc() {
  { echo '# Architecture'; echo '<!-- src/modules.txt -->'; echo '```text'; cat src/modules.txt; echo '```'; echo 'More text.'; } \
    > docs/ARCHITECTURE.md
}

# shellcheck source=expect_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect_support.sh"

make_tree
expect 0 "check-includes: 6 includes under src/ follow src/modules.txt" "a tree that follows its table"

make_tree
printf '#include "doc/b.h"\n' >> src/base/a.cpp
expect 1 'src/base/a.cpp:2: includes "doc/b.h" of module doc; module base may include only its own headers' \
  "a lower module includes a higher one"

make_tree
printf '#pragma once\n#include "item/c.h"\n' > src/doc/b.h; printf '#pragma once\n' > src/item/c.h
expect 1 'src/doc/b.h:2: includes "item/c.h" of module item; module doc may include its own headers and those of base' \
  "a header includes one of a module above"

make_tree
printf '#include "../item/c.h"\n' >> src/doc/b.cpp; printf '#pragma once\n' > src/item/c.h
expect 1 'src/doc/b.cpp:3: includes "../item/c.h" of module item' "a relative include runs upwards"

make_tree
printf '#include "host/host.h"\n' >> src/item/c.cpp
expect 1 'src/item/c.cpp:3: includes "host/host.h", which is not under src/' "an include from outside src/"

make_tree
mkdir src/extra; printf '#include "base/a.h"\n' > src/extra/e.cpp
expect 1 'src/extra/: folder of no module in src/modules.txt' "a folder no module owns"

make_tree
printf '%s\n' 'base | base | doc' 'doc | doc | base' 'item | item | doc' > src/modules.txt; copy_table_to_doc
expect 1 'src/modules.txt:1: base depends on doc, which is not listed above it' "a cycle in the table"

make_tree
printf '%s\n' 'other | other | base' >> src/modules.txt
expect 1 'the table in docs/ARCHITECTURE.md (after "<!-- src/modules.txt -->") differs from src/modules.txt' \
  "the document's copy is behind the table"

if [ "$failures" -ne 0 ]; then
  echo "check_includes_test: $failures case(s) failed" >&2
  exit 1
fi
echo "check_includes_test: every case behaved"
