#!/usr/bin/env python3
"""The kit's M3U8 or SRT parser against the peer parsers, from one run-peers.sh run.

Usage: ratios.py m3u8|srt EXPECTED_JSON RESULTS_JSONL
For each timed input: the kit's MB/s (for M3U8 in both allocator modes), the fastest peer (the
floor is not a peer), the ratios kit / fastest peer and kit / floor, and the peak resident memory
of each; for SRT also the kit's text check. Then one BENCH-ROW line per goal.
MB/s = file bytes / 1e6 / median seconds; with several passes each pair keeps its best median.
"""
import json
import sys

FLOOR = "floor-memchr (C)"
PARSERS = {
    # the kit's tools with their row suffixes; which inputs; where the floor goal is set
    "m3u8": {
        "kit": {"zuvo-m3u8": "", "zuvo-m3u8-kept": " (memory kept)"},
        "kind": lambda kind: kind != "srt",
        "floor_goal": lambda name: name == "media_large",
        "goals": "kit/peer >= 20x on every input; kit/floor >= 0.25 on media_large",
    },
    "srt": {
        "kit": {"zuvo-srt": ""},
        "kind": lambda kind: kind == "srt",
        "floor_goal": lambda name: name == "srt_large",
        "goals": "kit/peer >= 20x on every input; kit/floor >= 0.25 on srt_large",
    },
}
GOAL_PEER, GOAL_FLOOR = 20.0, 0.25


def best_results(path):
    """-> the best result of each (input, tool), and the inputs in the order they ran."""
    best, order = {}, {}
    for line in open(path, encoding="utf-8"):
        if not line.startswith("{"):
            continue
        r = json.loads(line)
        order.setdefault(r["input"], None)
        if r.get("error") or not r.get("median_ms"):
            continue
        key = (r["input"], r["tool"])
        if key not in best or r["median_ms"] < best[key]["median_ms"]:
            best[key] = r
    return best, list(order)


def bench_row(bench, row, subject, baseline_name, baseline, goal):
    measured = subject is not None and baseline is not None and baseline > 0
    ratio = subject / baseline if measured else None
    line = {"bench": bench, "row": row, "subject": subject, "baseline_name": baseline_name,
            "baseline": baseline, "unit": "MB/s", "ratio": ratio, "goal": ">= %g" % goal,
            "holds": bool(measured and ratio >= goal)}
    return "BENCH-ROW " + json.dumps(line)


def print_table(head, rows):
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
    fmt = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
    print(fmt(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(fmt(r))


def main():
    parser = sys.argv[1]
    config = PARSERS[parser]
    expected = json.load(open(sys.argv[2], encoding="utf-8"))
    best, ran = best_results(sys.argv[3])
    bench = parser + "-peers"

    def mbs(r):
        return expected[r["input"]]["bytes"] / 1e6 / (r["median_ms"] / 1e3)

    rows, lines = [], []
    inputs = [n for n in ran if not expected[n]["probe"] and config["kind"](expected[n]["kind"])]
    for name in inputs:
        results = {t: r for (i, t), r in best.items() if i == name}
        peers = {t: r for t, r in results.items() if t not in config["kit"] and t != FLOOR}
        fastest = max(peers, key=lambda t: mbs(peers[t])) if peers else None
        peer = mbs(peers[fastest]) if fastest else None
        floor = mbs(results[FLOOR]) if FLOOR in results else None
        for kit, suffix in config["kit"].items():
            k = results.get(kit)
            speed = mbs(k) if k else None
            lines.append(bench_row(bench, "kit / fastest peer, %s%s" % (name, suffix), speed,
                                   fastest or "no peer measured", peer, GOAL_PEER))
            if config["floor_goal"](name):
                lines.append(bench_row(bench, "kit / memchr floor, %s%s" % (name, suffix), speed,
                                       "memchr floor", floor, GOAL_FLOOR))
            if not k or not fastest:
                continue
            row = [name, kit, "%.1f" % speed, "%s %.1f" % (fastest, peer), "%.1fx" % (speed / peer),
                   "%.0f" % floor if floor else "-", "%.3f" % (speed / floor) if floor else "-",
                   "%.0f" % (k["rss_peak_kb"] / 1024), "%.0f" % (peers[fastest]["rss_peak_kb"] / 1024)]
            if parser == "srt":
                row.append("%d ok, %d wrong" % (k.get("text_checked", 0), k.get("text_wrong", 0)))
            rows.append(row)
    head = ["input", "kit", "kit MB/s", "fastest peer MB/s", "kit/peer", "floor MB/s", "kit/floor",
            "kit peak RSS MB", "peer peak RSS MB"]
    if parser == "srt":
        head.append("kit text (tags removed)")
    print_table(head, rows)
    print()
    print("Goals: %s." % config["goals"])
    print()
    for line in lines:
        print(line)


if __name__ == "__main__":
    main()
