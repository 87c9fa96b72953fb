#!/usr/bin/env python3
"""Plays two GTP programs against each other, as many games as asked, alternating colours.

  tools/gtpmatch.py --first "build/gtp/veltane-gtp --seconds 1 --seed {seed}" \
      --second "/usr/games/gnugo --mode gtp --level 10 --chinese-rules --komi 7" \
      --size 9 --komi 7 --games 100 --parallel 4 --referee second --sgf-dir /tmp/games

The first program takes Black in even games (0, 2, ...) and White in odd ones. A game ends after
two passes in a row, a resignation, an illegal or failed move (that side loses) or --max-moves
moves (then it is scored as it stands), so that no game runs forever; a program that gives no
answer within --timeout seconds is stopped and loses. The score comes from final_score: of the referee when one
is named ("first", "second" or a command line that is replayed the whole game), otherwise of both
players, and a game they score differently counts as disputed and is decided by the first's.
{seed} in a command line becomes a number of its own for every game and side, {game} the game's
number. --geometry "torus 9 9" plays on any shape veltane-gtp knows through veltane-geometry;
--handicap N has Black's program place N stones (fixed_handicap), tells White's program
where (set_free_handicap) and lets White move first; --first-commands "veltane-rules
territory basic" sends GTP commands (split by ';') to the first
after the set-up, --second-commands to the second. Each game line and the summary say how many
stones each side played after the other's first pass. Standard library only.
"""

import argparse
import math
import os
import shlex
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor


class GtpError(Exception):
    pass


class Program:
    """One GTP program on pipes."""

    def __init__(self, command, log=None, timeout=0):
        self.command = command
        self.timeout = timeout
        self.timed_out = False
        self.process = subprocess.Popen(
            shlex.split(command), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=log if log else subprocess.DEVNULL, text=True, bufsize=1)

    def ask(self, line):
        """The answer's text; GtpError for a '?' answer, a program that went away or one that
        gave no answer within the timeout (it is stopped)."""
        if self.timeout <= 0:
            return self.answer(line)
        timer = threading.Timer(self.timeout, self.stop_waiting)
        timer.start()
        try:
            return self.answer(line)
        except GtpError:
            if self.timed_out:
                raise GtpError(f"{line}: no answer in {self.timeout:g} s")
            raise
        finally:
            timer.cancel()

    def stop_waiting(self):
        self.timed_out = True
        self.process.kill()

    def answer(self, line):
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, OSError) as error:
            raise GtpError(f"{line}: program gone ({error})")
        lines = []
        while True:
            text = self.process.stdout.readline()
            if text == "":
                raise GtpError(f"{line}: program gone")
            text = text.rstrip("\r\n")
            if text == "":
                if lines:
                    break
                continue
            lines.append(text)
        first = lines[0]
        body = "\n".join([first[1:].lstrip()] + lines[1:])
        if first.startswith("?"):
            raise GtpError(f"{line}: {body}")
        if not first.startswith("="):
            raise GtpError(f"{line}: bad answer {first!r}")
        return body.strip()

    def close(self):
        try:
            self.ask("quit")
        except GtpError:
            pass
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def positive(text):
    """An argparse type: a whole number of at least 1."""
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError(f"{text} is not at least 1")
    return value


def score_value(text):
    """B+3.5 -> 3.5, W+2 -> -2, 0 -> 0; None for anything else."""
    text = text.strip().split()[0] if text.strip() else ""
    if text in ("0", "Draw", "draw"):
        return 0.0
    if len(text) > 2 and text[0] in "BbWw" and text[1] == "+":
        try:
            value = float(text[2:])
        except ValueError:
            return None
        return value if text[0] in "Bb" else -value
    return None


def sgf_point(vertex, size):
    """An SGF point for a letter vertex on a size x size board, '' for a pass."""
    if vertex.lower() == "pass":
        return ""
    letters = "ABCDEFGHJKLMNOPQRSTUVWXYZ"
    column = letters.index(vertex[0].upper())
    row = size - int(vertex[1:])
    return "abcdefghijklmnopqrstuvwxy"[column] + "abcdefghijklmnopqrstuvwxy"[row]


