#!/usr/bin/env python3
"""ratios.py on made-up results: the fastest peer (never the floor or the kit itself) as each
row's baseline, the goals where they are set, and a kit that produced nothing as not measured."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

RATIOS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ratios.py")

EXPECTED = {
    "media_large": {"kind": "media", "probe": False, "bytes": 10_000_000},
    "master_small": {"kind": "master", "probe": False, "bytes": 1_000_000},
    "probe_x": {"kind": "media", "probe": True, "bytes": 10},
    "srt_large": {"kind": "srt", "probe": False, "bytes": 5_000_000},
}


def result(input, tool, median_ms, **extra):
    return dict({"input": input, "tool": tool, "median_ms": median_ms, "rss_peak_kb": 1024}, **extra)


class Ratios(unittest.TestCase):
    def rows(self, parser, results):
        with tempfile.TemporaryDirectory() as directory:
            expected, lines = os.path.join(directory, "expected.json"), os.path.join(directory, "results.jsonl")
            with open(expected, "w") as f:
                json.dump(EXPECTED, f)
            with open(lines, "w") as f:
                f.write("".join(json.dumps(r) + "\n" for r in results))
            out = subprocess.run([sys.executable, RATIOS, parser, expected, lines], check=True, capture_output=True,
                                 text=True).stdout
        return [json.loads(l[len("BENCH-ROW "):]) for l in out.splitlines() if l.startswith("BENCH-ROW ")]

    def test_each_kit_mode_against_the_fastest_peer_with_the_floor_goal_on_the_large_media_playlist(self):
        rows = self.rows("m3u8", [
            result("media_large", "hls-parser", 400),        # 25 MB/s
            result("media_large", "m3u8-parser", 500),       # 20 MB/s
            result("media_large", "hls-parser", 250),        # a better pass of the same pair: 40 MB/s
            result("media_large", "floor-memchr (C)", 2),    # 5,000 MB/s, not a peer
            result("media_large", "zuvo-m3u8", 10),          # 1,000 MB/s
            result("media_large", "zuvo-m3u8-kept", 8),      # 1,250 MB/s
            result("master_small", "hls-parser", 20),        # 50 MB/s
            {"input": "master_small", "tool": "zuvo-m3u8", "error": "exit 1: crashed"},
            result("master_small", "zuvo-m3u8-kept", 1),     # 1,000 MB/s
            result("probe_x", "zuvo-m3u8", 1),
        ])
        got = [(r["row"], r["baseline_name"], r["subject"], r["baseline"], r["goal"], r["holds"]) for r in rows]
        self.assertEqual(got, [
            ("kit / fastest peer, media_large", "hls-parser", 1000.0, 40.0, ">= 20", True),
            ("kit / memchr floor, media_large", "memchr floor", 1000.0, 5000.0, ">= 0.25", False),
            ("kit / fastest peer, media_large (memory kept)", "hls-parser", 1250.0, 40.0, ">= 20", True),
            ("kit / memchr floor, media_large (memory kept)", "memchr floor", 1250.0, 5000.0, ">= 0.25", True),
            ("kit / fastest peer, master_small", "hls-parser", None, 50.0, ">= 20", False),
            ("kit / fastest peer, master_small (memory kept)", "hls-parser", 1000.0, 50.0, ">= 20", True),
        ])
        self.assertAlmostEqual(rows[0]["ratio"], 25.0)
        self.assertIsNone(rows[4]["ratio"])
        self.assertTrue(all(r["unit"] == "MB/s" and r["bench"] == "m3u8-peers" for r in rows))

    def test_srt_rows_leave_the_playlists_out_and_say_when_no_peer_was_measured(self):
        rows = self.rows("srt", [
            result("media_large", "zuvo-m3u8", 10),
            {"input": "srt_large", "tool": "srt-parser-2", "error": "exit 1: npm peers missing"},
            result("srt_large", "zuvo-srt", 5),
        ])
        self.assertEqual([(r["row"], r["baseline_name"], r["holds"]) for r in rows], [
            ("kit / fastest peer, srt_large", "no peer measured", False),
            ("kit / memchr floor, srt_large", "memchr floor", False),
        ])
        self.assertEqual(rows[0]["subject"], 1000.0)
        self.assertIsNone(rows[0]["ratio"])


if __name__ == "__main__":
    unittest.main()
