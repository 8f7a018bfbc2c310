#!/bin/sh
# Installs the build into a temporary prefix and checks what a packager
# relies on: the programs in bin/, the desktop game's module in MODULE-DIR,
# the resource tree in share/kuri/ (every resource of the manifest and
# nothing else), the desktop entry and icons in the XDG places, an installed
# kuri-sim that starts, draws the play screen and finds every picture it
# asks for, and (under xvfb-run, when there is one) an installed kuri that
# shows its splash and loads its game from the installed module.
# Usage: install_test.sh BUILD RESOURCE-SOURCES PYTHON MODULE-DIR
set -u
build=$1
sources=$2
python=$3
module_dir=$4
dir=$(mktemp -d "${TMPDIR:-/tmp}/kuri-install-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT INT TERM
prefix=$dir/prefix

cmake --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1 ||
    { cat "$dir/install.log"; echo "cmake --install failed"; exit 1; }
for f in bin/kuri bin/kuri-sim "$module_dir/kuri-game.so" share/applications/kuri.desktop \
    share/icons/hicolor/256x256/apps/kuri.png share/icons/hicolor/scalable/apps/kuri.svg \
    share/kuri/res share/kuri/fonts share/kuri/sound_play; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
sh "$(dirname "$0")/installed_resources.sh" "$prefix/share/kuri" "$sources" "$python" || exit 1
grep -q '^Exec=kuri$' "$prefix/share/applications/kuri.desktop" ||
    { echo "the desktop entry does not start kuri"; exit 1; }
# The game's every text is Chinese: so is its entry for a Chinese desktop.
for key in Name GenericName Comment; do
    grep -q "^$key\[zh_CN\]=..*" "$prefix/share/applications/kuri.desktop" ||
        { echo "the desktop entry has no $key[zh_CN]"; exit 1; }
done

printf 'wait 3\nscreenshot %s\nquit\n' "$dir/shot.png" |
    "$prefix/bin/kuri-sim" --date 2027-03-01 --seed 1 --trace "$dir/trace.jsonl" -
status=$?
[ "$status" -eq 0 ] || { echo "installed kuri-sim exited with status $status"; exit 1; }
[ -s "$dir/shot.png" ] || { echo "no screenshot"; exit 1; }
if grep -E 'not found|cannot load' "$dir/trace.jsonl"; then
    echo "the installed game misses resources"
    exit 1
fi

if command -v xvfb-run >/dev/null 2>&1; then
    HOME=$dir XDG_CONFIG_HOME=$dir/cfg xvfb-run -a "$prefix/bin/kuri" --verbose \
        --store "$dir/store.sqlite" --quit-after-frames 30 >"$dir/kuri.txt" 2>&1
    status=$?
    [ "$status" -eq 0 ] || { cat "$dir/kuri.txt"; echo "installed kuri exited with status $status"; exit 1; }
    grep -q '^\[main\] first frame presented' "$dir/kuri.txt" &&
        grep -q '^\[main\] first frame of the game presented' "$dir/kuri.txt" ||
        { cat "$dir/kuri.txt"; echo "installed kuri did not show its splash and then its game"; exit 1; }
fi
exit 0
