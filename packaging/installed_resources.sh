#!/bin/sh
# Checks an installed resource tree against the manifest: every resource it
# names is there (resources/tools/check_manifest.py), and nothing else is:
# no file but pictures, sounds, fonts, catalogues, the web pages and the
# fonts' licences (no build bookkeeping such as a Makefile).
# Usage: installed_resources.sh TREE RESOURCE-SOURCES PYTHON
set -u
tree=$1
sources=$2
python=$3
"$python" -B "$sources/tools/check_manifest.py" --manifest "$sources/manifest.txt" \
    --plain "$sources/plain-names.txt" --built "$tree" ||
    { echo "the installed resource tree does not match the manifest"; exit 1; }
stray=$(cd "$tree" && find . -type f ! -name '*.png' ! -name '*.jpg' ! -name '*.mp3' \
    ! -name '*.ttf' ! -name '*.ttc' ! -name '*.plist' ! -name '*.html' ! -name '*.LICENSE')
[ -z "$stray" ] || { echo "installed beside the resources:"; echo "$stray"; exit 1; }
exit 0
