#pragma once
// A bar over a troop's head, as an entry of the battle's arrays rather than a widget tree: its
// health, or the charge of its combo skill. It keeps a slider's rules (the value held between 0 and
// the maximum, a new maximum clamping the value) and is drawn with every other bar in one batch.
// An unbound bar (a unit without one) reads empty.
#include "game/battle/units/UnitArrays.h"

#include <cstdint>
#include <glm/glm.hpp>

class UnitBar {
public:
    enum class Row : std::uint8_t { Health, Power };

    UnitBar() = default;
    // The bar of the unit whose slot record is `slot` (BattleUnit::ArraySlotRef).
    UnitBar(UnitArrays& arrays, const std::uint32_t& slot, Row row) : mArrays(&arrays), mSlot(&slot), mRow(row) {}

    explicit operator bool() const { return mArrays && *mSlot != UnitArrays::kNoSlot; }
    Row row() const { return mRow; }

    void set_max_value(float v);
    float max_value() const;
    void set_value(float v);
    float value() const;
    float normalized_value() const;
    // Where the bar hangs over the unit's feet and how wide it is (world units); health row only.
    void place(float height, float width);
    // The level badge at the bar's left end (0: none); health row only.
    void set_level(int level);
    int level() const;
    // Shown or hidden: the health bar also carries the power bar and the level badge with it.
    void set_active(bool on);
    bool active() const;

    // Where a row sits against the bar's centre, in bar heights (y down, as drawn): the skill
    // charge hangs right under the health bar.
    static float RowOffset(Row row) { return row == Row::Health ? 0.f : 1.f; }
    // The rows' height against the health bar's.
    static float RowHeight(Row row) { return row == Row::Health ? 1.f : 0.5f; }

private:
    mutable UnitArrays* mArrays = nullptr;
    const std::uint32_t* mSlot = nullptr;
    Row mRow = Row::Health;
};
