#!/bin/sh
# Launcher of every compile: the compiler cache with this tree's settings.
#   compiler-launcher.sh CCACHE BASEDIR COMPILER ARGUMENT...
# BASEDIR ("-" for none): paths below it are hashed relative to it, so that
# every checkout of the same tree is served by the same entries. The working
# folder is not hashed, and a miss takes the compiler's own dependency list
# instead of running the preprocessor a second time. Precompiled headers
# need their defines and time macros left out of the hash.
#
# clang records in a precompiled header the absolute path of the header it
# was made from, and every compile that uses it needs that file. One that the
# cache serves from another checkout names that checkout's header: it is kept
# while that file is there (so the compiles using it are served too), and
# made afresh for this checkout when the file is gone, at once or when a
# compile using it reports the file missing (the other checkout was removed
# since).
ccache=$1
base=$2
shift 2
export CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
[ "$base" = - ] || export CCACHE_BASEDIR="$base"

prev=
emit=
out=
header=
for a in "$@"; do
    [ "$a" = -emit-pch ] && emit=1
    [ "$prev" = -o ] && out=$a
    [ "$prev" = -include ] && header=$a
    prev=$a
done

# The header that the precompiled header $1 was made from, as it records it
# (the first path that ends in the header's name).
recorded_header() {
    name=$(basename "$header")
    grep -aoE "/[^[:cntrl:]]*/$name" "$1" 2>/dev/null | head -n 1
}

# Makes the precompiled header with the command kept beside it, for this
# checkout, unless another compile did so meanwhile.
remake_pch() {
    pch=$header.pch
    [ -f "$pch.command" ] || return 1
    (
        flock 9
        [ "$(recorded_header "$pch")" = "$header" ] && exit 0
        rm -f "$pch"
        # shellcheck disable=SC2046 # the kept command is one argument a line
        IFS='
'
        set -f
        CCACHE_RECACHE=1 "$ccache" $(cat "$pch.command") >/dev/null 2>&1
    ) 9>"$pch.lock"
}

if [ -n "$emit" ] && [ -n "$out" ]; then
    # Written afresh: clang would read the old one beside its header and make
    # the new one a mere extension of it.
    rm -f "$out"
    # The command, kept for remaking it (one argument a line).
    printf '%s\n' "$@" > "$out.command"
    "$ccache" "$@" || exit $?
    other=$(recorded_header "$out")
    if [ -n "$header" ] && [ "$other" != "$header" ]; then
        if [ -z "$other" ] || [ ! -f "$other" ]; then
            rm -f "$out"
            CCACHE_RECACHE=1 exec "$ccache" "$@"
        fi
    fi
    exit 0
fi

if [ -n "$header" ] && [ -f "$header.pch.command" ]; then
    # A compile using a precompiled header: its output is looked at for the
    # missing header of another checkout.
    errors=$(mktemp "${TMPDIR:-/tmp}/mmk-compile.XXXXXX") || exec "$ccache" "$@"
    "$ccache" "$@" 2>"$errors"
    rc=$?
    if [ $rc -ne 0 ] && grep -q "referenced by AST file" "$errors" && remake_pch; then
        rm -f "$errors"
        exec "$ccache" "$@"
    fi
    cat "$errors" >&2
    rm -f "$errors"
    exit $rc
fi
exec "$ccache" "$@"
