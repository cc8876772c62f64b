#pragma once
// A weapon hit volume on a troop or boss model (a blade, a fist, a breath cone): while switched on,
// every enemy it starts touching takes its damage once per touch. The damage is its unit's (the
// troop or boss it hangs under) as it stood when the volume was switched on.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

#include <cstdint>

#include "game/battle/units/CharacterType.h"

class AtkComponent : public engine::Behaviour {
public:
    CharacterType mType = CELL;  // the owner's side
    bool mStartAtk = false;
    bool mDiscardAtk = false;
    engine::Ref<engine::Entity> mTrailFVX;  // optional
    int mDamage = 0;                        // of the swing under way; a volume with no unit above it keeps its own

    void ActiveAtk(bool status);
    // A collider of `other` entered the volume.
    void OnTriggerEnter(engine::Entity& other);

protected:
    void on_create() override;
    void on_start() override;
};
