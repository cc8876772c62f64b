#pragma once
// Anything on the battlefield a blow can land on: a troop, a boss or a tower. The weapons, shots,
// blasts and skills, the target search and the floating texts talk to this and never to the three
// classes, so troops, bosses and towers can hit one another without knowing one another.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/battle/units/CharacterType.h"

#include <cstdint>
#include <glm/glm.hpp>

// One blow as its striker sends it. A troop reads all of it; a boss takes the damage against its
// defence and ignores the rest; a tower takes the damage as it comes.
struct Hit {
    int damage = 0;            // 0 or less heals a troop
    glm::vec3 direction{0.f};  // from the struck troop toward the blow (its knock-back goes the other way)
    bool knockBack = false;    // the blow may knock a troop back ...
    int knockBackRate = 0;     // ... with this chance in percent
};

class BattleUnit : public engine::Behaviour {
public:
    enum class Kind : std::uint8_t { Troop, Tower, Boss };

    virtual Kind UnitKind() const = 0;
    // The side it fights for. A tower answers with its object's tag; no blow asks a tower's side.
    virtual CharacterType Side() const = 0;
    virtual bool IsAlive() const = 0;
    virtual void TakeHit(const Hit& hit) = 0;
    // The damage of its own attacks. The parts that deliver them (weapon volumes, attack styles)
    // read it from their unit, so the unit's value is the only one there is.
    virtual int AttackDamage() const = 0;

    bool IsTroop() const { return UnitKind() == Kind::Troop; }

    // Its slot in the battle's arrays (UnitArrays) while it is on the field.
    std::uint32_t ArraySlot() const { return mArraySlot; }
    // The record itself, which follows the slot as slots close up (a bar handle keeps it).
    const std::uint32_t& ArraySlotRef() const { return mArraySlot; }

protected:
    // Taking the slot and giving it up: a subclass that overrides these calls them first.
    void on_create() override;
    void on_destroy() override;

private:
    std::uint32_t mArraySlot = 0xffffffffu;
};

// The unit an object is, or nullptr (a weapon volume, an effect, the ground).
inline BattleUnit* UnitOf(const engine::Entity& e) { return e.get_component<BattleUnit>(); }
