#!/usr/bin/env python3
"""Prints one table of every benchmark row found in the given logs, with each row's goal.

Usage: bench-table.py LOG...
A benchmark prints one line "BENCH-ROW {json}" per compared row (keys bench, row, subject,
baseline_name, baseline, unit, ratio, goal, holds; a value the run did not produce is null). A
line "WHAT skipped: WHY" or "WHAT failed: WHY" is listed under the table. Ends with the line
"N of M goals hold".
"""
import json
import re
import sys

NOTE = re.compile(r"^(\S.*?) (skipped|failed): (.+)$")


def number(value):
    if value is None:
        return "-"
    magnitude = abs(value)
    if magnitude >= 100:
        return "%.0f" % value
    if magnitude >= 10:
        return "%.1f" % value
    if magnitude >= 1:
        return "%.2f" % value
    return "%.3g" % value


def with_unit(value, unit):
    return number(value) + (" " + unit if value is not None and unit else "")


def collect(paths):
    rows, notes = [], []
    for path in paths:
        try:
            lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
        except OSError as error:
            notes.append("%s failed: cannot read its log (%s)" % (path, error.strerror))
            continue
        for line in lines:
            if line.startswith("BENCH-ROW "):
                try:
                    rows.append(json.loads(line[len("BENCH-ROW "):]))
                except ValueError:
                    notes.append("%s failed: unreadable row %r" % (path, line[:120]))
            elif NOTE.match(line):
                notes.append(line)
    return rows, notes


def table(rows):
    head = ["bench", "row", "subject", "baseline", "baseline value", "ratio", "goal", "holds"]
    body = []
    for r in rows:
        measured = r.get("subject") is not None
        holds = "yes" if r.get("holds") else ("NO" if measured else "NO (not measured)")
        body.append([r.get("bench", "?"), r.get("row", "?"), with_unit(r.get("subject"), r.get("unit")),
                     r.get("baseline_name") or "none", with_unit(r.get("baseline"), r.get("unit")),
                     number(r.get("ratio")), r.get("goal") or "-", holds])
    widths = [max(len(line[i]) for line in body + [head]) for i in range(len(head))]
    right = {2, 4, 5}
    fmt = lambda line: "  ".join(c.rjust(w) if i in right else c.ljust(w)
                                 for i, (c, w) in enumerate(zip(line, widths))).rstrip()
    out = [fmt(head), "  ".join("-" * w for w in widths)]
    out += [fmt(line) for line in body]
    return out


def main():
    rows, notes = collect(sys.argv[1:])
    if rows:
        print("\n".join(table(rows)))
    else:
        print("no benchmark rows")
    for note in notes:
        print(note)
    held = sum(1 for r in rows if r.get("holds"))
    print("%d of %d goals hold" % (held, len(rows)))


if __name__ == "__main__":
    main()
