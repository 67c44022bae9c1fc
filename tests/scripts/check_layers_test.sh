#!/usr/bin/env bash
# The layer check itself: it passes on this tree, and on a small tree of its
# own it refuses an include that climbs (naming the file and the line) unless
# the allow-list gives a reason for it.
#   check_layers_test.sh SOURCE_DIR
set -uo pipefail
src=$1
check="$src/scripts/check-layers"
fails=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fails=$((fails + 1)); }

out=$("$check" 2>&1); code=$?
if [ $code -eq 0 ]; then ok "this tree keeps its layers"; else bad "this tree keeps its layers"; echo "$out"; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Three libraries (engine core, render above it, the game above both) and two
# game folders, track below screens; every include here points down.
fixture() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src/engine/render" "$work/tree/src/track" "$work/tree/src/screens"
  cd "$work/tree/src" || exit 1
  cat >CMakeLists.txt <<'EOF'
nimbora_layer(nimbora_engine DIRS engine EXCLUDE "/engine/(render)/" DEPS spdlog::spdlog)
nimbora_layer(nimbora_render DIRS engine/render DEPS nimbora_engine SDL2::SDL2)
nimbora_layer(nimbora_game DIRS track screens
  DEPS nimbora_render)
EOF
  printf '#pragma once\n' >engine/clock.h
  printf '#include "engine/clock.h"\n' >engine/clock.cpp
  printf '#pragma once\n#include "engine/clock.h"\n' >engine/render/sprite.h
  printf '#pragma once\n#include <vector>\n#include "engine/render/sprite.h"\n' >track/tile.h
  printf '#include "track/tile.h"\n' >track/tile.cpp
  printf '#pragma once\n#include "track/tile.h"\n#include "SDL.h"\n' >screens/hud.h
  printf '# nothing climbs\n' >"$work/allow.txt"
  cd - >/dev/null || exit 1
}
run() { out=$("$check" --root "$work/tree" --allow "$work/allow.txt" 2>&1); code=$?; }

# name | what is done to the fixture | exit code | a line the output must hold
cases=(
  "a tree whose includes all point down passes||0|no include climbs"
  "the core including the renderer is refused|printf '#include \"engine/clock.h\"\n\n#include \"engine/render/sprite.h\"\n' >src/engine/clock.cpp|1|src/engine/clock.cpp:3: includes engine/render/sprite.h, which climbs: nimbora_engine does not link nimbora_render"
  "a lower game folder including a higher one is refused|printf '#include \"track/tile.h\"\n#include \"screens/hud.h\"\n' >src/track/tile.cpp|1|src/track/tile.cpp:2: includes screens/hud.h, which climbs: the game folder track/ is below screens/"
  "a climb in a header is refused too|printf '#pragma once\n#include \"screens/hud.h\"\n' >src/track/tile.h|1|src/track/tile.h:2: includes screens/hud.h"
  "a climb the allow-list gives a reason for passes|printf '#include \"screens/hud.h\"\n' >src/track/tile.cpp; printf 'src/track/tile.cpp -> screens/hud.h: the HUD shows the level\n' >../allow.txt|0|no include climbs"
  "an allow-list entry without a reason is refused|printf '#include \"screens/hud.h\"\n' >src/track/tile.cpp; printf 'src/track/tile.cpp -> screens/hud.h:\n' >../allow.txt|1|allow.txt:1: an entry is 'FILE -> HEADER: reason'"
  "an allow-list entry that no longer climbs must be taken out|printf 'src/track/tile.cpp -> screens/hud.h: the HUD shows the level\n' >../allow.txt|1|allow.txt:1: src/track/tile.cpp no longer climbs to screens/hud.h"
  "libraries that link each other are refused|sed -i 's/DEPS nimbora_engine SDL2::SDL2/DEPS nimbora_engine nimbora_game/' src/CMakeLists.txt|1|src/CMakeLists.txt: nimbora_game and nimbora_render link each other"
  "an entry for one file does not let another climb|printf '#include \"screens/hud.h\"\n' >src/track/tile.cpp; printf '#include \"screens/hud.h\"\n' >src/track/tile2.cpp; printf 'src/track/tile.cpp -> screens/hud.h: the HUD shows the level\n' >../allow.txt|1|src/track/tile2.cpp:1: includes screens/hud.h"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name change want_code want_line <<<"$c"
  fixture
  (cd "$work/tree" && eval "$change")
  run
  if [ "$code" -eq "$want_code" ] && grep -qF -- "$want_line" <<<"$out"; then
    ok "$name"
  else
    bad "$name (exit $code)"
    echo "$out"
  fi
done

[ $fails -eq 0 ]
