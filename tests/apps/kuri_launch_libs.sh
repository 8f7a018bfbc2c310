#!/bin/sh
# The desktop program loads nothing the splash does not need before its
# first frame: of shared libraries it needs only SDL, SDL_image and the C
# and C++ runtimes, and the game module it loads after the splash exports
# its entry point and nothing of the libraries linked into it (a debug
# build may add the C++ library's own type information).
# Usage: kuri_launch_libs.sh KURI MODULE. Exit 77 (skipped) without readelf.
set -u
kuri=$1
module=$2
command -v readelf >/dev/null 2>&1 || { echo "readelf is not installed"; exit 77; }
needed=$(readelf -d "$kuri" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "no shared libraries read from $kuri"; exit 1; }
extra=$(echo "$needed" | grep -vE '^(libSDL2-2\.0|libSDL2_image-2\.0|libstdc\+\+|libm|libgcc_s|libc|ld-linux[-a-z0-9_]*|libdl|libpthread)\.so(\.[0-9]+)*$|^lib(a|ub)san\.so(\.[0-9]+)*$')
[ -z "$extra" ] || { echo "kuri needs libraries the splash does not:"; echo "$extra"; exit 1; }
exported=$(nm -D --defined-only "$module" | awk '$2 ~ /^[TDBVWi]$/ {print $3}' |
    grep -vE '^(kuri_game_main|sinf|cosf|sincosf|atan2f|hypotf|_edata|_end|__bss_start)$|^_*(asan|odr_asan|ubsan|sanitizer)|^_ZT[IS]St')
[ -z "$exported" ] || { echo "the game module exports more than its entry point:"; echo "$exported" | head; exit 1; }
exit 0
