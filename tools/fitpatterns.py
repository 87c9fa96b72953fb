#!/usr/bin/env python3
"""Fits the move gammas of player/UPatterns by a Bradley-Terry model (minorization-maximization,
as in Coulom, "Computing Elo Ratings of Move Patterns in the Game of Go", 2007) to the moves of
SGF records of rectangular games, and writes them as the table the player compiles in.

  tools/fitpatterns.py --out player/UPatternGammas.inc /work/data/patterns/gnugo/*.sgf

Every move played is one contest: the move won against every other legal move of its position.
A move's strength is the product of its features' gammas:
  pattern    the ring of eight around the move, each point empty, off the board, the mover's
             or the opponent's stone, the four orthogonal ones with their group's liberties
             (1, 2, 3 or more), seen from the mover and taken in every turn and mirror; keys
             seen fewer than --min-count times share the gamma of "rare"
  capture    an adjacent enemy group in atari
  escape     an adjacent own group in atari, and the move leaves it two liberties or more
  selfatari  the move's group has one liberty after it
  atari      an adjacent enemy group with two liberties
  last       graph distance 1-5 to the last move
  before     graph distance 1-5 to the move before it
  line       1, 2, 3 or 4 and beyond from the edge
  large      with --large, the 12-point diamond: the ring and the four points two steps away
             (empty, off the board, own or enemy), for keys seen --large-count times or more
Every tenth game of each folder is held out: the summary gives the share of its moves that the
fitted model ranks first, over the fitted folders and for each folder. --held-out-only DIR holds
out the same tenth of DIR's games and fits none of them, so that fits on different folders are
measured on the same games. Standard library only.
"""

import argparse
import math
import os
import re
import sys
from collections import Counter, defaultdict

# The ring of eight around a point, clockwise from north; orthogonal points at even places,
# as TGraph::Ring has them.
RING = [(0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1)]
# Every turn and mirror of the ring as a map from new places to old ones.
SYMMETRIES = [[(i + 2 * t) % 8 for i in range(8)] for t in range(4)] + \
             [[(8 - i + 2 * t) % 8 for i in range(8)] for t in range(4)]
EMPTY, OFF, OWN, ENEMY = 0, 1, 2, 3
MAX_DISTANCE = 5


def encode(ring):
    """The key of a ring of place states: orthogonal places 3 bits (0 empty, 1 off, 2-4 own
    with 1/2/3+ liberties, 5-7 enemy likewise), diagonal ones 2 bits (0 empty, 1 off, 2 own,
    3 enemy). player/UPatterns.cpp builds the same keys."""
    key = 0
    for k in range(4):
        key |= ring[2 * k] << (3 * k)
        key |= ring[2 * k + 1] << (12 + 2 * k)
    return key


_canonical = {}


def canonical(ring):
    raw = encode(ring)
    found = _canonical.get(raw)
    if found is None:
        found = min(encode([ring[s[i]] for i in range(8)]) for s in SYMMETRIES)
        _canonical[raw] = found
    return found


# The four points two steps away, north first and clockwise: outer place k lies beyond ring place
# 2k, so a ring symmetry moves them as it moves the orthogonal places.
OUTER = [(0, -2), (2, 0), (0, 2), (-2, 0)]


