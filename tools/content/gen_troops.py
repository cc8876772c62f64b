#!/usr/bin/env python3
"""Writes the troop files, the troop index and the formation table under content/GameData/.

The game derives levels 2-30 from level 1 by its growth rules, so only level 1 is authored here.
Re-tune the rows below and run:  python3 tools/content/gen_troops.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2] / "content" / "GameData"

HUMAN, ORC, DEAD, JUNGLE = 0, 1, 2, 3

# id, faction, name, description, unlock cash,
#   level 1: upgrade coins, cards, hp, atk, def, attack speed, attack range, move speed
# Human troops are the player's; they sit a little above the enemy troop of the same role so that
# an even match at equal levels goes the player's way, and the enemy makes up for it in numbers.
TROOPS = [
    (0, HUMAN, "Spearman", "A steady line soldier. Cheap to raise and good against riders.", 0,
     60, 2, 220, 22, 4, 1.0, 1.6, 2.2),
    (1, HUMAN, "Archer", "Shoots from behind the line. Every level adds reach and a faster draw.", 50,
     80, 2, 140, 20, 2, 1.0, 7.0, 2.0),
    (2, HUMAN, "Swordsman", "Heavy shield and short blade: holds the front longer than anyone.", 120,
     100, 2, 300, 20, 8, 1.0, 1.3, 2.0),
    (3, HUMAN, "Horseman", "Fast cavalry that hits hard and reaches the enemy towers first.", 250,
     150, 3, 380, 32, 6, 1.0, 1.6, 3.5),
    (4, HUMAN, "Mage", "Throws fire from afar. Fragile, but melts packed enemies.", 400,
     180, 3, 160, 34, 2, 0.9, 6.5, 1.8),
    (5, HUMAN, "Warrior", "A veteran who unleashes a flurry of blows when his fury is full.", 600,
     220, 3, 420, 36, 8, 1.1, 1.5, 2.4),
    (6, HUMAN, "Samurai Knight", "His sweeping strike freezes the enemies around him.", 800,
     260, 4, 480, 42, 10, 1.0, 1.6, 2.6),
    (7, HUMAN, "Golem", "A walking boulder whose slam throws back every enemy around it.", 1500,
     400, 5, 1200, 55, 18, 0.7, 2.0, 1.5),
    (50, HUMAN, "War Machine", "A siege engine that shells the enemy from far behind the lines.", 2000,
     500, 5, 600, 70, 10, 0.6, 9.0, 1.2),
    (51, HUMAN, "Dragon", "A tamed dragon breathing fire over the whole battlefield.", 3000,
     600, 6, 900, 80, 12, 0.8, 6.0, 3.0),

    (100, ORC, "Orc Grunt", "The backbone of the horde: tough, stubborn and everywhere.", 0,
     60, 2, 200, 20, 3, 0.9, 1.5, 2.0),
    (101, ORC, "Orc Spear Thrower", "Hurls spears over the grunts' heads.", 0,
     80, 2, 130, 18, 2, 0.9, 6.5, 1.9),
    (102, ORC, "Orc Shieldbearer", "Hides behind a door-sized shield and soaks up blows.", 0,
     100, 2, 300, 16, 8, 0.85, 1.4, 1.8),
    (103, ORC, "Orc Wolf Rider", "Rides a dire wolf straight at the weakest spot of the line.", 0,
     150, 3, 320, 30, 5, 1.0, 1.6, 3.4),
    (104, ORC, "Orc Shaman", "Calls green fire down from a distance.", 0,
     180, 3, 150, 30, 2, 0.85, 6.0, 1.8),
    (105, ORC, "Orc Bombardier", "Lobs crude bombs from far away. Slow, but it hurts.", 0,
     250, 0, 260, 45, 4, 0.6, 8.0, 1.2),

    (200, DEAD, "Skeleton", "Bones held together by a curse. They never stop coming.", 0,
     60, 2, 220, 22, 3, 1.0, 1.4, 2.1),
    (201, DEAD, "Skeleton Archer", "Its bow is as old as its bones, and still as deadly.", 0,
     80, 2, 140, 20, 2, 0.9, 7.0, 2.0),
    (202, DEAD, "Ghoul Brute", "A bloated horror that shrugs off most wounds.", 0,
     100, 2, 340, 18, 9, 0.85, 1.4, 1.8),
    (203, DEAD, "Death Knight", "A fallen knight on a spectral horse.", 0,
     150, 3, 360, 34, 6, 1.0, 1.6, 3.2),

    (300, JUNGLE, "Tribal Warrior", "Quick and fearless, armed with a bone club.", 0,
     60, 2, 240, 24, 4, 1.0, 1.5, 2.3),
    (301, JUNGLE, "Blowgun Hunter", "Poisoned darts from the undergrowth.", 0,
     80, 2, 150, 24, 2, 1.0, 6.5, 2.2),
    (302, JUNGLE, "Rhino Rider", "Charges through anything in its way.", 0,
     150, 3, 380, 34, 6, 0.95, 1.7, 3.0),
    (303, JUNGLE, "War Elephant", "A living fortress that tramples the front line.", 0,
     300, 0, 600, 30, 10, 0.7, 2.0, 1.6),

    # The castle-defence waves: plain raiders that the castle mode levels by wave.
    (500, ORC, "Goblin Raider", "A small, quick looter that attacks in swarms.", 0,
     50, 1, 150, 16, 2, 1.0, 1.3, 2.4),
    (501, ORC, "Goblin Slinger", "Slings stones at the castle walls.", 0,
     60, 1, 110, 15, 1, 1.0, 6.0, 2.2),
    (502, ORC, "Ogre", "Big, slow and very hard to bring down.", 0,
     90, 2, 420, 28, 6, 0.8, 1.8, 1.6),
    (503, ORC, "Troll Warlord", "Leads the raid and regrets nothing.", 0,
     140, 2, 600, 38, 8, 0.8, 1.9, 1.8),
]

# id, name, description, levels of (cash cost, atk %, def %, attack speed %, attack range)
FORMS = [
    (0, "Shield Wall", "Troops close ranks behind their shields: much harder to break.",
     [(30, 0, 10, 0, 0.0), (80, 0, 15, 0, 0.0), (160, 2, 20, 0, 0.0), (300, 4, 26, 0, 0.0),
      (500, 6, 32, 0, 0.0), (800, 8, 40, 0, 0.0)]),
    (1, "Wedge", "A spearhead formation that hits the enemy line with full force.",
     [(50, 10, 0, 0, 0.0), (120, 15, 0, 2, 0.0), (240, 20, 0, 4, 0.0), (420, 26, 2, 6, 0.0),
      (700, 32, 4, 8, 0.0), (1100, 40, 6, 10, 0.0)]),
    (2, "Skirmish Line", "A loose line that lets every troop strike faster and from further away.",
     [(80, 0, 0, 8, 0.3), (180, 2, 0, 12, 0.4), (340, 4, 0, 16, 0.5), (560, 6, 2, 20, 0.6),
      (900, 8, 4, 25, 0.8), (1400, 10, 6, 30, 1.0)]),
    (3, "Phalanx", "The veterans' formation: stronger in every way, but costly to master.",
     [(150, 6, 6, 4, 0.1), (320, 9, 9, 6, 0.2), (560, 12, 12, 8, 0.3), (900, 16, 16, 10, 0.4),
      (1400, 20, 20, 12, 0.5), (2100, 25, 25, 15, 0.6)]),
]


def troop_doc(row):
    (tid, faction, name, desc, unlock, cost, cards, hp, atk, df, spd, rng, move) = row
    return {
        "id": tid,
        "Type": faction,
        "name": name,
        "description": desc,
        "spritePath": f"Sprites/Troops/{tid}",
        "GOPath": f"Models/Troops/{tid}",
        "UnlockCost": unlock,
        "levelConfig": [{
            "level": 1, "updateCost": cost, "cardRequired": cards, "hp": hp, "atk": atk, "def": df,
            "atk_spd": spd, "atk_range": rng, "move_spd": move,
        }],
    }


def write(path, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")


def main():
    index = []
    for row in TROOPS:
        rel = f"GameData/ArmyConfig/Troops/troop_{row[0]}"
        write(ROOT.parent / (rel + ".json"), troop_doc(row))
        index.append({"filePath": rel})
    write(ROOT / "ArmyConfig" / "armyConfig.json", {"Troops": index})

    forms = []
    for fid, name, desc, levels in FORMS:
        forms.append({
            "ID": fid, "name": name, "Desc": desc,
            "leve": [{"cost": c, "atk": a, "def": d, "atk_spd": s, "atk_range": r}
                     for (c, a, d, s, r) in levels],
        })
    write(ROOT / "FormConfig" / "FormConfig.json", {"Forms": forms})


if __name__ == "__main__":
    main()
