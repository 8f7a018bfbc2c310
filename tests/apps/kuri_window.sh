#!/bin/sh
# The desktop window as a player meets it, under Xvfb with xdotool: Escape
# pauses a play and closes the popup (never quits), leaving the window is
# the background, F11 toggles fullscreen, Ctrl+Q quits; the window is
# "Kuri" with the game's icon and keeps its place and size; a second game
# on the same store is refused, also after a killed one; stderr is quiet
# without --verbose and without a sound card; a trace that cannot be
# written fails the run; a display that cannot be opened is named; the
# review prompt is drawn in the game, answers Escape and Enter, and a game
# quit with it open ends and frees its store.
# Exit 77 (skipped) without xvfb-run, xdotool or the X utilities.
set -u
kuri=$1

if [ "${2:-}" != --inside ]; then
    for tool in xvfb-run xdotool xwininfo xprop; do
        command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed"; exit 77; }
    done
    dir=$(mktemp -d "${TMPDIR:-/tmp}/kuri-window-XXXXXX") || exit 1
    trap 'rm -rf "$dir"' EXIT INT TERM

    # Not under Xvfb: a display that is not there is named.
    DISPLAY=:987 WAYLAND_DISPLAY= XDG_CONFIG_HOME="$dir/cfg" "$kuri" --store "$dir/none.sqlite" \
        2>"$dir/err.txt"
    status=$?
    [ "$status" -eq 1 ] || { echo "no display: exit $status, not 1"; exit 1; }
    grep -q 'DISPLAY=:987' "$dir/err.txt" || { echo "the display is not named:"; cat "$dir/err.txt"; exit 1; }

    xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$kuri" --inside "$dir"
    exit $?
fi

dir=$3
export XDG_CONFIG_HOME="$dir/cfg"
conf="$XDG_CONFIG_HOME/kuri/window.conf"
store="$dir/store.sqlite"
fail() { echo "$*"; exit 1; }
# The trace's input lines ("background", "back taken", ...), their text only.
inputs() { sed -n 's/.*"tag":"input","text":"\([^"]*\)".*/\1/p' "$1"; }
window() { xdotool search --sync --name '^Kuri$' | head -n 1; }

# --- quiet by default: one line about the missing sound card, no debug lines.
# The audio driver is left to SDL, as on a machine without a sound card.
unset SDL_AUDIODRIVER
"$kuri" --store "$store" --trace "$dir/quiet.jsonl" --quit-after-frames 30 2>"$dir/err.txt" ||
    fail "a plain run failed: $(cat "$dir/err.txt")"
grep -q 'first frame presented' "$dir/quiet.jsonl" || fail "the trace lacks the debug lines"
if grep -q 'ALSA lib\|first frame presented\|^\[debug\]' "$dir/err.txt"; then
    echo "stderr is not quiet:"; cat "$dir/err.txt"; exit 1
fi
[ "$(wc -l <"$dir/err.txt")" -le 1 ] || { echo "more than one line on stderr:"; cat "$dir/err.txt"; exit 1; }
"$kuri" --verbose --store "$store" --quit-after-frames 30 2>"$dir/err.txt" || fail "--verbose run failed"
grep -q '^\[main\] first frame presented' "$dir/err.txt" || fail "--verbose shows no debug lines"
export SDL_AUDIODRIVER=dummy

# --- a trace that cannot be written fails the run and says so.
"$kuri" --store "$store" --trace /dev/full --quit-after-frames 30 2>"$dir/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "--trace /dev/full: exit $status, not 1"
grep -q -- '--trace "/dev/full": cannot be written' "$dir/err.txt" ||
    { cat "$dir/err.txt"; fail "the unwritable trace is not named"; }

# --- the window's place: one off every display comes back on it, size kept.
mkdir -p "$(dirname "$conf")"
printf 'x 5000\ny -4000\nwidth 600\nheight 900\nfullscreen 0\n' >"$conf"
"$kuri" --store "$store" --quit-after-frames 30 || fail "run with a saved place failed"
grep -qx 'width 600' "$conf" && grep -qx 'height 900' "$conf" || { cat "$conf"; fail "size not kept"; }
x=$(sed -n 's/^x //p' "$conf"); y=$(sed -n 's/^y //p' "$conf")
[ "$x" -ge 0 ] && [ "$x" -le 680 ] && [ "$y" -ge 0 ] && [ "$y" -le 124 ] ||
    { cat "$conf"; fail "the window was not put back on the display"; }

# --- one game per store, also after a killed one.
"$kuri" --verbose --store "$store" --quit-after-frames 100000 2>"$dir/first.txt" & first=$!
# The window is found by its title; it shows the game's icon.
xprop -id "$(window)" _NET_WM_ICON | grep -q '^_NET_WM_ICON(CARDINAL) = ' ||
    fail "the window has no icon"
