#!/usr/bin/env python3
"""Tunes the campaign's stages one after another against the campaign player, and writes the level
offsets that make the shipped curve (tools/content/stage_tuning.json, read by gen_stages.py).

The campaign is played as `portal-legions sim --campaign` plays it (same seeds, same spending), but
before each stage is played, the stage is measured from the save the player has at that moment: it is
replayed with the whole enemy shifted by a range of levels, a few seeds each, and the shift kept is
  - ordinary stages: half a level below the highest shift every seed still wins, so they are won,
    but not by a mile;
  - hard stages (the boss of every ten and two more): the highest shift still won by half the seeds,
    so a first try is often lost and a few tries win it; when no stage of its ten (from 11-20 on:
    1-10 are the opening) has been lost at the first try, the boss takes the hardest spawn-rate
    step (at its last level won) at which the player's first try is lost and a later one of his
    five wins;
then the stage is played for real, up to five tries; a stage not won is eased to the ordinary shift and
played again from the same save. So no stage ever walls the player, and each is as hard as the
player then is, not as a player of an earlier tuning was.

    python3 tools/balance/tune_stages.py --bin build/balance/portal-legions --jobs 6

A change that leaves the first stages as they play (a rule mended in the battle, a troop retouched
that the player meets late) is re-tuned from the first stage it changed: --from N keeps the tuning
of the stages before N from the tuning file, plays them as the campaign does to get the player's
save before N, and tunes N and every stage after it, since each stage pays the player who comes to
the next. --to M stops after stage M and keeps the file's tuning for the stages after it: for
measuring a few stages, not for shipping, as those later stages were tuned for another player.

Then: python3 tools/content/gen_stages.py, and `sim --campaign` plays the same campaign again (the
report in docs/balance/ comes from that run, not from this one).
"""
import argparse
import concurrent.futures as cf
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

COARSE = [-2.0, -1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0]
FINE_STEP = 0.125
SEED = 1  # the campaign's default --seed; try t of stage s plays SEED + 1000 s + t
SPAWN_SCALES = [0.95, 0.9, 0.85, 0.8, 0.75, 0.7, 0.65, 0.6, 0.55, 0.5]
SPAWN = {}  # stage -> spawn-interval factor chosen


def hard_stage(s):
    return s % 10 in (0, 4, 7)


def gen(out_table, offset=0.0, tuning=None, work=None, spawn_scale=1.0, spawn=None):
    args = [sys.executable, str(GEN), "--offset", str(offset), "--spawn-scale", str(spawn_scale), "--out", str(out_table)]
    t = work / f"tuning_{out_table.parents[2].name}.json"
    t.write_text(json.dumps({"levels": tuning or {}, "spawn": SPAWN if spawn is None else spawn}))
    args += ["--tuning", str(t)]
    subprocess.run(args, check=True)


def content_copy(work, name):
    d = work / name
    if not d.exists():
        shutil.copytree(ROOT / "content", d)
    return d


def battle(binary, content, save, stage, seed):
    with tempfile.TemporaryDirectory() as w:
        for f in save.iterdir():
            if f.is_file():
                shutil.copy(f, w)
        for attempt in range(3):  # a battle killed from outside is played again
            out = subprocess.run([binary, "--content", str(content), "sim", "--stage", str(stage), "--seed", str(seed), "--data-dir", w, "--json"],
                                 capture_output=True, text=True)
            if out.returncode in (0, 3):  # 3: no end within the time limit, not a win
                return 1 if out.returncode == 0 and json.loads(out.stdout)["victory"] else 0
        raise RuntimeError(f"stage {stage} seed {seed}: exit {out.returncode} {out.stderr.strip()[-300:]}")


def win_rates(pool, binary, contents, save, stage, offsets, seeds):
    futures = {(o, s): pool.submit(battle, binary, contents[o], save, stage, s) for o in offsets for s in seeds}
    return {o: sum(futures[(o, s)].result() for s in seeds) / len(seeds) for o in offsets}


