#!/usr/bin/env python3
"""Playouts per second on one core of veltane-gtp and of Pachi, side by side.

  bench/compare/playouts.py --veltane build-release/gtp/veltane-gtp --pachi /work/pachi/pachi

Each program answers genmove on one thread, with a fixed playout budget, in the position after
two opening moves (so that no opening book answers), on 9 x 9 and 19 x 19, --repetitions
times; the median rate counts. Veltane's rate is its playouts (from --verbose) over the
genmove's time; Pachi's is its own games/s/thread figure, which leaves out the move's set-up
(a few per cent in its favour). Pachi runs with DATA_DIR set to its folder; when its pattern
file is not there it runs with --nopatterns, and the line says so. Prints, per board,
"<board> veltane <rate>", "<board> pachi <rate> [note]" and "<board> ratio <veltane/pachi>",
or "<board> pachi unavailable <why>". Standard library only.
"""

import argparse
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

BOARDS = {9: (20000, ["E5", "C3"]), 19: (5000, ["Q16", "D4"])}


class Gtp:
    def __init__(self, command, env=None):
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.errors, text=True, bufsize=1, env=env)

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = []
        while True:
            text = self.process.stdout.readline()
            if not text:
                raise RuntimeError(f"{line}: the program went away")
            if text.strip() == "" and answer:
                break
            if text.strip():
                answer.append(text.strip())
        if answer[0].startswith("?"):
            raise RuntimeError(f"{line}: {answer[0]}")
        return answer[0]

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read()

    def close(self):
        try:
            self.ask("quit")
        except (RuntimeError, BrokenPipeError):
            pass
        self.process.wait(timeout=30)


def search(program, size, moves):
    """Seconds of one genmove from the position after moves."""
    for line in [f"boardsize {size}", "clear_board", "komi 7"]:
        program.ask(line)
    colour = "b"
    for move in moves:
        program.ask(f"play {colour} {move}")
        colour = "w" if colour == "b" else "b"
    start = time.perf_counter()
    program.ask(f"genmove {colour}")
    return time.perf_counter() - start


def veltane_rate(path, size, repetitions):
    budget, moves = BOARDS[size]
    rates = []
    for _ in range(repetitions):
        program = Gtp([path, "--playouts", str(budget), "--threads", "1", "--verbose"])
        seconds = search(program, size, moves)
        program.close()
        playouts = [int(n) for n in re.findall(r"playouts (\d+)", program.stderr())]
        rates.append(playouts[-1] / seconds)
    return statistics.median(rates)


def pachi_rate(path, size, repetitions):
    """(rate, note), or (None, why)."""
    folder = os.path.dirname(os.path.abspath(path))
    budget, moves = BOARDS[size]
    options, note = [], ""
    if not os.path.exists(os.path.join(folder, "patterns_mm.spat")):
        options, note = ["--nopatterns"], "(no pattern file: --nopatterns)"
    rates = []
    for _ in range(repetitions):
        program = Gtp([path, *options, "-t", f"={budget}", "threads=1"],
                      env=dict(os.environ, DATA_DIR=folder))
        try:
            search(program, size, moves)
        except RuntimeError as error:
            return None, str(error)
        finally:
            program.close()
        found = re.findall(r"([\d.]+) games/s/thread", program.stderr())
        if not found:
            return None, "no games/s/thread line on its standard error"
        rates.append(float(found[-1]))
    return statistics.median(rates), note


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--veltane", required=True, help="veltane-gtp")
    parser.add_argument("--pachi", default="", help="Pachi's program; none: its rows are skipped")
    parser.add_argument("--repetitions", type=int, default=3)
    args = parser.parse_args()
    for size in BOARDS:
        board = f"{size}x{size}"
        ours = veltane_rate(args.veltane, size, args.repetitions)
        print(f"{board} veltane {ours:.0f}", flush=True)
        if not args.pachi:
            continue
        theirs, note = pachi_rate(args.pachi, size, args.repetitions)
        if theirs is None:
            print(f"{board} pachi unavailable {note}", flush=True)
            continue
        print(f"{board} pachi {theirs:.0f} {note}".rstrip(), flush=True)
        print(f"{board} ratio {ours / theirs:.2f}", flush=True)


if __name__ == "__main__":
    sys.exit(main())
