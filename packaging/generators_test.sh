#!/bin/sh
# The resource tree installs the same under each CMake generator: the
# project is configured afresh with each one, its resources are built and
# installed alone (the "resources" component), and the installed tree is
# held to the manifest (installed_resources.sh).
# Usage: generators_test.sh SOURCE-TREE PYTHON
set -u
src=$1
python=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/kuri-generators-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT INT TERM
for generator in "Ninja" "Unix Makefiles"; do
    name=$(echo "$generator" | tr ' ' '-')
    build=$dir/$name
    { cmake -S "$src" -B "$build" -G "$generator" -DBUILD_TESTING=OFF &&
        cmake --build "$build" --target resources &&
        cmake --install "$build" --component resources --prefix "$dir/$name-prefix"; } \
        >"$dir/$name.log" 2>&1 || { cat "$dir/$name.log"; echo "$generator: no install"; exit 1; }
    sh "$(dirname "$0")/installed_resources.sh" "$dir/$name-prefix/share/kuri" "$src/resources" \
        "$python" || { echo "under $generator"; exit 1; }
done
exit 0
