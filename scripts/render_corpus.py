#!/usr/bin/env python3
"""Runs mfi-render --state --ops over a fixed corpus and prints every output.

Two builds agree on the corpus when their outputs are identical, byte for
byte. Used to show that a change of code shape changed nothing on screen:

    python3 scripts/render_corpus.py build/release/tools/render/mfi-render > after.txt
    cmp before.txt after.txt

The corpus: hand-picked edge cases, a few hundred seeded random lines (some
with hostile values) and multi-frame sequences. It is generated, not stored,
and the seed is fixed, so every run sends the same arrivals.

    render_corpus.py [--png DIR] [--first N] [--] COMMAND...

COMMAND is mfi-render, or an emulator's command line ending in it (after
--, as it has options of its own).
--png DIR also writes each case's picture, DIR/case-NNN.png; --first N
renders only the first N cases (the edge cases come first).
"""
import argparse
import os
import random
import subprocess
import sys

FIELDS = 30
# Plausible range of each field, index 1..30.
RANGES = [
    (-500, 20000), (0, 1400), (0, 110), (-90, 90), (-180, 180), (0, 1),
    (-15, 35), (-3, 10), (-150, 150), (0, 2.5), (-20, 20), (-40, 40),
    (0, 360), (0, 360), (0, 360), (-1.5, 1.5), (600, 800), (0, 2000),
    (-1.2, 1.2), (-1.2, 1.2), (0, 110), (0, 1000), (0, 1000), (0, 6000),
    (0, 6000), (0, 700), (0, 400000), (0, 1), (0, 1), (0, 1),
]
HOSTILE = ["1E39", "-1E39", "1e300", "-1e300", "1E999", "6E25", "1E-999", "nan",
           "inf", "-0", ".", "1,5", "E5", "--3", "1.2.3", "", "99999999999999999999",
           "2147483648", "-2147483649", "9.3e18", "-9.3e18", "1E10", "3.4028235E38",
           "3.4028236E38"]

EDGE_LINES = [
    "",
    "$",
    " $",
    "100 $",
    "0 " * 30 + "$",
    "1 " * 30 + "$",
    "-1 " * 30 + "$",
    " ".join(["1e300"] * 30) + " $",
    " ".join(["1E39"] * 30) + " $",
    " ".join(["-1E39"] * 30) + " $",
    "6240 850 88 3 -12 0 4.5 1.2 3 0.82 2 -5 150 200 300 0.1 760 1500 0.2 -0.3 88 650 640 3000 2800 250 12000 0 0 0 $",
    "0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 760 0 0 0 0 0 0 2000 2000 0 12000 1 1 1 $",
    "3000 900 104 10 -72 0 12 7 -100 1.6 5 -30 90 270 45 -1 750 500 1 -1 104 900 880 700 80 480 0 0.5 0.5 0 $",
    "200 300 70 -30 30 0 20 6.5 -5 0.3 -10 20 10 20 30 0.5 770 100 -0.5 0.5 70 400 400 400 380 90 1200 1 0.5 1 $",
]


def random_value(rng, index, hostile_rate):
    if rng.random() < hostile_rate:
        return rng.choice(HOSTILE)
    low, high = RANGES[index]
    span = high - low
    value = rng.uniform(low - 0.2 * span, high + 0.2 * span)
    form = rng.random()
    if form < 0.3:
        return str(int(value))
    if form < 0.9:
        return f"{value:.3f}"
    return f"{value:.6E}".replace(".", ",")


def random_line(rng, hostile_rate):
    count = FIELDS if rng.random() < 0.9 else rng.randint(0, 40)
    values = [random_value(rng, i % FIELDS, hostile_rate) for i in range(count)]
    return " ".join(values) + (" $" if rng.random() < 0.97 else "")


def cases():
    for line in EDGE_LINES:
        yield [line], 1
        yield [line], 3
    rng = random.Random(20261216)
    for _ in range(250):
        yield [random_line(rng, 0.0)], 1
    for _ in range(100):
        yield [random_line(rng, 0.08)], 1
    for _ in range(30):
        lines = [random_line(rng, 0.02) for _ in range(rng.randint(2, 6))]
        yield lines, rng.randint(2, 4)


def main():
    parser = argparse.ArgumentParser(description="mfi-render's output over a fixed corpus")
    parser.add_argument("--png", metavar="DIR", help="also write each case's picture into DIR")
    parser.add_argument("--first", metavar="N", type=int, help="only the first N cases")
    parser.add_argument("command", nargs="+", help="mfi-render, or an emulator's command line ending in it")
    options = parser.parse_args()
    out = sys.stdout
    for number, (lines, frames) in enumerate(cases()):
        if options.first is not None and number >= options.first:
            break
        command = options.command + ["--state", "--ops", "--frames", str(frames)]
        for line in lines:
            command += ["--line", line]
        if options.png:
            command += ["--png", os.path.join(options.png, f"case-{number:03}.png")]
        result = subprocess.run(command, capture_output=True)
        out.write(f"=== case {number} frames {frames} status {result.returncode}\n")
        for line in lines:
            out.write(f"< {line}\n")
        out.write(result.stdout.decode("utf-8", "replace"))
        out.write(result.stderr.decode("utf-8", "replace"))


if __name__ == "__main__":
    main()
