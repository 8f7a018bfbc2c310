#!/bin/sh
# Starts the desktop game in a virtual X display, lets it run 120 frames and
# checks that it quit cleanly, wrote its settings store and launched a scene.
# Exit 77 (skipped) without xvfb-run.
set -u
kuri=$1
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/kuri-smoke-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT INT TERM

# No sound card here; the game must carry on silently. The window's place
# is kept in the test's folder, not the user's.
SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$dir/config" xvfb-run -a "$kuri" --store "$dir/store.sqlite" --trace "$dir/trace.jsonl" \
    --quit-after-frames 120
status=$?
[ "$status" -eq 0 ] || { echo "kuri exited with status $status"; exit 1; }
[ -s "$dir/store.sqlite" ] || { echo "kuri did not write the store given by --store"; exit 1; }
[ -s "$dir/config/kuri/window.conf" ] || { echo "kuri did not keep its window's place"; exit 1; }
grep -q '"ev":"scene"' "$dir/trace.jsonl" || { echo "no scene was made current:"; cat "$dir/trace.jsonl"; exit 1; }
grep -q '^{"f":120,"ev":"log","tag":"main","text":"quitting after 120 frames"}' "$dir/trace.jsonl" ||
    { echo "the frame loop did not run 120 frames:"; tail -n 5 "$dir/trace.jsonl"; exit 1; }
exit 0
