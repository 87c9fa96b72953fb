#!/usr/bin/env python3
"""A sequential test of one GTP program (a change) against another (the version before it).

  tools/sprt.py --first "build/gtp/veltane-gtp --playouts 2000 --seed {seed}" \\
      --second "baseline/veltane-gtp --playouts 2000 --seed {seed}" \\
      --size 9 --komi 7 --elo0 0 --elo1 35 --max-games 400 --parallel 6

Games are played as tools/gtpmatch.py plays them (colours alternating, the same options for the
board, the referee and the records) until Wald's sequential probability ratio test decides
between H0, the first program is --elo0 stronger, and H1, it is --elo1 stronger, at error rates
--alpha and --beta, or until --max-games. A drawn or undecided game counts half a win. The result
line names the decision, the games, the win rate with its Wilson 95 % interval and the Elo
difference that rate means. Standard library only.
"""

import argparse
import math
import os
import sys
import threading
from concurrent.futures import FIRST_COMPLETED, ThreadPoolExecutor, wait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gtpmatch  # noqa: E402


def expected(elo):
    """The first's expected score at an Elo difference."""
    return 1 / (1 + 10 ** (-elo / 400))


def llr(wins, losses, elo0, elo1):
    """Log-likelihood ratio of H1 against H0 for wins and losses (half points allowed)."""
    p0, p1 = expected(elo0), expected(elo1)
    return wins * math.log(p1 / p0) + losses * math.log((1 - p1) / (1 - p0))


def elo_of(rate):
    rate = min(max(rate, 1e-6), 1 - 1e-6)
    return -400 * math.log10(1 / rate - 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--first", required=True, help="command line of the changed program")
    parser.add_argument("--second", required=True, help="command line of the version before")
    parser.add_argument("--elo0", type=float, default=0.0)
    parser.add_argument("--elo1", type=float, default=35.0)
    parser.add_argument("--alpha", type=float, default=0.05)
    parser.add_argument("--beta", type=float, default=0.05)
    parser.add_argument("--max-games", type=int, default=400)
    parser.add_argument("--parallel", type=int, default=1, help="games played at once")
    parser.add_argument("--size", type=int, default=9)
    parser.add_argument("--geometry", default="")
    parser.add_argument("--komi", type=float, default=7.0)
    parser.add_argument("--max-moves", type=int, default=1000)
    parser.add_argument("--timeout", type=float, default=600,
                        help="seconds a program may take over one answer before it loses")
    parser.add_argument("--referee", default="")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sgf-dir", default="")
    parser.add_argument("--stderr", action="store_true")
    parser.add_argument("--label", default="")
    args = parser.parse_args()
    # What gtpmatch.py's games read beside these: no score check, no handicap, no set-up.
    args.check_score = False
    args.handicap = 0
    args.first_commands = args.second_commands = ""

    upper = math.log((1 - args.beta) / args.alpha)
    lower = math.log(args.beta / (1 - args.alpha))
    label = args.label or (args.geometry or f"{args.size}x{args.size}")
    lock = threading.Lock()
    tally = {"games": 0, "wins": 0.0, "decision": None}

    def record(result):
        with lock:
            if result["reason"].startswith("setup failed"):
                print(f"game {result['game']}: {result['reason']}", flush=True)
                tally["decision"] = tally["decision"] or "setup failed"
                return
            tally["games"] += 1
            if result["winner"] == "first":
                tally["wins"] += 1
            elif result["winner"] is None:
                tally["wins"] += 0.5
            games, wins = tally["games"], tally["wins"]
            ratio = llr(wins, games - wins, args.elo0, args.elo1)
            print(f"game {result['game']}: black {result['black']} white {result['white']} "
                  f"{gtpmatch.format_result(result)} ({result['reason']}) moves {result['moves']}"
                  f" | {wins:g}/{games} llr {ratio:.2f} [{lower:.2f}, {upper:.2f}]", flush=True)
            if tally["decision"] is None:
                if ratio >= upper:
                    tally["decision"] = "H1 (first stronger)"
                elif ratio <= lower:
                    tally["decision"] = "H0 (first not stronger)"

    with ThreadPoolExecutor(max_workers=max(1, args.parallel)) as pool:
        running, started = set(), 0
        while True:
            while (tally["decision"] is None and started < args.max_games
                   and len(running) < max(1, args.parallel)):
                running.add(pool.submit(gtpmatch.play_game, started, args))
                started += 1
            if not running:
                break
            done, running = wait(running, return_when=FIRST_COMPLETED)
            for future in done:
                record(future.result())

    games, wins = tally["games"], tally["wins"]
    low, high = gtpmatch.wilson(wins, games)
    rate = wins / games if games else 0
    decision = tally["decision"] or f"undecided after {args.max_games} games"
    print(f"sprt {label}: {decision}; first scored {wins:g} of {games} ({100 * rate:.1f} %, "
          f"95 % interval {100 * low:.1f}-{100 * high:.1f} %, about {elo_of(rate):+.0f} Elo), "
          f"llr {llr(wins, games - wins, args.elo0, args.elo1):.2f}, "
          f"bounds {lower:.2f} {upper:.2f}, elo0 {args.elo0:g} elo1 {args.elo1:g}", flush=True)


if __name__ == "__main__":
    main()