def patch(args):
    """A ten whose stages were all won at the first try gets one hard stage (its boss first, then the
    other hard ones): the hardest level and spawn-rate step at which the campaign player's first try
    is lost and a later one of his five wins, from the save he had there (--saves of that run)."""
    import csv
    doc = json.loads(args.out.read_text())
    levels, spawn = doc.get("levels", {}), doc.get("spawn", {})
    rows = {int(r["stage"]): r for r in csv.DictReader(open(args.patch))}
    table = pathlib.Path("GameData/BattleConfig/BattleConfig.json")
    steps = [(dl, m) for dl in (0.0, 0.25, 0.5, 0.75, 1.0) for m in (1.0, 0.9, 0.8, 0.7, 0.6)]
    copies = {k: content_copy(args.work, f"patch_{i}") for i, k in enumerate(steps)}
    with cf.ThreadPoolExecutor(args.jobs) as pool:
        for first in range(11, 151, 10):
            block = [rows[s] for s in range(first, first + 10) if s in rows]
            if any(r["tries"] != "1" or r["won"] != "1" for r in block):
                continue
            for stage in sorted(range(first, first + 10), key=lambda s: (not s % 10 == 0, not hard_stage(s), -s)):
                base = float(levels.get(str(stage), 0.0))
                for (dl, m), d in copies.items():
                    factor = round(m * float(spawn.get(str(stage), 1.0)), 3)
                    gen(d / table, 0.0, {**levels, str(stage): base + dl}, args.work, 1.0, {**spawn, str(stage): factor})
                seeds = [SEED + 1000 * stage + t for t in range(1, args.tries + 1)]
                save = args.saves / str(stage)
                futures = {(k, sd): pool.submit(battle, args.bin, copies[k], save, stage, sd) for k in steps for sd in seeds}
                found = None
                for k in steps:  # easiest first; the last that qualifies is the hardest
                    wins = [futures[(k, sd)].result() for sd in seeds]
                    if not wins[0] and any(wins[1:]):
                        found = k
                if found:
                    levels[str(stage)] = base + found[0]
                    if found[1] != 1.0:
                        spawn[str(stage)] = round(found[1] * float(spawn.get(str(stage), 1.0)), 3)  # as measured above
                    print(f"stages {first}-{first + 9}: stage {stage} shift {levels[str(stage)]:+.3f}, spawn x{spawn.get(str(stage), 1.0)}", file=sys.stderr, flush=True)
                    break
            else:
                print(f"stages {first}-{first + 9}: no stage found", file=sys.stderr, flush=True)
    args.out.write_text(json.dumps({"levels": levels, "spawn": spawn}, indent=1) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--patch", type=pathlib.Path, help="balance.csv of a campaign run: give its tens without a first-try loss one (needs --saves)")
    ap.add_argument("--saves", type=pathlib.Path, help="the --keep-saves folder of that run")
    ap.add_argument("--bin", default=str(ROOT / "build" / "release" / "portal-legions"))
    ap.add_argument("--work", type=pathlib.Path, default=pathlib.Path(tempfile.gettempdir()) / "pl_tune")
    ap.add_argument("--first-tuned", type=int, default=10, help="stages before this one keep the bare curve")
    ap.add_argument("--tries", type=int, default=5)
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2), help="battles played at once (default: 6 at most; the machine is shared)")
    ap.add_argument("--from", dest="first", type=int, default=1, metavar="N",
                    help="keep the tuning file's stages before N, play them to get the save before N, tune from N on")
    ap.add_argument("--to", dest="last", type=int, default=150, metavar="M", help="stop after stage M; the file's tuning stands for the stages after it")
    ap.add_argument("--out", type=pathlib.Path, default=TUNING)
    args = ap.parse_args()
    if not 1 <= args.first <= args.last <= 150:
        ap.error("--from and --to want 1 <= N <= M <= 150")
    if args.patch:
        args.work.mkdir(parents=True, exist_ok=True)
        SPAWN.update(json.loads(args.out.read_text()).get("spawn", {}))
        return patch(args)
    work = args.work
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    table = pathlib.Path("GameData/BattleConfig/BattleConfig.json")

    # Shifted copies of the bare curve, one per shift, for measuring; one copy with the tuning so far
    # for playing.
    contents = {}
    for o in sorted(set(COARSE) | {o + k * FINE_STEP for o in COARSE for k in range(1, 4)}):
        contents[o] = content_copy(work, f"shift_{o:+.3f}")
        gen(contents[o] / table, o, {}, work, spawn={})
    play_content = content_copy(work, "play")
    data = work / "data"
    data.mkdir()

    tuning = {}
    kept = {"levels": {}, "spawn": {}}  # the file's tuning outside --from..--to
    block_first_try_losses = 0
    if args.first > 1 or args.last < 150:
        doc = json.loads(args.out.read_text()) if args.out.exists() else {}
        outside = lambda k: not args.first <= int(k) <= args.last
        kept = {part: {k: v for k, v in doc.get(part, {}).items() if outside(k)} for part in ("levels", "spawn")}
        tuning.update({k: v for k, v in kept["levels"].items() if int(k) < args.first})
        SPAWN.update({k: v for k, v in kept["spawn"].items() if int(k) < args.first})
    if args.first > 1:
        # The stages before --from as the campaign plays them, into the save the tuning goes on from.
        gen(play_content / table, 0.0, tuning, work)
        out = work / "prefix"
        subprocess.run([args.bin, "--content", str(play_content), "sim", "--campaign", "--stages", f"1-{args.first - 1}", "--tries", str(args.tries),
                        "--seed", str(SEED), "--data-dir", str(data), "--out", str(out)], check=True, capture_output=True, text=True)
        for row in (out / "balance.csv").read_text().splitlines()[1:]:
            f = row.split(",")
            if (int(f[0]) - 1) // 10 == (args.first - 1) // 10 and (f[2] != "1" or f[1] != "1"):
                block_first_try_losses += 1
        print(f"stages 1-{args.first - 1}: played with the kept tuning", file=sys.stderr, flush=True)
    with cf.ThreadPoolExecutor(args.jobs) as pool:
        for stage in range(args.first, args.last + 1):
            if stage % 10 == 1:
                block_first_try_losses = 0
            save = work / "save_before"
            if save.exists():
                shutil.rmtree(save)
            shutil.copytree(data, save)
            ordinary = None
            if stage >= args.first_tuned:
                rates = win_rates(pool, args.bin, contents, save, stage, COARSE, [1, 2, 3])
                tip = COARSE[0] - 0.5
                for o in COARSE:
                    if rates[o] < 1.0:
                        break
                    tip = o
                ordinary = tip - 0.5
                chosen = ordinary
                if hard_stage(stage):
                    fine = [tip + k * FINE_STEP for k in range(0, 4)] + [tip + 0.5]
                    fine = [o for o in fine if o in contents]
                    fr = win_rates(pool, args.bin, contents, save, stage, fine, [4, 5, 6, 7, 8, 9])
                    for o in fine:
                        if fr[o] >= 0.5:
                            chosen = o
                    if stage > 10 and stage % 10 == 0 and block_first_try_losses == 0:
                        # A ten with no stage lost at the first go gets its boss as that stage: the
                        # hardest shift at which the player's own first try is lost and a later
                        # one of his five wins. Not the first ten: stages 1-10 are the opening,
                        # won at once by design.
                        # Levels are coarse steps, so between the last level won and the next the
                        # boss stage's spawn rate is raised.
                        seeds = [SEED + 1000 * stage + t for t in range(1, args.tries + 1)]
                        scaled = {}
                        for m in SPAWN_SCALES:
                            scaled[m] = content_copy(work, f"spawn_{m:.2f}")
                            gen(scaled[m] / table, 0.0, {**tuning, str(stage): tip}, work, m)
                        futures = {(m, sd): pool.submit(battle, args.bin, scaled[m], save, stage, sd) for m in SPAWN_SCALES for sd in seeds}
                        for m in SPAWN_SCALES:
                            wins = [futures[(m, sd)].result() for sd in seeds]
                            if not wins[0] and any(wins[1:]):
                                chosen, SPAWN[str(stage)] = tip, m
                tuning[str(stage)] = chosen
            # Play it as the campaign does; a stage the player cannot win is eased and played again.
            for ease in (False, True):
                if ease:
                    tuning[str(stage)] = ordinary - 1.0
                    SPAWN.pop(str(stage), None)
                    shutil.rmtree(data)
                    shutil.copytree(save, data)
                gen(play_content / table, 0.0, tuning, work)
                out = work / "row"
                r = subprocess.run([args.bin, "--content", str(play_content), "sim", "--campaign", "--stages", f"{stage}-{stage}", "--tries", str(args.tries),
                                    "--seed", str(SEED), "--data-dir", str(data), "--out", str(out)], capture_output=True, text=True)
                row = (out / "balance.csv").read_text().splitlines()[1].split(",")
                won, tries = row[2] == "1", int(row[1])
                if won or ordinary is None or ease:
                    break
                print(f"stage {stage}: not won at {tuning[str(stage)]:+.3f}, eased", file=sys.stderr, flush=True)
            if not won or tries > 1:
                block_first_try_losses += 1
            print(f"stage {stage}: shift {tuning.get(str(stage), 0.0):+.3f}, {'won' if won else 'LOST'} on try {tries}", file=sys.stderr, flush=True)
    levels = {**tuning, **{k: v for k, v in kept["levels"].items() if int(k) > args.last}}
    spawn = {**SPAWN, **{k: v for k, v in kept["spawn"].items() if int(k) > args.last}}
    order = lambda d: dict(sorted(d.items(), key=lambda kv: int(kv[0])))
    args.out.write_text(json.dumps({"levels": order(levels), "spawn": order(spawn)}, indent=1) + "\n")
    print(f"wrote {args.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
