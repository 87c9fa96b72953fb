#!/usr/bin/env python3
"""The self-play table: on every shape, veltane-gtp against a random legal player and its full
budget against a quarter of it, through gtpmatch.py.

  tools/selfplay.py --engine build/gtp/veltane-gtp --playouts 2000 --random-games 20 \
      --budget-games 40 --parallel 2 --records /tmp/selfplay

Prints one line per game as it ends and then a table of win rates with 95 % intervals. The
random player is veltane-gtp --random; it scores those games (its final_score counts every stone
as alive, which is exact once the random player has nothing left to play). Full against quarter
budget is scored by both programs; games they score differently are counted as disputed.
Standard library only.
"""

import argparse
import os
import sys
import threading
from concurrent.futures import ThreadPoolExecutor
from types import SimpleNamespace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gtpmatch  # noqa: E402

SHAPES = ["normal 9 9", "cylinder 9 9", "torus 9 9", "moebius 9 9", "klein 9 9", "diamond 11",
          "octagon 11 3", "facecube 4", "edgecube 4", "sphere"]


def match_args(args, kind, geometry, first, second, games, referee, seed):
    return SimpleNamespace(first=first, second=second, games=games, parallel=1, size=9,
                           geometry=geometry, komi=args.komi, max_moves=args.max_moves,
                           timeout=args.timeout,
                           referee=referee, seed=seed, stderr=False,
                           sgf_dir=os.path.join(args.records, kind,
                                                geometry.replace(" ", "-")) if args.records else "",
                           label=geometry)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", required=True, help="the veltane-gtp program")
    parser.add_argument("--playouts", type=int, default=2000, help="the full budget per move")
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--random-games", type=int, default=20)
    parser.add_argument("--budget-games", type=int, default=40)
    parser.add_argument("--parallel", type=int, default=2, help="games played at once")
    parser.add_argument("--komi", type=float, default=7.0)
    parser.add_argument("--max-moves", type=gtpmatch.positive, default=1000,
                        help="moves after which a game is scored as it stands")
    parser.add_argument("--timeout", type=float, default=600,
                        help="seconds a program may take for one answer (0: no limit)")
    parser.add_argument("--shapes", default=",".join(SHAPES),
                        help="comma-separated veltane-geometry arguments")
    parser.add_argument("--records", default="", help="folder for the games' records")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    full = f"{args.engine} --playouts {args.playouts} --seconds 0 --threads {args.threads} --seed {{seed}}"
    quarter = (f"{args.engine} --playouts {max(1, args.playouts // 4)} --seconds 0 "
               f"--threads {args.threads} --seed {{seed}}")
    random = f"{args.engine} --random --seed {{seed}}"
    shapes = [s.strip() for s in args.shapes.split(",") if s.strip()]

    # Every game is a task of its own, so that the pool stays full across shapes.
    tasks = []
    for geometry in shapes:
        if args.random_games:
            tasks += [("random", geometry, n, match_args(args, "random", geometry, full, random,
                                                         args.random_games, "second", args.seed))
                      for n in range(args.random_games)]
        if args.budget_games:
            tasks += [("quarter", geometry, n, match_args(args, "quarter", geometry, full, quarter,
                                                          args.budget_games, "", args.seed))
                      for n in range(args.budget_games)]
    results = {}
    lock = threading.Lock()

    def run(task):
        kind, geometry, number, margs = task
        result = gtpmatch.play_game(number, margs)
        with lock:
            results.setdefault((kind, geometry), []).append(result)
            print(f"{kind} {geometry} game {number}: black {result['black']} "
                  f"{gtpmatch.format_result(result)} ({result['reason']}"
                  f"{', disputed' if result['disputed'] else ''}) moves {result['moves']}",
                  flush=True)

    with ThreadPoolExecutor(max_workers=max(1, args.parallel)) as pool:
        list(pool.map(run, tasks))

    print()
    print(f"full budget {args.playouts} playouts per move, quarter {args.playouts // 4}, "
          f"komi {args.komi}")
    # A draw (or an unscored game) counts half in the interval.
    print("| shape | vs random: won / games (95 % interval) | full vs quarter: won / games "
          "(95 % interval) | disputed |")
    print("|---|---|---|---|")
    for geometry in shapes:
        cells = []
        disputed = 0
        for kind in ("random", "quarter"):
            games = results.get((kind, geometry), [])
            wins = sum(1 for r in games if r["winner"] == "first")
            draws = sum(1 for r in games if r["winner"] is None)
            disputed += sum(1 for r in games if r["disputed"])
            if not games:
                cells.append("-")
                continue
            low, high = gtpmatch.wilson(wins + 0.5 * draws, len(games))
            drawn = f", {draws} drawn" if draws else ""
            cells.append(f"{wins} / {len(games)}{drawn} ({100 * low:.0f}-{100 * high:.0f} %)")
        print(f"| {geometry} | {cells[0]} | {cells[1]} | {disputed} |", flush=True)


if __name__ == "__main__":
    main()
