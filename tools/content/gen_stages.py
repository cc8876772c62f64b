#!/usr/bin/env python3
"""Writes the campaign, content/GameData/BattleConfig/BattleConfig.json.

Every stage is derived from its number by the curves below, so the whole campaign can be re-tuned
by editing a curve and running:  python3 tools/content/gen_stages.py
The troop picks use a fixed seed: the same script always writes the same file.
"""
import json
import pathlib
import random

OUT = pathlib.Path(__file__).resolve().parents[2] / "content" / "GameData" / "BattleConfig" / "BattleConfig.json"

STAGES = 150
# The battle scene has an enemy layout ("Spw_<n>") for each of these spawner counts.
SPAWNER_COUNTS = (1, 2, 3, 4, 5)
BOSS_EVERY = 10
BOSS_IDS = 6  # boss ids 0..5, weakest first

# Enemy troop types and the stage where each first appears. A stage draws its troops from the
# types already met, favouring the faction of its chapter.
INTRODUCED = [
    (100, 1), (101, 3), (102, 5), (103, 12), (104, 20), (105, 30),   # the horde
    (200, 51), (201, 53), (202, 56), (203, 65),                      # the dead
    (300, 101), (301, 103), (302, 106), (303, 115),                  # the jungle
]
CHAPTERS = [(1, 50, 1), (51, 100, 2), (101, 150, 3)]  # first stage, last stage, faction (id // 100)


def spawner_count(s):
    # The first stages teach one thing at a time; the stage after a boss is a breather.
    if s <= 3:
        base = 1
    elif s <= 12:
        base = 2
    elif s <= 35:
        base = 3
    elif s <= 80:
        base = 4
    else:
        base = 5
    if s > BOSS_EVERY and s % BOSS_EVERY == 1:
        base = max(SPAWNER_COUNTS[0], base - 1)
    return base


# The level the enemy's troops stand at, stage by stage: it follows how far a player who spends what
# the campaign pays (troop cards from the shop's chests, levels bought with coins) has levelled his
# main troop by then, a level or so below it, since the enemy fields more spawners than the player
# has portals and a boss every ten stages. Points in between are interpolated.
LEVEL_CURVE = [(1, 1.0), (10, 1.6), (20, 2.6), (30, 3.6), (50, 5.4), (75, 7.6), (100, 9.2), (150, 11.6)]

# Measured tuning on top of the curve, written by tools/balance/tune_stages.py from where each stage
# tips for the campaign player (docs/balance/NOTES.md): {"levels": {stage: levels added},
# "spawn": {stage: factor on its spawn intervals}}.
TUNING_FILE = pathlib.Path(__file__).resolve().parent / "stage_tuning.json"
LEVEL_TUNING = {}
LEVEL_OFFSET = 0.0  # set by --offset
# stage -> factor on its spawn intervals (below 1: the enemy spawns faster), from the same file; a
# level is a coarse step, the spawn rate tunes between two levels.
SPAWN_TUNING = {}
SPAWN_SCALE = 1.0  # set by --spawn-scale


def curve_level(s):
    for (s0, l0), (s1, l1) in zip(LEVEL_CURVE, LEVEL_CURVE[1:]):
        if s0 <= s <= s1:
            return l0 + (l1 - l0) * (s - s0) / (s1 - s0)
    return LEVEL_CURVE[-1][1]


def troop_level(s, i):
    # The later spawners of a stage stand a little higher, so a level arrives spawner by spawner; a
    # boss stage is a step up, the stage after it a breather.
    level = curve_level(s) + 0.35 * i + LEVEL_TUNING.get(s, 0.0) + LEVEL_OFFSET
    if s % BOSS_EVERY == 0:
        level += 0.6
    elif s > BOSS_EVERY and s % BOSS_EVERY == 1:
        level -= 0.4
    return max(1, int(level))


def spawn_interval(s, i):
    return round(base_spawn_interval(s, i) * SPAWN_TUNING.get(s, 1.0) * SPAWN_SCALE, 2)


def base_spawn_interval(s, i):
    # From 10 s at the first stage to 5.5 s at the last; a second, third... spawner is a bit slower
    # so that adding a spawner is a step, not a cliff.
    base = 10.0 - 4.5 * (s - 1) / (STAGES - 1)
    return round(base + 0.4 * i, 1)


def chapter_faction(s):
    for first, last, faction in CHAPTERS:
        if first <= s <= last:
            return faction
    return CHAPTERS[-1][2]


def pick_troops(s, n, rng):
    met = [tid for tid, first in INTRODUCED if first <= s]
    new = [tid for tid, first in INTRODUCED if first == s]
    own = [tid for tid in met if tid // 100 == chapter_faction(s)]
    picks = list(new)  # a newcomer always shows up on the stage that introduces it
    while len(picks) < n:
        pool = own if (own and rng.random() < 0.75) else met
        picks.append(rng.choice(pool))
    return picks[:n]


def rewards(s):
    boss = s % BOSS_EVERY == 0
    coins = 20 + 6 * s + (4 * s if boss else 0)  # the game pays 5.5 coins per unit
    out = [{"itemId": 0, "numOfItems": coins}]
    if s % 3 == 0:
        out.append({"itemId": 2, "numOfItems": 1 + s // 30})
    if boss:
        out.append({"itemId": 1, "numOfItems": 2 + s // 30})
    return out


def stage(s, rng):
    n = spawner_count(s)
    assert n in SPAWNER_COUNTS
    troops = pick_troops(s, n, rng)
    doc = {
        "id": s,
        "spawners": [{"char_id": t, "char_level": troop_level(s, i), "spawn_time": spawn_interval(s, i)}
                     for i, t in enumerate(troops)],
        "rewards": rewards(s),
    }
    if s % BOSS_EVERY == 0:
        k = s // BOSS_EVERY - 1
        doc["BossId"] = k % BOSS_IDS
        doc["BossLevel"] = 1 + k // BOSS_IDS
    return doc


def main():
    import argparse
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", type=pathlib.Path, default=OUT, help="file to write (default: the shipped table)")
    ap.add_argument("--offset", type=float, default=0.0,
                    help="levels added to every enemy spawner: for measuring where a stage tips, never shipped")
    ap.add_argument("--spawn-scale", type=float, default=1.0, help="factor on every spawn interval: for measuring, never shipped")
    ap.add_argument("--tuning", type=pathlib.Path, default=TUNING_FILE, help="the per-stage tuning to apply")
    args = ap.parse_args()
    global LEVEL_OFFSET, SPAWN_SCALE
    LEVEL_OFFSET, SPAWN_SCALE = args.offset, args.spawn_scale
    if args.tuning.exists():
        doc = json.loads(args.tuning.read_text())
        LEVEL_TUNING.update({int(k): float(v) for k, v in doc.get("levels", {}).items()})
        SPAWN_TUNING.update({int(k): float(v) for k, v in doc.get("spawn", {}).items()})
    rng = random.Random(20240501)
    battles = [stage(s, rng) for s in range(1, STAGES + 1)]
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_text(json.dumps({"Battles": battles}, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