def wilson(wins, games, z=1.96):
    """The 95 % Wilson interval of a win rate."""
    if games == 0:
        return 0.0, 1.0
    p = wins / games
    centre = (p + z * z / (2 * games)) / (1 + z * z / games)
    half = z * math.sqrt(p * (1 - p) / games + z * z / (4 * games * games)) / (1 + z * z / games)
    return max(0.0, centre - half), min(1.0, centre + half)


def setup(program, args, commands=""):
    if args.geometry:
        program.ask("veltane-geometry " + args.geometry)
    else:
        program.ask(f"boardsize {args.size}")
    program.ask("clear_board")
    program.ask(f"komi {args.komi}")
    for command in commands.split(";"):
        if command.strip():
            program.ask(command.strip())


def stones_after_pass(moves, colour):
    """The stones colour played after the other colour's first pass."""
    other = "w" if colour == "b" else "b"
    passed = False
    stones = 0
    for mover, vertex in moves:
        if mover == other and vertex.lower() == "pass":
            passed = True
        elif passed and mover == colour and vertex.lower() not in ("pass", "resign"):
            stones += 1
    return stones


def play_game(number, args):
    first_black = number % 2 == 0
    seed = args.seed + 1000 * number
    commands = {
        "first": args.first.replace("{seed}", str(seed + 1)).replace("{game}", str(number)),
        "second": args.second.replace("{seed}", str(seed + 2)).replace("{game}", str(number)),
    }
    log = sys.stderr if args.stderr else None
    players = {}
    try:
        for name, command in commands.items():
            players[name] = Program(command, log, args.timeout)
    except OSError as error:
        for program in players.values():
            program.close()
        raise SystemExit(f"gtpmatch: cannot start {command!r}: {error}")
    colour_of = {"first": "b" if first_black else "w", "second": "w" if first_black else "b"}
    side = {colour_of[name]: name for name in players}
    moves = []
    result = {"game": number, "black": side["b"], "white": side["w"], "moves": 0,
              "reason": "", "score": None, "winner": None, "disputed": False, "seconds": 0}
    started = time.time()
    try:
        try:
            for name, program in players.items():
                setup(program, args, getattr(args, name + "_commands"))
        except GtpError as error:
            # A program that cannot play this board decides nothing.
            result["reason"] = f"setup failed: {error}"
            return result
        passes = 0
        colour = "b"
        if args.handicap:
            try:
                stones = players[side["b"]].ask(f"fixed_handicap {args.handicap}")
                players[side["w"]].ask(f"set_free_handicap {stones}")
            except GtpError as error:
                result["reason"] = f"setup failed: {error}"
                return result
            result["handicap"] = stones.split()
            colour = "w"
        while len(moves) < args.max_moves:
            mover = players[side[colour]]
            other = players[side["w" if colour == "b" else "b"]]
            try:
                vertex = mover.ask(f"genmove {colour}")
            except GtpError as error:
                result.update(reason=f"genmove failed: {error}",
                              winner=side["w" if colour == "b" else "b"])
                break
            if vertex.lower() == "resign":
                result.update(reason=f"{colour} resigned",
                              winner=side["w" if colour == "b" else "b"])
                break
            try:
                other.ask(f"play {colour} {vertex}")
            except GtpError as error:
                result.update(reason=f"{colour} {vertex} refused: {error}",
                              winner=side["w" if colour == "b" else "b"])
                moves.append((colour, vertex))
                break
            moves.append((colour, vertex))
            passes = passes + 1 if vertex.lower() == "pass" else 0
            if passes == 2:
                result["reason"] = "two passes"
                break
            colour = "w" if colour == "b" else "b"
        else:
            result["reason"] = "move limit"
        if result["winner"] is None:
            score_game(result, players, moves, args)
            if args.check_score and result["reason"] == "two passes":
                # The first program's own count of the finished game, against the referee's.
                try:
                    result["check"] = score_value(players["first"].ask("final_score"))
                except GtpError:
                    result["check"] = None
    finally:
        for program in players.values():
            program.close()
    result["moves"] = len(moves)
    result["after_pass"] = {name: stones_after_pass(moves, colour_of[name]) for name in players}
    result["seconds"] = round(time.time() - started, 1)
    if args.sgf_dir:
        write_record(args, number, result, moves, commands)
    return result


