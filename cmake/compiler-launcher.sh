#!/bin/sh
# Launcher of every compile: the compiler cache with this tree's settings.
#   compiler-launcher.sh CCACHE BASEDIR COMPILER ARGUMENT...
# BASEDIR ("-" for none): paths below it are hashed relative to it, so that
# every checkout of the same tree is served by the same entries. The working
# folder is not hashed, and a miss takes the compiler's own dependency list
# instead of running the preprocessor a second time. Precompiled headers
# need their defines and time macros left out of the hash.
ccache=$1
base=$2
shift 2
export CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
[ "$base" = - ] || export CCACHE_BASEDIR="$base"
# A precompiled header is written afresh: clang would read the old one
# beside its header and make the new one a mere extension of it.
prev=
emit=
out=
for a in "$@"; do
    [ "$a" = -emit-pch ] && emit=1
    [ "$prev" = -o ] && out=$a
    prev=$a
done
if [ -n "$emit" ] && [ -n "$out" ]; then
    rm -f "$out"
fi
exec "$ccache" "$@"
