#pragma once
// How fast a troop walks and swings: its own move and attack speed times one factor, found from
// what acts on it. Every change of a troop's state sets its pace again (an attack or a knock-back
// ends, an order, frost coming or going, the attack-speed skill); each says which of these it
// honours, and this rule turns them into the factor. The agent's speed and the state machine's
// "MoveSpd" take the factor of the walk, its "AtkSpd" the attack speed times the factor.
struct TroopPace {
    static constexpr float NORMAL = 1.f;
    static constexpr float FROST = 0.3f;       // frozen: walk and swing at 30 %
    static constexpr float TO_SLOT = 2.f;      // the march to a formation slot runs at twice the walk
    static constexpr float SKILL_CAST = 1.5f;  // the attack-speed skill on the troops standing when it is cast
    static constexpr float SKILL = 2.f;        // the same skill on a troop that starts, or sets off again, under it

    enum class Skill { None, Cast, InForce };

    bool frozen = false;
    bool toSlot = false;
    Skill skill = Skill::None;

    // Frost over everything, then the march to a slot, then the skill.
    constexpr float Factor() const {
        if (frozen) return FROST;
        if (toSlot) return TO_SLOT;
        if (skill == Skill::Cast) return SKILL_CAST;
        if (skill == Skill::InForce) return SKILL;
        return NORMAL;
    }
};
