#!/bin/bash
# The cover search over 200 albums against a local server that answers at
# once (per album the archive's answer and one 40 KB picture), with no
# spacing between requests ("mmkcli covers --spacing 0", the wizard's run
# headless: look-up, download, check, import as preview rows), beside curl
# fetching the same 400 addresses one after the other in one process (the
# floor: transfer only). Prints wall times and albums per second.
#
#   bench/bench_covers.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: bench_covers.sh BUILD_DIR}
mmkcli=$build/bin/mmkcli
[ -x "$mmkcli" ] || { echo "bench_covers.sh: no $mmkcli" >&2; exit 1; }
command -v curl >/dev/null || { echo "bench_covers.sh: curl is missing" >&2; exit 1; }

. "$(dirname "$0")/bench_common.sh"
bench_start mmkcoverbench
albums=200

# The server's files: release/mb-N (the archive's answer) and img/mb-N.jpg.
mkdir -p "$work/www/release" "$work/www/img"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
/usr/bin/python3 - "$work/www" "$albums" "$port" <<'PY'
import os, random, sys
root, n, port = sys.argv[1], int(sys.argv[2]), sys.argv[3]
random.seed(7)
picture = b"\xff\xd8\xff\xe0" + bytes(random.getrandbits(8) for _ in range(40000))
for i in range(1, n + 1):
    with open(os.path.join(root, "release", "mb-%d" % i), "w") as f:
        f.write('{"images":[{"front":true,"image":"http://127.0.0.1:%s/img/mb-%d.jpg"}]}' % (port, i))
    with open(os.path.join(root, "img", "mb-%d.jpg" % i), "wb") as f:
        f.write(picture)
PY
(cd "$work/www" && exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$port/release/mb-1" && break; sleep 0.1; done

fresh_home
export MMK_LOOPBACK_ONLY=1
"$mmkcli" sql "select 1" >/dev/null
{
    echo "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'Bench', 'BENCH', 1, 0, 0);"
    for i in $(seq "$albums"); do
        printf "insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, mbid, main, deleted, preview) values (%d, 1, 1, 'Album %03d', 'ALBUM %03d', 'mb-%d', 1, 0, 0);\n" "$i" "$i" "$i" "$i"
    done
} >"$work/albums.sql"
"$mmkcli" sql "$(cat "$work/albums.sql")" >/dev/null
mkdir -p "$XDG_CONFIG_HOME/Trovane"
printf '[Settings]\nCoverArtArchiveURL=http://127.0.0.1:%s/release/\n' "$port" >>"$XDG_CONFIG_HOME/Trovane/MeloMK.ini"

measure wizard-run "$mmkcli" covers --sources caa --count 1 --spacing 0
grep -E '^(albums|imported)=' "$work/wizard-run.out"

args=()
for i in $(seq "$albums"); do
    args+=(-o /dev/null "http://127.0.0.1:$port/release/mb-$i" -o /dev/null "http://127.0.0.1:$port/img/mb-$i.jpg")
done
measure curl-floor curl -s "${args[@]}"

run=$(cat "$work/wizard-run.secs")
floor=$(cat "$work/curl-floor.secs")
awk -v n="$albums" -v a="$run" -v b="$floor" 'BEGIN {
    printf "wizard run|%.1f albums/s\ncurl floor|%.1f albums/s\nratio|%.1fx the floor'"'"'s time\n", n / a, n / b, a / b }'
