#!/bin/sh
# Installs the build into a temporary prefix and checks what a packager
# relies on: the programs in bin/, the resource tree in share/kuri/ (every
# resource of the manifest and nothing else), the desktop entry and icons in
# the XDG places, and an installed kuri-sim that starts, draws the play
# screen and finds every picture it asks for.
# Usage: install_test.sh BUILD RESOURCE-SOURCES PYTHON
set -u
build=$1
sources=$2
python=$3
dir=$(mktemp -d "${TMPDIR:-/tmp}/kuri-install-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT INT TERM
prefix=$dir/prefix

cmake --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1 ||
    { cat "$dir/install.log"; echo "cmake --install failed"; exit 1; }
for f in bin/kuri bin/kuri-sim share/applications/kuri.desktop \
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
exit 0