# A second launch raises the running window and shows a notice (here for
# its 120 frames, two seconds) before it ends with 1.
"$kuri" --store "$store" --quit-after-frames 120 2>"$dir/err.txt" & second=$!
timeout 10 xdotool search --sync --name '^Kuri: already running$' >/dev/null ||
    fail "the second game showed no notice"
wait "$second"
status=$?
[ "$status" -eq 1 ] || fail "a second game on the store: exit $status, not 1"
grep -q "another kuri or kuri-sim is already running on the store $store" "$dir/err.txt" ||
    { cat "$dir/err.txt"; fail "the second game does not say why"; }
sleep 0.5
grep -q 'raised the window for a second launch' "$dir/first.txt" ||
    { cat "$dir/first.txt"; fail "the running game was not raised"; }
kill -9 "$first"
wait "$first" 2>/dev/null
"$kuri" --store "$store" --quit-after-frames 30 || fail "a killed game left its lock behind"

# --- SIGTERM and SIGINT quit as closing the window does: at once (a
# second at most; 5 s here only tells a hang), the title's first-launch
# flags on disk, the lock given up.
for sig in TERM INT; do
    rm -f "$dir/sig.sqlite"*
    "$kuri" --verbose --start TopScene --store "$dir/sig.sqlite" --trace "$dir/sig.jsonl" \
        2>"$dir/sig.txt" & game=$!
    i=0
    until grep -q 'first frame presented' "$dir/sig.txt"; do
        i=$((i + 1))
        [ $i -le 200 ] || fail "SIG$sig: no first frame"
        sleep 0.05
    done
    sleep 1
    kill -s "$sig" "$game"
    i=0
    while kill -0 "$game" 2>/dev/null; do
        i=$((i + 1))
        [ $i -le 50 ] || { kill -9 "$game"; fail "SIG$sig did not end the game"; }
        sleep 0.1
    done
    wait "$game"
    status=$?
    [ "$status" -eq 0 ] || { cat "$dir/sig.txt"; fail "SIG$sig: exit $status, not 0"; }
    grep -q "quitting on SIG$sig" "$dir/sig.jsonl" || fail "SIG$sig: not heard as a quit"
    grep -q '"ev":"durable","key":"init","value":true' "$dir/sig.jsonl" ||
        fail "SIG$sig: the first-launch flag is not on disk"
    "$kuri" --store "$dir/sig.sqlite" --quit-after-frames 30 || fail "SIG$sig left the lock behind"
done

# --- a store another program holds all along: the game plays on, says once
# that progress cannot be saved, and ends with 1 naming what was not saved.
rm -f "$dir/held.sqlite"*
"$kuri" --store "$dir/held.sqlite" --quit-after-frames 1 || fail "cannot make the store to hold"
python3 - "$dir/held.sqlite" <<'HOLD' &
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN IMMEDIATE")
time.sleep(30)
HOLD
holder=$!
sleep 1
"$kuri" --start TopScene --store "$dir/held.sqlite" --quit-after-frames 120 2>"$dir/held.txt"
status=$?
kill "$holder" 2>/dev/null
[ "$status" -eq 1 ] || { cat "$dir/held.txt"; fail "a held store: exit $status, not 1"; }
[ "$(grep -c 'progress cannot be saved' "$dir/held.txt")" -eq 1 ] ||
    { cat "$dir/held.txt"; fail "a held store: not told once"; }
grep -q 'were never saved: "init"' "$dir/held.txt" ||
    { cat "$dir/held.txt"; fail "a held store: the unsaved values are not named"; }

# --- keys and focus during a play (a first play shows the how-to panel first).
"$kuri" --store "$store" --start FallLayer --quit-after-frames 30 || fail "first play failed"
# The trace is written as the game goes but not line by line: the log
# lines echoed by --verbose tell when Escape was taken.
"$kuri" --verbose --store "$store" --start FallLayer --trace "$dir/play.jsonl" \
    --quit-after-frames 100000 2>"$dir/play.txt" &
game=$!
w=$(window)
xdotool mousemove --window "$w" 100 100
root=$(xwininfo -root | awk '/Window id/ {print $4}')
# Escape until the play hears it: during the opening it is kept, and the play
# pauses once the month runs ("kept back taken").
i=0
until grep -qE '^\[input\] (back kept|back taken)' "$dir/play.txt"; do
    i=$((i + 1))
    [ $i -le 40 ] || { cat "$dir/play.txt"; fail "Escape never reached the play"; }
    kill -0 "$game" 2>/dev/null || fail "Escape ended the game"
    xdotool key Escape
    sleep 0.5
