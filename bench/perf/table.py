#!/usr/bin/env python3
"""Prints bench/run's one table from the figures it left in a folder.

The folder holds Google Benchmark JSON files (<program>.json, medians of repetitions),
replay.txt ("<board> <engine> <moves/s or unavailable> [<games> <moves>]" and
"<board> agree|MISMATCH"), memory.txt ("<board> <actions> <peak MB>") and boards.txt
("<board> <boards> <actions each> <MB added>").
"""
import json
import pathlib
import sys

FRAME_MS = 8.0
DRAG_MS = {1: 8.0, 2: 16.0}  # by device pixel ratio
HOVER_MS = 2.0
SPEEDUP_GOAL = 20.0
ENGINE_GOAL = 10.0
MEMORY_GOAL_MB = 25.0
# Three times Pachi's playouts per second on one core of this machine.
PLAYOUT_GOALS = {"9x9": 3 * 9000, "19x19": 3 * 2000}
RECORD_GOAL_MS = 50.0
# No row more than this many times the time of writing its frame once (bench_window WriteFrame).
FRAME_WRITE_GOAL = 5.0


def medians(path):
    """Benchmark name -> (median in ms, error message or None)."""
    if not path.exists() or path.stat().st_size == 0:
        return {}
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    result = {}
    for run in json.loads(path.read_text())["benchmarks"]:
        name = run.get("run_name", run["name"])
        if run.get("error_occurred"):
            result[name] = (None, run.get("error_message", "error"))
        elif run.get("aggregate_name") == "median":
            result[name] = (run["real_time"] * scale[run["time_unit"]], None)
    return result


def ms(value):
    if value is None:
        return "-"
    return f"{value:.3f} ms" if value < 1 else f"{value:.1f} ms"


def table(header, rows):
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print()


def side_by_side(figures):
    rows = []
    for name, (ours, error) in figures.items():
        if not name.endswith("/ours"):
            continue
        action = name[: -len("/ours")]
        plain, plain_error = figures.get(action + "/straightforward", (None, "missing"))
        error = error or plain_error
        if error:
            rows.append([action, ms(ours), ms(plain), "-", f"**{error}**"])
            continue
        ratio = plain / ours
        goal = "met" if ratio >= SPEEDUP_GOAL else "**missed**"
        rows.append([action, ms(ours), ms(plain), f"{ratio:.0f} x", f"same result, {goal}"])
    print(f"### 1. Fast searches against the straightforward methods (goal {SPEEDUP_GOAL:.0f} x)\n")
    table(["action", "ours", "straightforward", "ratio", "result"], rows)


def replay(folder):
    path = folder / "replay.txt"
    lines = [line.split() for line in path.read_text().splitlines()] if path.exists() else []
    rates, sizes, verdicts = {}, {}, {}
    for words in lines:
        if words[1] in ("agree", "MISMATCH", "unchecked"):
            verdicts[words[0]] = words[1]
        else:
            rates[(words[0], words[1])] = words[2]
            if len(words) >= 5:
                sizes[words[0]] = (words[3], words[4])
    rows = []
    for board in sorted({b for b, _ in rates}, key=lambda b: int(b.split("x")[0])):
        ours, theirs = rates.get((board, "ours")), rates.get((board, "sabaki"))
        games, moves = sizes.get(board, ("?", "?"))
        mine = f"{float(ours):,.0f}" if ours not in (None, "unavailable") else "unavailable"
        other = f"{float(theirs):,.0f}" if theirs not in (None, "unavailable") else "unavailable"
        if mine != "unavailable" and other != "unavailable":
            ratio = float(ours) / float(theirs)
            goal = "met" if ratio >= ENGINE_GOAL else "**missed**"
            ratio_text = f"{ratio:.1f} x ({goal})"
        else:
            ratio_text = "-"
        verdict = verdicts.get(board, "unchecked")
        verdict = "**MISMATCH**" if verdict == "MISMATCH" else verdict
        rows.append([board, games, moves, mine, other, ratio_text, verdict])
    print(f"### 2. Replaying stored random games: moves per second (goal {ENGINE_GOAL:.0f} x)\n")
    table(["board", "games", "moves", "Veltane", "@sabaki/go-board", "ratio", "final positions"], rows)


# bench_window's rows take the geometry's index as their argument.
GEOMETRIES = ["Normal 100x100", "Cylinder 100x100", "Torus 100x100", "Moebius 100x100",
              "Klein 100x100", "Diamond 100", "Octagon 100 cut 1", "Face Cube 40",
              "Edge Cube 40", "Sphere"]
