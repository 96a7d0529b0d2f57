#!/usr/bin/python3
"""The floor for bench_sync_matching: the same album scoring (per local track
its candidates by the weighted name, number and duration shares, sorted,
then the greedy assignment) in plain Python, with difflib's ratio standing in
for the name similarity. Same sizes: a 20-track album against 300 albums of
10 to 25 tracks."""
import difflib
import random
import statistics
import time

WORDS = "light harbour river night paper stone silver morning fire northern garden winter echo signal lantern drift".split()


def name(g, n):
    return " ".join(g.choice(WORDS) for _ in range(n))


def album(g, tracks):
    return name(g, 2), [(name(g, 3), i + 1, 120 + g.randrange(300)) for i in range(tracks)]


def score_album(local, online):
    a = difflib.SequenceMatcher(None, local[0].upper(), online[0].upper()).ratio()
    lists = []
    for (ln, lnr, ld) in local[1]:
        cands = []
        for j, (on, onr, od) in enumerate(online[1]):
            n = difflib.SequenceMatcher(None, ln.upper(), on.upper()).ratio()
            n = n / 5 if n < 0.5 else (n / 2 if n < 0.7 else n)
            t = 0.7 if lnr <= 0 or onr == 0 else (1.0 if lnr == onr else 0.0)
            tol = max(4.0, 0.05 * od)
            d = abs(ld - od)
            f = 0.0 if d > tol else 1 - d * d / tol / tol / 3
            f = 1.0 if f > 0.95 else f
            s = 0.03 * a + 0.35 * f + 0.22 * t + 0.4 * n
            cands.append((1000 - round(1000 * s), j))
        cands.sort(key=lambda c: c[0])
        lists.append(cands)
    taken = set()
    total, assigned = 0.0, 0
    for cands in lists:
        for key, j in cands:
            if (1000 - key) / 10 < 25:
                break
            if j in taken:
                continue
            taken.add(j)
            total += (1000 - key) / 10
            assigned += 1
            break
    return total / assigned if assigned else 0.0


def main():
    g = random.Random(71)
    online = [album(g, 10 + g.randrange(16)) for _ in range(300)]
    local = album(g, 20)
    times = []
    for o in online:
        t = time.perf_counter()
        score_album(local, o)
        times.append((time.perf_counter() - t) * 1000)
    print("python difflib floor: %.3f ms per album (median)" % statistics.median(times))


main()
