#!/bin/sh
# `kuri --autoplay` in a virtual X display: from a fresh install the
# built-in player closes the help screen, starts a play from the title,
# gets the how-to panel out of the way and throws chestnuts, all in the
# window. Exit 77 (skipped) without xvfb-run.
set -u
kuri=$1
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/kuri-autoplay-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT INT TERM

SDL_AUDIODRIVER=dummy xvfb-run -a "$kuri" --autoplay --store "$dir/store.sqlite" \
    --trace "$dir/trace.jsonl" --quit-after-frames 900 >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || { echo "kuri exited with status $status"; exit 1; }
grep -q '"ev":"scene","name":"FallLayer"' "$dir/trace.jsonl" ||
    { echo "the player did not reach a play:"; grep '"ev":"scene"' "$dir/trace.jsonl"; exit 1; }
# A fling sounds one of three throws.
grep -Eq '"ev":"sound","file":"sound_play/1[789].mp3"' "$dir/trace.jsonl" ||
    { echo "the player threw nothing"; exit 1; }
exit 0
