#!/bin/sh
# scripts/check-layers passes a clean game tree and fails one that includes
# SDL, SQLite, JNI or a backend header in any of the ways an include is written.
set -u
check=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/kuri-layers-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT INT TERM
mkdir -p "$dir/Classes/View"

clean='#include "engine/node/Sprite.h"
#include <vector>
// #include <SDL.h> in a comment is fine
#include "View/Play/PlayRules.h"'
printf '%s\n' "$clean" >"$dir/Classes/View/Clean.cpp"
"$check" "$dir" >/dev/null || { echo "a clean tree was refused"; exit 1; }

for bad in '#include <SDL.h>' '#include <SDL2/SDL_image.h>' '  #  include "SDL_ttf.h"' \
    '#include <sqlite3.h>' '#include <jni.h>' '#include "engine/backends/sdl/WindowRenderer.h"' \
    '#include "../engine/backends/headless/NullAudio.h"' '#include "engine/host/JniHostChannel.h"'; do
    printf '%s\n%s\n' "$clean" "$bad" >"$dir/Classes/View/Bad.h"
    if "$check" "$dir" >/dev/null 2>&1; then
        echo "not refused: $bad"
        exit 1
    fi
done
exit 0