def large_key(ring, outer):
    """The least key of the diamond over the turns and mirrors: the ring's key, and the outer
    places 2 bits each from bit 20."""
    best = None
    for sym in SYMMETRIES:
        key = encode([ring[sym[i]] for i in range(8)])
        for k in range(4):
            key |= outer[sym[2 * k] // 2] << (20 + 2 * k)
        best = key if best is None else min(best, key)
    return best


def parse_sgf(text):
    """Size and the main line's setup stones and moves of one SGF game."""
    props = []
    i, n, depth = 0, len(text), 0
    skip_depth = None
    while i < n:
        ch = text[i]
        if ch == '(':
            depth += 1
            i += 1
        elif ch == ')':
            depth -= 1
            if skip_depth is None:
                skip_depth = depth  # the main line ends here; later variations are skipped
            i += 1
        elif ch == ';' and skip_depth is None:
            props.append([])
            i += 1
        elif ch == '[':
            j = i + 1
            while j < n and text[j] != ']':
                j += 2 if text[j] == '\\' else 1
            i = j + 1
        elif ch.isupper() and skip_depth is None:
            m = re.match(r'[A-Z]+', text[i:])
            name = m.group(0)
            i += len(name)
            values = []
            while True:
                while i < n and text[i].isspace():
                    i += 1
                if i >= n or text[i] != '[':
                    break
                j = i + 1
                while j < n and text[j] != ']':
                    j += 2 if text[j] == '\\' else 1
                values.append(text[i + 1:j])
                i = j + 1
            if props:
                props[-1].append((name, values))
        else:
            i += 1
    width = height = 19
    setup, moves = [], []
    for node in props:
        for name, values in node:
            if name == 'SZ' and values:
                sizes = values[0].split(':')
                width = int(sizes[0])
                height = int(sizes[-1])
            elif name in ('AB', 'AW'):
                for v in values:
                    setup.append((1 if name == 'AB' else 2, v))
            elif name in ('B', 'W') and values:
                moves.append((1 if name == 'B' else 2, values[0]))
    return width, height, setup, moves


def point_of(value, width, height):
    if len(value) < 2 or (value == 'tt' and width <= 19 and height <= 19):
        return None
    x, y = ord(value[0]) - ord('a'), ord(value[1]) - ord('a')
    if 0 <= x < width and 0 <= y < height:
        return y * width + x
    return None


class Board:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.colour = [0] * (width * height)
        self.links = []
        for p in range(width * height):
            x, y = p % width, p // width
            self.links.append([q for q, ok in ((p - width, y > 0), (p + width, y < height - 1),
                                               (p - 1, x > 0), (p + 1, x < width - 1)) if ok])
        self.ko = None

    def group(self, p):
        colour = self.colour[p]
        stones, libs, todo = {p}, set(), [p]
        while todo:
            s = todo.pop()
            for q in self.links[s]:
                c = self.colour[q]
                if c == 0:
                    libs.add(q)
                elif c == colour and q not in stones:
                    stones.add(q)
                    todo.append(q)
        return stones, libs

    def groups(self):
        """Each stone's group as (stones, liberties), shared by the group's stones."""
        of = {}
        for p, c in enumerate(self.colour):
            if c and p not in of:
                g = self.group(p)
                for s in g[0]:
                    of[s] = g
        return of

    def play(self, p, colour):
        self.colour[p] = colour
        taken = []
        for q in self.links[p]:
            if self.colour[q] == 3 - colour:
                stones, libs = self.group(q)
                if not libs:
                    for s in stones:
                        self.colour[s] = 0
                    taken.extend(stones)
        stones, libs = self.group(p)
        if not libs:
            for s in stones:
                self.colour[s] = 0
        self.ko = taken[0] if len(taken) == 1 and len(stones) == 1 and len(libs) == 1 else None


def move_features(board, of, p, mover, last, before, large=False):
    """The features of mover's stone on empty p as (group, value) pairs, or None when the move is
    illegal."""
    width, height = board.width, board.height
    x, y = p % width, p // width
    enemy = 3 - mover
    capture = escape_group = atari = False
    own_groups, enemy_groups = [], []
    has_empty = False
    for q in board.links[p]:
        c = board.colour[q]
        if c == 0:
            has_empty = True
        elif c == mover:
            own_groups.append(of[q])
            if len(of[q][1]) == 1:
                escape_group = True
        else:
            enemy_groups.append(of[q])
            if len(of[q][1]) == 1:
                capture = True
            elif len(of[q][1]) == 2:
                atari = True
    if p == board.ko:
        return None
    if not has_empty and not capture and all(len(g[1]) == 1 for g in own_groups):
        return None  # suicide
    # Liberties after the move: its empty neighbours, its own groups' others, taken stones.
    merged = {p}
    libs = set(q for q in board.links[p] if board.colour[q] == 0)
    for stones, glibs in own_groups:
        merged |= stones
        libs |= glibs
    libs.discard(p)
    for stones, glibs in enemy_groups:
        if len(glibs) == 1:
            for s in stones:
                if any(t in merged for t in board.links[s]):
                    libs.add(s)
    features = []
    ring = []
    for k, (dx, dy) in enumerate(RING):
        qx, qy = x + dx, y + dy
        if not (0 <= qx < width and 0 <= qy < height):
            ring.append(OFF)
            continue
        c = board.colour[qy * width + qx]
        if c == 0:
            ring.append(EMPTY)
        elif k % 2:
            ring.append(OWN if c == mover else ENEMY)
        else:
            liberties = min(len(of[qy * width + qx][1]), 3)
            ring.append((1 if c == mover else 4) + liberties)
    features.append(('pattern', canonical(ring)))
    if large:
        outer = []
        for dx, dy in OUTER:
            qx, qy = x + dx, y + dy
            if not (0 <= qx < width and 0 <= qy < height):
                outer.append(OFF)
            else:
                c = board.colour[qy * width + qx]
                outer.append(EMPTY if c == 0 else OWN if c == mover else ENEMY)
        features.append(('large', large_key(ring, outer)))
    if capture:
        features.append(('capture', 1))
    if escape_group and len(libs) >= 2:
        features.append(('escape', 1))
    if len(libs) < 2:
        features.append(('selfatari', 1))
    if atari:
        features.append(('atari', 1))
    for name, q in (('last', last), ('before', before)):
        if q is not None:
            d = abs(q % width - x) + abs(q // width - y)
            if d <= MAX_DISTANCE:
                features.append((name, d))
    features.append(('line', min(x, y, width - 1 - x, height - 1 - y, 3) + 1))
    return features


def contests(path, large):
    """Each move of a game as (winner's features, [every legal move's features])."""
    with open(path, encoding='utf-8', errors='replace') as f:
        width, height, setup, moves = parse_sgf(f.read())
    board = Board(width, height)
    for colour, v in setup:
        p = point_of(v, width, height)
        if p is not None:
            board.colour[p] = colour
    history = [None, None]
    result = []
    for colour, v in moves:
        p = point_of(v, width, height)
        if p is not None and board.colour[p] == 0:
            of = board.groups()
            alternatives = []
            winner = None
            for q in range(width * height):
                if board.colour[q]:
                    continue
                f = move_features(board, of, q, colour, history[-1], history[-2], large)
                if f is None:
                    continue
                alternatives.append(f)
                if q == p:
                    winner = f
            if winner is not None:
                result.append((winner, alternatives))
            board.play(p, colour)
        else:
            p = None
            board.ko = None
        history.append(p)
    return result


def split(records, held_out_only):
    """(folder, path, held out) for every record to read: every tenth game of each folder held
    out, by name, so that a folder's held-out games are the same whatever else is fitted; of the
    held-out-only folders, only that tenth."""
    by_folder = defaultdict(list)
    for path in records:
        by_folder[os.path.normpath(os.path.dirname(path) or '.')].append(path)
    for folder in held_out_only:
        by_folder[folder] = [os.path.join(folder, name) for name in os.listdir(folder)
                             if name.endswith('.sgf')]
    for folder, paths in sorted(by_folder.items()):
        for i, path in enumerate(sorted(paths)):
            if i % 10 == 9:
                yield folder, path, True
            elif folder not in held_out_only:
                yield folder, path, False


def fit(events, group_of, count, sweeps):
    """Coulom's MM: each group's gammas in turn, from the wins and the teams they were in; one
    virtual win and one virtual loss against a gamma of 1 for each."""
    gamma = [1.0] * count
    wins = [0.0] * count
    for winner, _ in events:
        for f in winner:
            wins[f] += 1
    groups = sorted(set(group_of))
    for sweep in range(sweeps):
        for g in groups:
            denominator = [0.0] * count
            for _, teams in events:
                total = 0.0
                strengths = []
                for team, n in teams:
                    s = 1.0
                    for f in team:
                        s *= gamma[f]
                    strengths.append(s)
                    total += n * s
                for (team, n), s in zip(teams, strengths):
                    for f in team:
                        if group_of[f] == g:
                            denominator[f] += n * s / gamma[f] / total
            for f in range(count):
                if group_of[f] == g:
                    gamma[f] = (wins[f] + 1) / (denominator[f] + 2 / (gamma[f] + 1))
        print(f'sweep {sweep + 1}: log-likelihood {log_likelihood(events, gamma):.1f}',
              file=sys.stderr)
    return gamma


def log_likelihood(events, gamma):
    total = 0.0
    for winner, teams in events:
        s = sum(n * math.prod(gamma[f] for f in team) for team, n in teams)
        total += math.log(math.prod(gamma[f] for f in winner) / s)
    return total


def first_choice_rate(events, gamma):
    hits = 0
    for winner, teams in events:
        best = max(math.prod(gamma[f] for f in team) for team, _ in teams)
        hits += math.prod(gamma[f] for f in winner) >= best
    return hits / max(1, len(events))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('records', nargs='+', help='SGF files')
    parser.add_argument('--out', required=True, help='the C++ table to write')
    parser.add_argument('--min-count', type=int, default=5,
                        help='times a pattern must be among the alternatives to get a gamma')
    parser.add_argument('--sweeps', type=int, default=12)
    parser.add_argument('--large', action='store_true', help='fit the 12-point diamonds too')
    parser.add_argument('--large-count', type=int, default=20,
                        help='times a diamond must be among the alternatives to get a gamma')
    parser.add_argument('--held-out-only', action='append', default=[], metavar='DIR',
                        help='a folder whose held-out tenth is measured too, none of it fitted')
    args = parser.parse_args()

    only = {os.path.normpath(folder) for folder in args.held_out_only}
    train, test = [], defaultdict(list)
    for folder, path, held_out in split(args.records, only):
        if held_out:
            test[folder].extend(contests(path, args.large))
        else:
            train.extend(contests(path, args.large))
    print(f'{len(train)} moves to fit, {sum(map(len, test.values()))} held out', file=sys.stderr)

    seen = Counter((g, v) for _, alts in train for f in alts for g, v in f
                   if g in ('pattern', 'large'))
    index = {}
    group_of = []

    def feature_id(g, v):
        if g == 'pattern' and seen[(g, v)] < args.min_count:
            v = 'rare'
        if g == 'large' and seen[(g, v)] < args.large_count:
            return None  # a rare diamond says nothing beyond its ring
        key = (g, v)
        if key not in index:
            index[key] = len(group_of)
            group_of.append(g)
        return index[key]

    def compact(raw):
        events = []
        for winner, alts in raw:
            def ids(f):
                return tuple(sorted(i for i in (feature_id(g, v) for g, v in f) if i is not None))
            teams = Counter(ids(f) for f in alts)
            events.append((ids(winner), list(teams.items())))
        return events

    train_events = compact(train)
    test_by_folder = {folder: compact(raw) for folder, raw in sorted(test.items())}
    # The table names the rate on the fitted folders' games; the held-out-only ones are beside.
    test_events = [e for folder, events in test_by_folder.items() if folder not in only
                   for e in events]
    gamma = fit(train_events, group_of, len(group_of), args.sweeps)

    # The pattern gammas scaled to a geometric mean of 1 over the alternatives: the same model,
    # and 1 is then the typical point's, the one where no ring is regular.
    counts = Counter()
    for _, teams in train_events:
        for team, n in teams:
            for f in team:
                if group_of[f] == 'pattern':
                    counts[f] += n
    log_mean = sum(n * math.log(gamma[f]) for f, n in counts.items()) / sum(counts.values())
    for f in counts:
        gamma[f] /= math.exp(log_mean)
    # What a move far from the last one weighs on average, for the playouts' share of them.
    far, far_count = 0.0, 0
    last_ids = {index[k] for k in index if k[0] == 'last'}
    for _, teams in train_events:
        for team, n in teams:
            if not any(f in last_ids for f in team):
                far += n * math.prod(gamma[f] for f in team)
                far_count += n
    far_gamma = far / max(1, far_count)

    rate = first_choice_rate(test_events, gamma)
    print(f'held-out first choice {rate:.3f} of {len(test_events)} moves, log-likelihood per '
          f'move {log_likelihood(test_events, gamma) / max(1, len(test_events)):.3f}',
          file=sys.stderr)
    for folder, events in test_by_folder.items():
        print(f'  {folder}: {first_choice_rate(events, gamma):.3f} of {len(events)} moves, '
              f'log-likelihood per move {log_likelihood(events, gamma) / max(1, len(events)):.3f}',
              file=sys.stderr)
    write_table(args, index, gamma, far_gamma, len(train), len(test_events), rate)


def float_literal(value):
    """A C++ float literal: 175 is written 175.0f, since 175f is no number."""
    text = f'{value:.6g}'
    if not any(c in text for c in '.e'):
        text += '.0'
    return text + 'f'


def write_table(args, index, gamma, far_gamma, moves, held_out, rate):
    def value(g, v):
        key = (g, v)
        return gamma[index[key]] if key in index else 1.0

    patterns = sorted((v, gamma[i]) for (g, v), i in index.items() if g == 'pattern' and v != 'rare')
    large = sorted((v, gamma[i]) for (g, v), i in index.items() if g == 'large')
    with open(args.out, 'w') as out:
        folders = ' '.join(sorted({os.path.dirname(r) or '.' for r in args.records}))
        large_args = f' --large --large-count {args.large_count}' if args.large else ''
        out.write('// Generated by tools/fitpatterns.py; do not edit. Made by\n')
        out.write(f'//   tools/fitpatterns.py --out {args.out} --min-count {args.min_count} '
                  f'--sweeps {args.sweeps}{large_args} RECORDS\n')
        out.write(f'// with RECORDS the games in {folders} (see docs/player.md).\n')
        out.write(f'// from {moves} moves ({len(args.records)} records); held-out first '
                  f'choice {rate:.3f} of {held_out} moves.\n')
        out.write(f'constexpr double RarePatternGamma = {value("pattern", "rare"):.6g};\n')
        out.write(f'constexpr double FarGamma = {far_gamma:.6g};\n')
        for name in ('capture', 'escape', 'selfatari', 'atari'):
            out.write(f'constexpr double {name.capitalize()}Gamma = {value(name, 1):.6g};\n')
        for name, top in (('last', MAX_DISTANCE), ('before', MAX_DISTANCE), ('line', 4)):
            values = ', '.join(f'{value(name, d):.6g}' for d in range(1, top + 1))
            out.write(f'constexpr std::array<double, {top + 1}> {name.capitalize()}Gammas = '
                      f'{{1, {values}}};\n')
        for name, entries in (('PatternGammas', patterns), ('LargePatternGammas', large)):
            out.write(f'constexpr std::array<TPatternGamma, {len(entries)}> {name} = {{{{\n')
            for key, g in entries:
                out.write(f'    {{{key}, {float_literal(g)}}},\n')
            out.write('}};\n')


if __name__ == '__main__':
    main()