def score_game(result, players, moves, args):
    if args.referee in ("first", "second"):
        scorers = {args.referee: players[args.referee]}
    elif args.referee:
        referee = Program(args.referee, timeout=args.timeout)
        try:
            setup(referee, args)
            for colour, vertex in moves:
                referee.ask(f"play {colour} {vertex}")
            scores = {"referee": score_value(referee.ask("final_score"))}
        except GtpError as error:
            result["reason"] += f", referee failed: {error}"
            scores = {}
        finally:
            referee.close()
        return decide(result, scores)
    else:
        scorers = players
    scores = {}
    for name, program in scorers.items():
        try:
            scores[name] = score_value(program.ask("final_score"))
        except GtpError:
            scores[name] = None
    decide(result, scores)


def decide(result, scores):
    known = [s for s in scores.values() if s is not None]
    if not known:
        result["reason"] += ", no score"
        return
    if len(set(known)) > 1:
        result["disputed"] = True
    score = scores.get("first", known[0]) if scores.get("first") is not None else known[0]
    result["score"] = score
    if score > 0:
        result["winner"] = result["black"]
    elif score < 0:
        result["winner"] = result["white"]


def write_record(args, number, result, moves, commands):
    os.makedirs(args.sgf_dir, exist_ok=True)
    names = {"b": commands[result["black"]], "w": commands[result["white"]]}
    if args.geometry:
        # Shapes without SGF coordinates: the game as GTP commands, to replay into veltane-gtp.
        path = os.path.join(args.sgf_dir, f"game-{number:03d}.gtp")
        with open(path, "w") as out:
            out.write(f"# black: {names['b']}\n# white: {names['w']}\n")
            out.write(f"# result: {format_result(result)}\n")
            out.write(f"veltane-geometry {args.geometry}\nkomi {args.komi}\n")
            for colour, vertex in moves:
                out.write(f"play {colour} {vertex}\n")
        return
    path = os.path.join(args.sgf_dir, f"game-{number:03d}.sgf")
    body = "".join(f";{c.upper()}[{sgf_point(v, args.size)}]" for c, v in moves
                   if v.lower() != "resign")
    if result.get("handicap"):
        body = (f"HA[{len(result['handicap'])}]AB" +
                "".join(f"[{sgf_point(v, args.size)}]" for v in result["handicap"]) + body)
    escape = lambda s: s.replace("\\", "\\\\").replace("]", "\\]")
    with open(path, "w") as out:
        out.write(f"(;GM[1]FF[4]SZ[{args.size}]KM[{args.komi}]RU[Chinese]"
                  f"PB[{escape(names['b'])}]PW[{escape(names['w'])}]"
                  f"RE[{format_result(result)}]{body})\n")


