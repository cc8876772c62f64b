/*
 * Joins units to the engine's unit arrays, leaving only if those still exist.
 */
#include "game/battle/units/BattleUnit.h"

#include "game/battle/units/UnitArrays.h"

void BattleUnit::on_create() { UnitArrays::Of(engine()).Join(this, entity(), mArraySlot, IsTroop()); }

void BattleUnit::on_destroy() {
    if (UnitArrays* a = UnitArrays::Find(engine())) a->Leave(mArraySlot);
}
