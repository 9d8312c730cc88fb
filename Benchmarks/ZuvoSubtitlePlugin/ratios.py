#!/usr/bin/env python3
"""The kit's SRT parser against the peers, from one run-peers.sh run.

Usage: ratios.py EXPECTED_JSON RESULTS_JSONL
For each timed SRT input: the kit's MB/s, the fastest peer (the floor is not a peer), the ratios
kit / fastest peer and kit / floor, the peak resident memory of each, and the kit's text check.
MB/s = file bytes / 1e6 / median seconds; with several passes each pair keeps its best median.
"""
import json
import sys

KIT = "zuvo-srt"
FLOOR = "floor-memchr (C)"
GOAL_PEER, GOAL_FLOOR = 20.0, 0.25


def main():
    expected = json.load(open(sys.argv[1], encoding="utf-8"))
    best = {}
    for line in open(sys.argv[2], encoding="utf-8"):
        if not line.startswith("{"):
            continue
        r = json.loads(line)
        if r.get("error") or not r.get("median_ms"):
            continue
        key = (r["input"], r["tool"])
        if key not in best or r["median_ms"] < best[key]["median_ms"]:
            best[key] = r

    def mbs(r):
        return expected[r["input"]]["bytes"] / 1e6 / (r["median_ms"] / 1e3)

    rows = []
    for name in [n for n, e in expected.items() if not e["probe"] and e["kind"] == "srt"]:
        results = {t: r for (i, t), r in best.items() if i == name}
        peers = {t: r for t, r in results.items() if t != KIT and t != FLOOR}
        if not peers or KIT not in results:
            continue
        fastest = max(peers, key=lambda t: mbs(peers[t]))
        floor = results.get(FLOOR)
        k = results[KIT]
        rows.append([name, "%.1f" % mbs(k), "%s %.1f" % (fastest, mbs(peers[fastest])),
                     "%.1fx" % (mbs(k) / mbs(peers[fastest])),
                     "%.0f" % mbs(floor) if floor else "-",
                     "%.3f" % (mbs(k) / mbs(floor)) if floor else "-",
                     "%.0f" % (k["rss_peak_kb"] / 1024), "%.0f" % (peers[fastest]["rss_peak_kb"] / 1024),
                     "%d ok, %d wrong" % (k.get("text_checked", 0), k.get("text_wrong", 0))])
    head = ["input", "kit MB/s", "fastest peer MB/s", "kit/peer", "floor MB/s", "kit/floor",
            "kit peak RSS MB", "peer peak RSS MB", "kit text (tags removed)"]
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
    fmt = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
    print(fmt(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(fmt(r))
    print()
    print("Goals on srt_large: kit/peer >= %.0fx, kit/floor >= %.2f." % (GOAL_PEER, GOAL_FLOOR))


if __name__ == "__main__":
    main()
