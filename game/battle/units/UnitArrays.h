#pragma once
// The battle's units (troops, towers, bosses) as flat arrays, one slot each: the hot state the
// frame's sweeps read for thousands of troops (the target grid, the physics poses, the towers'
// look-out, the attack ranges, the health bars), packed together instead of spread over the units'
// objects. A unit stays one object for what the rules call on it (take a hit, an order, victory);
// its slot is where the sweeps find it.
//
// Slots follow creation order (the object's id, so also the order of a tag's list) and are not
// reused within a frame: a unit gone leaves a dead slot until the start of the next frame, when the
// live slots close up, keeping their order. The "first in tag order" ties of the target search and
// the traces therefore come out the same as from the scene's own lists.
//
// Poses are written through: each unit's transform is tracked, and every change of it (the crowd
// walking it, a knock-back tween, a spawn, a test placing it) lands in its slot at once, so a
// reader sees what the object holds at that moment, and the slots that moved since the physics last
// looked are listed for it. A unit under a parent (none in a battle, but a test may) is read from its
// object.
#include "engine/core/Engine.h"
#include "game/battle/units/CharacterType.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

class BattleUnit;

class UnitArrays : public engine::Service {
public:
    using Slot = std::uint32_t;
    static constexpr Slot kNoSlot = 0xffffffffu;

    // The tag a slot's object carries, as the searches ask for it.
    enum class Tag : std::uint8_t { Cell, Virus, Other };
    static Tag TagOf(const engine::Entity& e);
    static Tag TagOf(const char* tag);

    explicit UnitArrays(engine::Engine& engine);
    ~UnitArrays() override;
    static UnitArrays& Of(engine::Engine& engine) { return engine.service<UnitArrays>(); }
    static UnitArrays* Find(const engine::Engine& engine) { return engine.find_service<UnitArrays>(); }

    // A unit takes a slot when it is created and leaves it when destroyed (BattleUnit does this);
    // `slot` is the unit's own record of its slot, kept up to date as slots close up.
    void Join(BattleUnit* unit, engine::Entity& e, std::uint32_t& slot, bool troop);
    void Leave(std::uint32_t& slot);

    // Slots in use, the dead ones of this frame included.
    std::size_t Size() const { return mUnit.size(); }
    // Null for a dead slot.
    BattleUnit* Unit(Slot s) const { return mUnit[s]; }
    engine::Entity* EntityOf(Slot s) const { return mEntity[s]; }
    Tag TagAt(Slot s) const { return mTag[s]; }
    bool IsTroopAt(Slot s) const { return mTroop[s] != 0; }
    // World position as the object holds it now.
    glm::vec3 Position(Slot s) const { return (mFlags[s] & kParented) ? ObjectPosition(s) : mPos[s]; }
    glm::quat Rotation(Slot s) const;
    glm::vec3 Scale(Slot s) const;
    // Raw position arrays for sweeps (valid for slots that are not read from their objects).
    const std::vector<glm::vec3>& Positions() const { return mPos; }
    bool ReadsObject(Slot s) const { return (mFlags[s] & kParented) != 0; }

    // Grows with every join, leave and retag: what a grid built from the arrays keys on.
    std::uint64_t Version() const { return mVersion; }

    // Slots whose pose changed since the last TakeMoved (the physics refiles only these).
    template <class F>
    void TakeMoved(F&& f) {
        for (Slot s : mMoved) {
            mFlags[s] &= static_cast<std::uint8_t>(~kMovedForPhysics);
            if (mUnit[s]) f(s);
        }
        mMoved.clear();
    }

    // --- what the drawing reads: the health bar, the skill charge and the level of a troop
    struct Bars {
        float hp = 0.f, hpMax = 1.f;
        float power = 0.f, powerMax = 0.f;  // powerMax 0: no skill bar
        float height = 2.2f;                // above the unit's feet
        float width = 0.9f;                 // world units: about the troop's own width
        int level = 0;                      // 0: no badge
        bool shown = false;                 // the health bar, with the badge and the charge under it
        bool powerShown = true;
    };
    const Bars& BarsAt(Slot s) const { return mBars[s]; }
    Bars& EditBars(Slot s) {
        mFlags[s] |= kBarsChanged;
        return mBars[s];
    }
    // True once after the bars or the place of a slot changed (the draw list updates only those).
    bool TakeDrawChange(Slot s) {
        const bool c = (mFlags[s] & (kBarsChanged | kMovedForDraw)) != 0;
        mFlags[s] &= static_cast<std::uint8_t>(~(kBarsChanged | kMovedForDraw));
        return c;
    }
    // Grows when slots close up (a drawing keyed by slot starts over).
    std::uint64_t Compactions() const { return mCompactions; }

private:
    static constexpr std::uint8_t kParented = 1, kMovedForPhysics = 2, kMovedForDraw = 4, kBarsChanged = 8;
    static void OnTracked(void* self, engine::Entity& e, bool retagged);
    void ReadPose(Slot s);
    glm::vec3 ObjectPosition(Slot s) const;
    void CloseUp();

    engine::Engine& mEngine;
    int mHook = 0;
    std::vector<BattleUnit*> mUnit;
    std::vector<std::uint32_t*> mSlotOf;   // each unit's record of its slot
    std::vector<engine::Entity*> mEntity;  // a dead slot's may be freed already: never read it
    std::vector<std::uint64_t> mId;        // the object's id, for the order
    std::vector<glm::vec3> mPos;
    std::vector<glm::quat> mRot;
    std::vector<glm::vec3> mScale;
    std::vector<Tag> mTag;
    std::vector<std::uint8_t> mTroop;
    std::vector<std::uint8_t> mFlags;
    std::vector<Bars> mBars;
    std::vector<Slot> mMoved;
    std::size_t mDead = 0;
    std::uint64_t mVersion = 1;
    std::uint64_t mCompactions = 0;
};
