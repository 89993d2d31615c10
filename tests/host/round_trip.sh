# Sourced by the tool tests. round_trip LAVIX DRAWING DIR: converts the
# drawing to binary and back twice into DIR (a.lvx, a.json, b.lvx, b.json)
# and fails unless the second trip gives the same bytes as the first.
round_trip() {
  "$1" convert "$2" "$3/a.lvx"
  "$1" convert "$3/a.lvx" "$3/a.json"
  "$1" convert "$3/a.json" "$3/b.lvx"
  "$1" convert "$3/b.lvx" "$3/b.json"
  cmp "$3/a.lvx" "$3/b.lvx"
  cmp "$3/a.json" "$3/b.json"
}