def format_result(result):
    if result["winner"] is None:
        return "0" if result["score"] == 0 else "?"
    colour = "B" if result["winner"] == result["black"] else "W"
    if result["score"] is not None:
        return f"{colour}+{abs(result['score']):g}"
    return f"{colour}+R" if "resigned" in result["reason"] else f"{colour}+F"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--first", required=True, help="command line of the first program")
    parser.add_argument("--second", required=True, help="command line of the second program")
    parser.add_argument("--games", type=int, default=2)
    parser.add_argument("--parallel", type=int, default=1, help="games played at once")
    parser.add_argument("--size", type=int, default=9, help="boardsize (without --geometry)")
    parser.add_argument("--geometry", default="", help='veltane-geometry arguments, "torus 9 9"')
    parser.add_argument("--komi", type=float, default=7.0)
    parser.add_argument("--handicap", type=int, default=0, help="Black's handicap stones")
    parser.add_argument("--max-moves", type=positive, default=1000,
                        help="moves after which a game is scored as it stands")
    parser.add_argument("--timeout", type=float, default=600,
                        help="seconds a program may take for one answer (0: no limit)")
    parser.add_argument("--referee", default="",
                        help='"first", "second" or a GTP command line that scores every game')
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--first-commands", default="",
                        help="GTP commands, split by ';', sent to the first after the set-up")
    parser.add_argument("--second-commands", default="",
                        help="GTP commands, split by ';', sent to the second after the set-up")
    parser.add_argument("--sgf-dir", default="", help="where to write a record of every game")
    parser.add_argument("--stderr", action="store_true", help="show the programs' stderr")
    parser.add_argument("--label", default="", help="name of this match in the summary")
    parser.add_argument("--check-score", action="store_true",
                        help="also ask the first program's final_score of games ended by two "
                             "passes and count how often it agrees with the deciding score")
    args = parser.parse_args()

    lock = threading.Lock()
    results = []

    def one(number):
        result = play_game(number, args)
        check = result.get("check")
        checked = f" (first scored {check:+g})" if check is not None else ""
        with lock:
            results.append(result)
            print(f"game {number}: black {result['black']} white {result['white']} "
                  f"{format_result(result)} ({result['reason']}{', disputed' if result['disputed'] else ''}) "
                  f"moves {result['moves']} {result['seconds']} s{checked}, stones after the "
                  f"other's pass: first {result.get('after_pass', {}).get('first', 0)}, "
                  f"second {result.get('after_pass', {}).get('second', 0)}", flush=True)
        return result

    with ThreadPoolExecutor(max_workers=max(1, args.parallel)) as pool:
        list(pool.map(one, range(args.games)))

    summarise(args, results)


def summarise(args, results):
    failed = [r for r in results if r["reason"].startswith("setup failed")]
    results = [r for r in results if r not in failed]
    games = len(results)
    decided = [r for r in results if r["winner"] is not None]
    wins = sum(1 for r in decided if r["winner"] == "first")
    draws = games - len(decided)
    low, high = wilson(wins + 0.5 * draws, games)
    as_black = [r for r in results if r["black"] == "first"]
    as_white = [r for r in results if r["white"] == "first"]
    black_wins = sum(1 for r in as_black if r["winner"] == "first")
    white_wins = sum(1 for r in as_white if r["winner"] == "first")
    disputed = sum(1 for r in results if r["disputed"])
    label = args.label or (args.geometry or f"{args.size}x{args.size}")
    rate = (wins + 0.5 * draws) / games if games else 0
    print(f"summary {label}: first won {wins} of {games} ({100 * rate:.1f} %, 95 % interval "
          f"{100 * low:.1f}-{100 * high:.1f} %), as black {black_wins}/{len(as_black)}, "
          f"as white {white_wins}/{len(as_white)}, undecided {draws}, disputed {disputed}"
          f"{f', not started {len(failed)}' if failed else ''}",
          flush=True)
    after = [r["after_pass"] for r in results if "after_pass" in r]
    if after:
        first = sum(a["first"] for a in after)
        second = sum(a["second"] for a in after)
        print(f"after pass {label}: stones played after the other's first pass: first {first} "
              f"({first / len(after):.1f} a game), second {second} ({second / len(after):.1f} "
              f"a game)", flush=True)
    scored = [r for r in results if r["score"] is not None]
    if scored:
        lead = [r["score"] if r["black"] == "first" else -r["score"] for r in scored]
        print(f"lead {label}: the first's mean score over {len(scored)} scored games "
              f"{sum(lead) / len(scored):+.2f}", flush=True)
    checked = [r for r in results if r.get("check") is not None and r["score"] is not None]
    if checked:
        same = sum(1 for r in checked if r["check"] == r["score"])
        sign = lambda v: (v > 0) - (v < 0)
        winner = sum(1 for r in checked if sign(r["check"]) == sign(r["score"]))
        print(f"scores {label}: of {len(checked)} games ended by two passes the first's "
              f"final_score gave the same score in {same} and the same winner in {winner}",
              flush=True)


if __name__ == "__main__":
    main()
