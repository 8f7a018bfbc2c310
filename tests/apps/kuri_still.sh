#!/bin/sh
# `kuri` in a virtual X display presents a frame only when its picture
# changed: a still screen (help, title, collection) presents nothing after it
# has settled (no more presents over 600 frames than over 120), while a play
# the built-in player throws in presents (nearly) every frame. With "busy"
# as the second argument the play is left out: a build that cannot keep 60
# frames a second runs several frames a present. Exit 77 (skipped) without
# xvfb-run.
set -u
kuri=$1
busy=${2:-}
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/kuri-still-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT INT TERM

# presented NAME FRAMES [OPTIONS...]: what kuri presented in FRAMES frames.
presented() {
    name=$1 frames=$2
    shift 2
    SDL_AUDIODRIVER=dummy xvfb-run -a "$kuri" --verbose --store "$dir/$name-$frames.sqlite" \
        --quit-after-frames "$frames" "$@" >"$dir/$name-$frames.log" 2>&1 ||
        { echo "kuri $* failed:" >&2; tail -n 5 "$dir/$name-$frames.log" >&2; return 1; }
    sed -n "s/.*$frames frames run, \([0-9]*\) presented.*/\1/p" "$dir/$name-$frames.log"
}

status=0
for screen in HelpScene TopScene CollectionScene; do
    early=$(presented "$screen" 120 --start "$screen") || exit 1
    late=$(presented "$screen" 600 --start "$screen") || exit 1
    # A slow build may run two frames of the opening to a present in one run
    # and not in the other: a few presents either way are the same picture.
    if [ -z "$early" ] || [ -z "$late" ] || [ "$early" -lt 1 ] || [ "$late" -gt $((early + 3)) ]; then
        echo "$screen: $early presents in 120 frames, $late in 600: the still screen kept presenting"
        status=1
    fi
done
if [ "$busy" != busy ]; then
    from=$(presented play 600 --start FallLayer --autoplay) || exit 1
    to=$(presented play 1200 --start FallLayer --autoplay) || exit 1
    if [ -z "$from" ] || [ -z "$to" ] || [ $((to - from)) -lt 570 ]; then
        echo "the play presented $from in 600 frames and $to in 1200: not every frame"
        status=1
    fi
fi
exit $status