done
i=0
until grep -qE '^\[input\] (kept back taken|back taken)' "$dir/play.txt"; do
    i=$((i + 1))
    [ $i -le 40 ] || { cat "$dir/play.txt"; fail "a kept Escape never paused the play"; }
    sleep 0.5
done
# Then once more to close the popup.
sleep 1
xdotool key Escape
sleep 1
sleep 0.5
xdotool windowfocus "$root"
sleep 0.5
xdotool windowfocus "$w"
sleep 0.5
xdotool key F11
sleep 1
kill -0 "$game" 2>/dev/null || fail "the game ended before Ctrl+Q"
xdotool key ctrl+q
wait "$game"
status=$?
[ "$status" -eq 0 ] || fail "Ctrl+Q: exit $status"
inputs "$dir/play.jsonl" | grep -vE '^back (ignored|kept)$' | sed 's/^kept back taken$/back taken/' \
    >"$dir/inputs.txt"
printf 'back taken\nback taken\nbackground\nforeground\n' | cmp -s - "$dir/inputs.txt" ||
    { echo "inputs heard:"; cat "$dir/inputs.txt"; fail "not pause, close, background, foreground"; }
[ "$(grep -c '"file":"click.mp3"' "$dir/play.jsonl")" -ge 2 ] || fail "no clicks of the pause and close buttons"
grep -qx 'fullscreen 1' "$conf" || { cat "$conf"; fail "F11 did not make the window fullscreen"; }

# --- the help pages turn with the arrow keys and the wheel, Escape leaves.
"$kuri" --verbose --store "$store" --start HelpScene --trace "$dir/help.jsonl" \
    --quit-after-frames 100000 2>"$dir/help.txt" &
game=$!
w=$(window)
xdotool mousemove --window "$w" 100 100
heard() { # waits up to 10 s for the input line $1
    i=0
    until grep -q "^\[input\] $1\$" "$dir/help.txt"; do
        i=$((i + 1))
        [ $i -le 20 ] || { cat "$dir/help.txt"; fail "never heard: $1"; }
        sleep 0.5
    done
}
sleep 1
xdotool key Right
heard 'key turned'
sleep 0.5
xdotool click 5 # the wheel, a notch towards the player
heard 'wheel turned'
sleep 0.5
xdotool key Escape
heard 'back taken'
sleep 1
xdotool key ctrl+q
wait "$game" || fail "the help run ended with $?"
grep -q '"ev":"scene","name":"TopScene"' "$dir/help.jsonl" ||
    { cat "$dir/help.txt"; fail "Escape did not leave the help"; }

# --- the review prompt is drawn in the game window: Escape answers it with
# its last button, Enter with its first; quitting with one open ends the game
# at once and leaves no lock behind. A fresh store's summary prompts.
prompt() { # STORE LOG: a summary that prompts, its log lines in LOG
    "$kuri" --verbose --store "$1" --start Result2Scene --quit-after-frames 100000 2>"$2" &
    game=$!
    i=0
    until grep -q '^\[host\] dialog shown in the game window' "$2"; do
        i=$((i + 1))
        [ $i -le 80 ] || { cat "$2"; fail "no review prompt in the game window"; }
        sleep 0.25
    done
    w=$(window)
}
ended() { # waits a few seconds for the game to end; its exit status
    i=0
    while kill -0 "$game" 2>/dev/null; do
        i=$((i + 1))
        [ $i -le 40 ] || { kill -9 "$game"; fail "the game did not end"; }
        sleep 0.25
    done
    wait "$game"
}
for key in Escape Return; do
    prompt "$dir/review-$key.sqlite" "$dir/review-$key.txt"
    xdotool key --window "$w" "$key"
    i=0
    until grep -q '^\[debug\] type: ' "$dir/review-$key.txt"; do
        i=$((i + 1))
        [ $i -le 40 ] || { cat "$dir/review-$key.txt"; fail "$key did not answer the prompt"; }
        sleep 0.25
    done
    xdotool key --window "$w" ctrl+q
    ended || fail "Ctrl+Q after the prompt: exit $?"
done
grep -q 'type: 2' "$dir/review-Escape.txt" || fail "Escape is not the prompt's last button"
grep -q 'type: 0' "$dir/review-Return.txt" || fail "Enter is not the prompt's first button"
prompt "$dir/review-open.sqlite" "$dir/review-open.txt"
xdotool key --window "$w" ctrl+q
ended || fail "quitting with the prompt open: exit $?"
"$kuri" --store "$dir/review-open.sqlite" --quit-after-frames 30 ||
    fail "a game quit with its prompt open left its lock behind"
exit 0