REBUILD_MS = 16.0
ACTIONS = [("ClickOnLargestBoard", "click, redraw, scores", FRAME_MS),
           ("ScrollStepOnLargestBoard", "scroll step, redraw", FRAME_MS),
           ("RebuildLargestBoard", "rebuild", REBUILD_MS)]


def against_frame(figures, median, goal, ratio):
    """The time, its goal, and the time over that of writing the frame once."""
    text = ms(median) + ("" if median <= goal else " **missed**")
    write = figures.get(f"WriteFrame/{ratio}", (None, None))[0]
    if write:
        times = median / write
        text += f", {times:.0f} x" + ("" if times <= FRAME_WRITE_GOAL else " **over**")
    return text


def frame_writes(figures):
    cells = [f"ratio {r}: {ms(figures[f'WriteFrame/{r}'][0])}" for r in (1, 2)
             if figures.get(f"WriteFrame/{r}", (None, None))[0]]
    if cells:
        print("Writing the frame once (bench_window WriteFrame), the measure of the \"x\" "
              f"figures beside each time (goal at most {FRAME_WRITE_GOAL:.0f} x): "
              + ", ".join(cells) + ".\n")


def whole_actions(figures):
    print(f"### 3. Whole user actions on the Qt raster, 1472 x 1200 (goals {FRAME_MS:.0f} ms, "
          f"rebuild {REBUILD_MS:.0f} ms)\n")
    frame_writes(figures)
    if not figures:
        print("(no window benchmarks in this build)\n")
        return
    rows = []
    for index, geometry in enumerate(GEOMETRIES):
        row = [geometry]
        for action, _, goal in ACTIONS:
            median, error = figures.get(f"{action}/{index}", (None, "missing"))
            row.append(error or against_frame(figures, median, goal, 1))
        rows.append(row)
    table(["board"] + [title for _, title, _ in ACTIONS], rows)


def clicks_with_computer(folder):
    """A click while the computer thinks, and a click with the recovery file kept."""
    path = folder / "bench_window.json"
    p50, p99 = counters(path, "p50_ms"), counters(path, "p99_ms")
    if not p50:
        return
    boards = {0: "Normal 100 x 100", 8: "Edge Cube 40"}
    rows = []
    for index, board in boards.items():
        thinking = f"ClickWhileTheComputerThinks/{index}/iterations:200"
        off = f"ClickThatKeepsTheGame/{index}/0/iterations:300"
        on = f"ClickThatKeepsTheGame/{index}/1/iterations:300"
        cells = [board]
        for name, goal in ((thinking, (8, 16)), (off, None), (on, None)):
            if name not in p50:
                cells.append("-")
                continue
            text = f"{p50[name]:.2f} / {p99[name]:.2f}"
            if goal and (p50[name] > goal[0] or p99[name] > goal[1]):
                text += " **missed**"
            cells.append(text)
        rows.append(cells)
    print("### 3c. A click that plays, median / 99th percentile in ms (goal while the computer "
          "thinks: 8 / 16)\n")
    table(["board", "while the computer thinks", "recovery file off", "recovery file on"], rows)


def hand_actions(figures):
    title = "### 3b. By hand: one drag step with its full redraw and paint, and a hover"
    print(f"{title} (goals {DRAG_MS[1]:.0f} ms at ratio 1, 1472 x 1200, {DRAG_MS[2]:.0f} ms "
          f"at ratio 2, 2944 x 2400, hover {HOVER_MS:.0f} ms)\n")
    if not any(name.startswith("DragStep") for name in figures):
        print("(no drag benchmarks in this build)\n")
        return
    rows = []
    for index, geometry in enumerate(GEOMETRIES):
        row = [geometry]
        for action, ratio, goal in (("DragStepOnLargestBoard", 1, DRAG_MS[1]),
                                    ("DragStepOnLargestBoard", 2, DRAG_MS[2]),
                                    ("HoverOnLargestBoard", 1, HOVER_MS),
                                    ("HoverOnLargestBoard", 2, HOVER_MS)):
            median, error = figures.get(f"{action}/{index}/{ratio}", (None, "missing"))
            if error is None and action.startswith("Drag"):
                row.append(against_frame(figures, median, goal, ratio))
            else:
                row.append(error or (ms(median) + ("" if median <= goal else " **missed**")))
        rows.append(row)
    table(["board", "drag step, ratio 1", "drag step, ratio 2", "hover, ratio 1",
           "hover, ratio 2"], rows)


