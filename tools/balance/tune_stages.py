#!/usr/bin/env python3
"""Finds, stage by stage, how many enemy levels each campaign stage can take, and writes the level
offsets that make the campaign's curve (tools/content/stage_tuning.json, read by gen_stages.py).

It replays every stage from the save the campaign player had when he reached it (the folders that
`portal-legions sim --campaign --keep-saves DIR` leaves) with the whole enemy shifted by a range of
levels, a few seeds each, and keeps:
  - ordinary stages: half a level below the highest shift every seed still wins, so they are won,
    but not by a mile;
  - hard stages (the boss of every ten and two more): the shift whose win rate is nearest one half,
    among those won at least once in three, so a first try is often lost and a few tries win it.

    python3 tools/balance/tune_stages.py --saves SAVES --bin build/balance/portal-legions

Then regenerate the table (python3 tools/content/gen_stages.py), play the campaign again and look
at docs/balance/. The measurements are kept in --work (a CSV a line per battle), so a second run with
the same saves only plays what is missing.
"""
import argparse
import concurrent.futures as cf
import csv
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
GEN = ROOT / "tools" / "content" / "gen_stages.py"
TUNING = ROOT / "tools" / "content" / "stage_tuning.json"

COARSE = [-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5, 2.0, 2.5]
FINE_STEP = 0.125


def hard_stage(s):
    return s % 10 in (0, 4, 7)


def content_for(offset, work, base_tuning):
    """A copy of content/ whose stage table has every enemy shifted by offset on top of the tuning."""
    d = work / f"content_{offset:+.3f}"
    if not d.exists():
        shutil.copytree(ROOT / "content", d)
    table = d / "GameData" / "BattleConfig" / "BattleConfig.json"
    subprocess.run([sys.executable, str(GEN), "--offset", str(offset), "--tuning", str(base_tuning), "--out", str(table)], check=True)
    return d


def play(binary, content, saves, stage, seed, attempts=3):
    # A battle that ends without an outcome (the process killed from outside, say) is played again.
    for attempt in range(attempts):
        try:
            return play_once(binary, content, saves, stage, seed)
        except RuntimeError as e:
            if attempt == attempts - 1:
                raise
            print(f"  again: {e}", file=sys.stderr, flush=True)


def play_once(binary, content, saves, stage, seed):
    with tempfile.TemporaryDirectory() as w:
        for f in (saves / str(stage)).iterdir():
            shutil.copy(f, w)
        out = subprocess.run([binary, "--content", str(content), "sim", "--stage", str(stage), "--seed", str(seed), "--data-dir", w, "--json"],
                             capture_output=True, text=True)
        if out.returncode != 0:
            raise RuntimeError(f"stage {stage} seed {seed}: exit {out.returncode} {out.stderr.strip()[-300:]}")
        return 1 if json.loads(out.stdout)["victory"] else 0


def measure(args, work, cache, jobs):
    """jobs: (stage, offset, seed) triples; returns {(stage, offset): [wins...]} over the cache."""
    todo = [j for j in jobs if j not in cache]
    contents = {o: content_for(o, work, args.base_tuning) for o in sorted({j[1] for j in todo})}
    done = 0
    with cf.ThreadPoolExecutor(args.jobs) as pool, open(work / "battles.csv", "a", newline="") as f:
        out = csv.writer(f)
        futures = {pool.submit(play, args.bin, contents[o], args.saves, s, seed): (s, o, seed) for s, o, seed in todo}
        for fut in cf.as_completed(futures):
            key = futures[fut]
            cache[key] = fut.result()
            out.writerow([*key, cache[key]])
            done += 1
            if done % 50 == 0 or done == len(todo):
                print(f"  {done}/{len(todo)} battles", file=sys.stderr, flush=True)


def rate(cache, stage, offset, seeds):
    wins = [cache[(stage, offset, s)] for s in seeds if (stage, offset, s) in cache]
    return sum(wins) / len(wins) if wins else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--saves", type=pathlib.Path, required=True, help="the --keep-saves folder of a campaign run")
    ap.add_argument("--bin", default=str(ROOT / "build" / "release" / "portal-legions"))
    ap.add_argument("--work", type=pathlib.Path, default=pathlib.Path(tempfile.gettempdir()) / "pl_tune")
    ap.add_argument("--stages", default="10-150")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--base-tuning", type=pathlib.Path, default=TUNING,
                    help="the tuning the saves' campaign was played with; the offsets found are added to it")
    ap.add_argument("--out", type=pathlib.Path, default=TUNING)
    args = ap.parse_args()
    first, last = (int(x) for x in args.stages.split("-"))
    stages = [s for s in range(first, last + 1) if (args.saves / str(s)).is_dir()]
    args.work.mkdir(parents=True, exist_ok=True)
    cache = {}
    if (args.work / "battles.csv").exists():
        for s, o, seed, win in csv.reader(open(args.work / "battles.csv")):
            cache[(int(s), float(o), int(seed))] = int(win)

    coarse_seeds = [1, 2, 3]
    print(f"coarse pass: {len(stages)} stages x {len(COARSE)} shifts x {len(coarse_seeds)} seeds", file=sys.stderr)
    measure(args, args.work, cache, [(s, o, seed) for s in stages for o in COARSE for seed in coarse_seeds])

    # The highest shift below which every seed wins; the first that loses is the tip.
    tips = {}
    for s in stages:
        safe = COARSE[0] - 0.5
        for o in COARSE:
            if rate(cache, s, o, coarse_seeds) < 1.0:
                break
            safe = o
        tips[s] = safe

    fine_seeds = [1, 2, 3, 4, 5, 6]
    fine = {}
    for s in stages:
        if hard_stage(s):
            fine[s] = [tips[s] + k * FINE_STEP for k in range(0, 5)]  # from the last sure win up to the next coarse step
    print(f"fine pass: {len(fine)} hard stages", file=sys.stderr)
    measure(args, args.work, cache, [(s, o, seed) for s, offs in fine.items() for o in offs for seed in fine_seeds])

    base = json.loads(args.base_tuning.read_text()) if args.base_tuning.exists() else {}
    tuning = {}
    for s in stages:
        if s in fine:
            best, bestGap = tips[s], 1.0
            for o in fine[s]:
                r = rate(cache, s, o, fine_seeds)
                if r is not None and r >= 1 / 3 and abs(r - 0.5) < bestGap:
                    best, bestGap = o, abs(r - 0.5)
            chosen = best
        else:
            chosen = tips[s] - 0.5
        tuning[str(s)] = round(base.get(str(s), 0.0) + chosen, 3)
    for s, v in base.items():
        tuning.setdefault(s, v)
    args.out.write_text(json.dumps(dict(sorted(tuning.items(), key=lambda kv: int(kv[0]))), indent=1) + "\n")
    print(f"wrote {args.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
