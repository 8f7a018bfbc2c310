#!/bin/sh
# Starts the desktop game in a virtual X display, lets it run 120 frames and
# checks that it quit cleanly, wrote its settings store and launched a scene;
# without a trace the program shows the splash itself and the game it loads
# takes that window over; a --start the game does not know opens no window.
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

SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$dir/config" xvfb-run -a "$kuri" --verbose \
    --store "$dir/early.sqlite" --quit-after-frames 120 2>"$dir/early.txt"
status=$?
[ "$status" -eq 0 ] || { cat "$dir/early.txt"; echo "kuri with its own splash exited with status $status"; exit 1; }
[ "$(head -n 1 "$dir/early.txt")" = "[main] first frame presented" ] ||
    { cat "$dir/early.txt"; echo "the splash was not the first thing kuri did"; exit 1; }
grep -q '^\[main\] the window shows the splash since launch' "$dir/early.txt" &&
    grep -q '^\[main\] quitting after 120 frames' "$dir/early.txt" ||
    { cat "$dir/early.txt"; echo "the game did not take the splash's window over"; exit 1; }
[ -s "$dir/early.sqlite" ] || { echo "the game after the splash did not write its store"; exit 1; }

DISPLAY=:987 "$kuri" --start NoSuchScreen --store "$dir/early.sqlite" 2>"$dir/start.txt"
status=$?
[ "$status" -eq 2 ] && grep -q 'no screen named "NoSuchScreen"' "$dir/start.txt" ||
    { cat "$dir/start.txt"; echo "an unknown --start: exit $status"; exit 1; }
exit 0
