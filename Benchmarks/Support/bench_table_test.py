#!/usr/bin/env python3
"""The table of all benchmarks: scripts/bench-table.py on made-up logs, and
scripts/run-benchmarks.sh over a build tree that has neither benchmarks nor peers."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join(REPO, "scripts", "bench-table.py")
RUN = os.path.join(REPO, "scripts", "run-benchmarks.sh")


def row(**fields):
    base = {"bench": "B", "row": "r", "subject": 1.0, "baseline_name": "bare", "baseline": 1.0,
            "unit": "ms", "ratio": 1.0, "goal": "<= 1.15", "holds": True}
    base.update(fields)
    return "BENCH-ROW " + json.dumps(base)


class BenchTable(unittest.TestCase):
    def table(self, *logs):
        with tempfile.TemporaryDirectory() as directory:
            paths = []
            for i, text in enumerate(logs):
                paths.append(os.path.join(directory, "%d.log" % i))
                with open(paths[-1], "w", encoding="utf-8") as f:
                    f.write(text)
            return subprocess.run([sys.executable, TABLE] + paths, check=True, capture_output=True,
                                  text=True).stdout.splitlines()

    def test_rows_in_order_with_goals_and_the_count_of_those_that_hold(self):
        lines = self.table(
            "Google Benchmark noise\n" + row(bench="ValueSubjectBenchmark", row="send, 1 subscriber", subject=3.25,
                                             baseline_name="std::function loop", baseline=2.0, unit="ns",
                                             ratio=1.625, goal="<= 2") + "\n",
            row(bench="srt-peers", row="kit / fastest peer, srt_small", subject=250.0, baseline_name="srt-parser-2",
                baseline=25.0, unit="MB/s", ratio=10.0, goal=">= 20", holds=False) + "\n"
            + row(bench="HlsTechBenchmark", row="accurate seek", subject=None, baseline=None, ratio=None,
                  holds=False) + "\n")
        body = [l for l in lines if l.startswith(("ValueSubjectBenchmark", "srt-peers", "HlsTechBenchmark"))]
        self.assertEqual(len(body), 3)
        self.assertRegex(body[0], r"send, 1 subscriber\s+3\.25 ns\s+std::function loop\s+2\.00 ns\s+1\.62\s+<= 2\s+yes$")
        self.assertRegex(body[1], r"250 MB/s\s+srt-parser-2\s+25\.0 MB/s\s+10\.0\s+>= 20\s+NO$")
        self.assertRegex(body[2], r"accurate seek\s+-\s+bare\s+-\s+-\s+<= 1\.15\s+NO \(not measured\)$")
        # One aligned table: every goal column starts at the same place as its heading.
        at = lines[0].index("goal")
        self.assertTrue(all(l[at:at + 2] in ("<=", ">=") for l in body), lines)
        self.assertEqual(lines[-1], "1 of 3 goals hold")

    def test_skipped_and_failed_benchmarks_are_listed_under_the_table(self):
        lines = self.table("M3U8 peers skipped: no peer benchmark in /x (set PEERS_DIR)\n",
                           "MediaLayerBenchmark failed: exit 134 (log: /b/m.log)\n" + row() + "\n")
        self.assertEqual(lines[-3:], ["M3U8 peers skipped: no peer benchmark in /x (set PEERS_DIR)",
                                      "MediaLayerBenchmark failed: exit 134 (log: /b/m.log)", "1 of 1 goals hold"])

    def test_a_run_without_benchmarks_or_peers_lists_each_as_skipped_and_succeeds(self):
        with tempfile.TemporaryDirectory() as build:
            env = dict(os.environ, PEERS_DIR=os.path.join(build, "no-such-peers"))
            done = subprocess.run(["bash", RUN, build], env=env, capture_output=True, text=True, timeout=60)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            lines = done.stdout.splitlines()
            self.assertIn("ValueSubjectBenchmark skipped: not built in " + build, lines)
            self.assertIn("PlayerStartBenchmark skipped: not built in " + build, lines)
            for label in ("M3U8", "SRT"):
                self.assertIn("%s peers skipped: no peer benchmark in %s/no-such-peers (set PEERS_DIR)" % (label, build),
                              lines)
            self.assertEqual(lines[-1], "0 of 0 goals hold")
            self.assertTrue(os.path.isfile(os.path.join(build, "bench-logs", "table.txt")))


if __name__ == "__main__":
    unittest.main()