def memory(folder):
    path = folder / "memory.txt"
    rows = []
    for line in path.read_text().splitlines() if path.exists() else []:
        board, actions, peak = line.split()
        goal = ""
        if board == "19x19":
            goal = "met" if float(peak) <= MEMORY_GOAL_MB else "**missed**"
            goal += f" ({MEMORY_GOAL_MB:.0f} MB)"
        rows.append([board, actions, f"{float(peak):.1f} MB", goal])
    print("### 4. Peak resident size after a long game\n")
    table(["board", "actions", "peak", "goal"], rows)


def board_memory(folder):
    path = folder / "boards.txt"
    rows = []
    for line in path.read_text().splitlines() if path.exists() else []:
        board, count, actions, grown = line.split()
        rows.append([board, count, actions, f"{float(grown):.2f} MB"])
    print("### 4b. What boards add to the resident size\n")
    table(["board", "boards", "actions each", "added"], rows)


def growth(figures):
    actions, boards = [], []
    for name in figures:
        if name.startswith("Growth/"):
            _, action, board = name.split("/")
            if action not in actions:
                actions.append(action)
            if board not in boards:
                boards.append(board)
    if not actions:
        return
    print("### Growth with the board (engine and geometry only, no raster)\n")
    table(["action"] + boards,
          [[a] + [ms(figures.get(f"Growth/{a}/{b}", (None, None))[0]) for b in boards]
           for a in actions])


def counters(path, counter):
    """Benchmark name -> the median of one of its counters."""
    if not path.exists() or path.stat().st_size == 0:
        return {}
    return {run.get("run_name", run["name"]): run.get(counter)
            for run in json.loads(path.read_text())["benchmarks"]
            if run.get("aggregate_name") == "median" and counter in run}


def player(folder):
    rates = counters(folder / "bench_player.json", "playouts/s")
    if not rates:
        return
    boards = [name.split("/")[1] for name in rates if name.startswith("PlayoutsFromEmptyBoard/")]
    rows = []
    for board in boards:
        policy = rates.get(f"PlayoutsFromEmptyBoard/{board}")
        plain = rates.get(f"PlainPlayoutsFromEmptyBoard/{board}")
        search = rates.get(f"SearchEmptyBoard/{board}/1/iterations:1")
        goal = PLAYOUT_GOALS.get(board)
        verdict = "-" if goal is None or search is None else (
            f"{goal:,} ({'met' if search >= goal else '**missed**'})")
        rows.append([board] + [f"{r:,.0f}" if r else "-" for r in (policy, plain, search)]
                    + [verdict])
    print("### 5. Computer player: playouts per second from the empty board, one thread\n")
    table(["board", "playouts, heuristics on", "playouts, plain random", "whole search",
           "goal (3 x Pachi)"], rows)
    scaling = []
    for board in ("9x9", "19x19"):
        one = rates.get(f"SearchThreads/{board}/1/iterations:1")
        row = [board]
        for threads in (1, 2, 4, 8):
            r = rates.get(f"SearchThreads/{board}/{threads}/iterations:1")
            row.append("-" if r is None or not one else f"{r:,.0f} ({r / one:.1f} x)")
        scaling.append(row)
    print("### 6. Computer player: whole search on 1 to 8 threads, playouts per second\n")
    table(["board", "1", "2", "4", "8"], scaling)


def records(folder):
    rows = []
    for name, (median, error) in medians(folder / "bench_records.json").items():
        if "Record5000" not in name:
            continue
        goal = "" if median is None else ("met" if median <= RECORD_GOAL_MS else "**missed**")
        rows.append([name, error or ms(median), goal])
    if rows:
        print(f"### Saving and loading a 5000-move record (goal {RECORD_GOAL_MS:.0f} ms)\n")
        table(["action", "median", "goal"], rows)


def others(folder):
    rows = []
    for program in ("engine", "flat", "solid", "records"):
        for name, (median, error) in medians(folder / f"bench_{program}.json").items():
            rows.append([program, name, error or ms(median)])
    if rows:
        print("### Each folder's own benchmarks\n")
        table(["folder", "benchmark", "median"], rows)


def main():
    folder = pathlib.Path(sys.argv[1])
    perf = medians(folder / "bench_perf.json")
    side_by_side(perf)
    replay(folder)
    whole_actions(medians(folder / "bench_window.json"))
    hand_actions(medians(folder / "bench_window.json"))
    memory(folder)
    board_memory(folder)
    growth(perf)
    clicks_with_computer(folder)
    player(folder)
    records(folder)
    others(folder)


if __name__ == "__main__":
    main()
