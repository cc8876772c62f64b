/*
 * Keeps a set of parallel vectors in step, so that one index names the same unit in each of them.
 * Join opens a slot, Leave only marks it dead, and CloseUp, run from the Input phase hook,
 * squeezes the dead ones out. In between, the engine's track listener calls OnTracked, which finds
 * the slot by the index stored in the transform and has ReadPose copy the pose. The unit's own
 * record and the transform's track index both repeat the slot number, so any renumbering must
 * update them together.
 */
#include "game/battle/units/UnitArrays.h"

#include "engine/core/Entity.h"

#include <cstring>

UnitArrays::Tag UnitArrays::TagOf(const char* tag) {
    if (std::strcmp(tag, CELL_TAG) == 0) return Tag::Cell;
    if (std::strcmp(tag, VIRUS_TAG) == 0) return Tag::Virus;
    return Tag::Other;
}

UnitArrays::Tag UnitArrays::TagOf(const engine::Entity& e) { return TagOf(e.tag().c_str()); }

UnitArrays::UnitArrays(engine::Engine& engine) : mEngine(engine) {
    mEngine.set_track_listener(&UnitArrays::OnTracked, this);
    // The slots of the units gone last frame close up before anything of this frame reads them.
    mHook = mEngine.add_phase_hook(engine::Phase::Input, [this] {
        if (mDead > 0) CloseUp();
    });
}

UnitArrays::~UnitArrays() {
    mEngine.remove_phase_hook(mHook);
    mEngine.set_track_listener(nullptr, nullptr);
    // Units may outlive the arrays, so each live record goes back to kNoSlot; a UnitBar tests that
    // record before it touches the arrays.
    for (std::size_t s = 0; s < mUnit.size(); ++s)
        if (mUnit[s]) {
            *mSlotOf[s] = kNoSlot;
            mEntity[s]->transform().set_untracked();
        }
}

void UnitArrays::Join(BattleUnit* unit, engine::Entity& e, std::uint32_t& slot, bool troop) {
    if (slot != kNoSlot) return;
    // Creation order: a unit joins when its object is made, so nearly always at the end; one made
    // inactive joins when first shown and takes its place by its object's id.
    Slot at = static_cast<Slot>(mUnit.size());
    while (at > 0 && mId[at - 1] > e.id()) --at;
    // Each vector gets its entry at the same index; a new per-slot field needs a line here and
    // both a copy and a resize in CloseUp.
    const auto ins = [at](auto& v, auto value) { v.insert(v.begin() + at, value); };
    ins(mUnit, unit);
    ins(mSlotOf, &slot);
    ins(mEntity, &e);
    ins(mId, e.id());
    ins(mPos, glm::vec3(0.f));
    ins(mRot, glm::quat(1.f, 0.f, 0.f, 0.f));
    ins(mScale, glm::vec3(1.f));
    ins(mTag, TagOf(e));
    ins(mTroop, static_cast<std::uint8_t>(troop ? 1 : 0));
    ins(mFlags, std::uint8_t{0});
    ins(mBars, Bars{});
    // With ids 10, 20 and 30 in place, id 25 goes in at 2 and the unit of 30 moves to slot 3. Dead
    // slots are passed over, since their record and entity may be gone.
    for (Slot s = at; s < mUnit.size(); ++s) {
        if (!mUnit[s]) continue;
        *mSlotOf[s] = s;
        mEntity[s]->transform().set_tracked(s);
    }
    // Slots already waiting for the physics shift too. This comes before ReadPose, which lists the
    // new slot under its final number.
    if (at + 1 < mUnit.size())
        for (Slot& m : mMoved)
            if (m >= at) ++m;
    ReadPose(at);
    ++mVersion;
}

void UnitArrays::Leave(std::uint32_t& slot) {
    const Slot s = slot;
    if (s == kNoSlot || s >= mUnit.size() || mSlotOf[s] != &slot || !mUnit[s]) return;
    mEntity[s]->transform().set_untracked();
    slot = kNoSlot;
    mUnit[s] = nullptr;
    mBars[s].shown = false;
    mFlags[s] |= kBarsChanged;
    ++mDead;
    ++mVersion;
}

glm::vec3 UnitArrays::ObjectPosition(Slot s) const { return mEntity[s]->transform().position(); }
glm::quat UnitArrays::Rotation(Slot s) const { return (mFlags[s] & kParented) ? mEntity[s]->transform().rotation() : mRot[s]; }
glm::vec3 UnitArrays::Scale(Slot s) const { return (mFlags[s] & kParented) ? mEntity[s]->transform().lossy_scale() : mScale[s]; }

void UnitArrays::ReadPose(Slot s) {
    const engine::Transform& t = mEntity[s]->transform();
    // A root's world pose is its local one, which is what a change report is about; a child's
    // world pose also follows its parents, which report nothing here.
    if (t.parent()) {
        mFlags[s] |= kParented;
    } else {
        mFlags[s] &= static_cast<std::uint8_t>(~kParented);
        mPos[s] = t.local_position();
        mRot[s] = t.local_rotation();
        mScale[s] = t.local_scale();
    }
    mFlags[s] |= kMovedForDraw;
    // The flag doubles as a membership test, so a unit moved five times before TakeMoved is listed
    // once.
    if (!(mFlags[s] & kMovedForPhysics)) {
        mFlags[s] |= kMovedForPhysics;
        mMoved.push_back(s);
    }
}

void UnitArrays::OnTracked(void* self, engine::Entity& e, bool retagged) {
    auto& a = *static_cast<UnitArrays*>(self);
    const Slot s = e.transform().track_index();
    if (s >= a.mEntity.size() || a.mEntity[s] != &e) return;
    if (retagged) {
        a.mTag[s] = TagOf(e);
        a.mFlags[s] |= kBarsChanged;  // its bar takes the side's colour
        ++a.mVersion;
        return;
    }
    a.ReadPose(s);
}

void UnitArrays::CloseUp() {
    // Slots that are live, dead, live map to 0, kNoSlot, 1. As n never passes s, copying downwards
    // in place cannot overwrite a live slot not yet read.
    std::vector<Slot> to(mUnit.size(), kNoSlot);
    Slot n = 0;
    for (Slot s = 0; s < mUnit.size(); ++s) {
        if (!mUnit[s]) continue;
        to[s] = n;
        if (n != s) {
            mUnit[n] = mUnit[s];
            mSlotOf[n] = mSlotOf[s];
            mEntity[n] = mEntity[s];
            mId[n] = mId[s];
            mPos[n] = mPos[s];
            mRot[n] = mRot[s];
            mScale[n] = mScale[s];
            mTag[n] = mTag[s];
            mTroop[n] = mTroop[s];
            mFlags[n] = mFlags[s];
            mBars[n] = mBars[s];
        }
        *mSlotOf[n] = n;
        mEntity[n]->transform().set_tracked(n);
        ++n;
    }
    mUnit.resize(n);
    mSlotOf.resize(n);
    mEntity.resize(n);
    mId.resize(n);
    mPos.resize(n);
    mScale.resize(n);
    mRot.resize(n);
    mTag.resize(n);
    mTroop.resize(n);
    mFlags.resize(n);
    mBars.resize(n);
    // Pending moves are renumbered through the map and those of dead units dropped;
    // kMovedForPhysics travelled with mFlags, so list and flags still agree.
    std::size_t k = 0;
    for (Slot m : mMoved)
        if (to[m] != kNoSlot) mMoved[k++] = to[m];
    mMoved.resize(k);
    mDead = 0;
    ++mVersion;
    ++mCompactions;
}
