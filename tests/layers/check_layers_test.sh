#!/bin/sh
# scripts/check-layers passes a clean tree and fails one with any one
# wrong-way include, in any of the ways an include is written.
set -u
check=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/kuri-layers-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT INT TERM
mkdir -p "$dir/Classes/View" "$dir/Classes/Model" "$dir/engine/node" "$dir/engine/render" \
    "$dir/engine/platform" "$dir/engine/director" "$dir/engine/sim" "$dir/engine/backends/sdl" \
    "$dir/apps/kuri" "$dir/apps/kuri-sim" "$dir/apps/autoplay"

# A clean tree: each place with includes it may have.
put() { printf '%s\n' "$2" >"$dir/$1"; }
put Classes/View/Clean.cpp '#include "engine/node/Sprite.h"
#include <vector>
// #include <SDL.h> in a comment is fine
#include "Model/PlayRules.h"'
put Classes/Model/Clean.cpp '#include "Model/Kuri.h"
#include "engine/base/Geometry.h"
#include <box2d/box2d.h>'
put engine/node/Clean.cpp '#include "engine/node/NodeContext.h"
#include "engine/scheduler/Scheduler.h"'
put engine/director/Clean.cpp '#include "engine/director/Director.h"'
put engine/sim/Clean.cpp '#include "engine/director/Director.h"
#include "engine/backends/sdl/Screenshot.h"'
put engine/backends/sdl/Clean.cpp '#include <SDL.h>
#include "engine/render/DrawList.h"'
put apps/kuri/Clean.cpp '#include "KuriAutoplayer.h"
#include "apps/kuri/DesktopGame.h"'
put apps/kuri-sim/SimApplication.h '#pragma once'
"$check" "$dir" >/dev/null || { echo "a clean tree was refused"; "$check" "$dir"; exit 1; }

# Each case: the file it goes in, then the include.
while IFS='|' read -r file bad; do
    [ -n "$file" ] || continue
    cp "$dir/$file" "$dir/$file.keep" 2>/dev/null || : >"$dir/$file.keep"
    printf '%s\n' "$bad" >>"$dir/$file"
    if "$check" "$dir" >/dev/null 2>&1; then
        echo "not refused in $file: $bad"
        exit 1
    fi
    mv "$dir/$file.keep" "$dir/$file"
done <<'CASES'
Classes/View/Bad.h|#include <SDL.h>
Classes/View/Bad.h|#include <SDL2/SDL_image.h>
Classes/View/Bad.h|  #  include "SDL_ttf.h"
Classes/View/Bad.h|#include <sqlite3.h>
Classes/View/Bad.h|#include <jni.h>
Classes/View/Bad.h|#include "engine/backends/sdl/WindowRenderer.h"
Classes/View/Bad.h|#include "../engine/backends/headless/NullAudio.h"
Classes/View/Bad.h|#include "engine/backends/jni/JniHostChannel.h"
Classes/Model/Bad.h|#include "engine/node/Node.h"
Classes/Model/Bad.h|#include "engine/platform/Random.h"
Classes/Model/Bad.h|#include "View/Play/KuriSprite.h"
engine/node/Bad.cpp|#include "App/GameApp.h"
engine/node/Bad.cpp|#include "View/Play/FallLayer.h"
engine/node/Bad.cpp|#include "apps/kuri/DesktopGame.h"
engine/render/Bad.cpp|#include "engine/backends/sdl/SdlRenderer.h"
engine/render/Bad.cpp|#include "engine/sim/SimDriver.h"
engine/render/Bad.cpp|#include "../sim/SimScript.h"
engine/render/Bad.cpp|#include "engine/director/Director.h"
engine/platform/Bad.cpp|#include "engine/director/Director.h"
engine/node/Bad.cpp|#include "engine/director/Director.h"
engine/backends/sdl/Bad.cpp|#include "engine/director/Director.h"
apps/kuri/Bad.cpp|#include "apps/kuri-sim/SimApplication.h"
apps/kuri/Bad.cpp|#include "SimApplication.h"
apps/kuri/Bad.cpp|#include "../kuri-sim/SimApplication.h"
CASES
exit 0
