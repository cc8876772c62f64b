// A troop on the field is one object: its effects are entries of the effects system and its
// marker points offsets on the components that read them. Only the breath of a dragon or a dark
// flyer keeps an object of its own, the volume that burns what it touches.
#include "SpawnerFixture.h"

#include "engine/fx/ParticleEffect.h"
#include "game/battle/units/CharAtkAnimCtrl.h"
#include "game/battle/units/CharSkillCtrl.h"
#include "game/battle/units/templates/TroopTemplates.h"
#include "game/data/ArmyConfig.h"

namespace {

class TroopObjectsTest : public SpawnerFixture {};

bool Breathes(const CharacterBehavior& c) {
    const auto* a = c.entity().get_component<CharAtkAnimCtrl>();
    return a && (a->mDefine == CHAR_HUMAN_DRAGON || a->mDefine == CHAR_ORC_DARKE_FLY);
}

TEST_F(TroopObjectsTest, EveryTroopIsOneObjectButForTheBreathVolume) {
    int breathers = 0;
    float x = 0.f;
    for (const TroopConfig& tc : ArmyConfig::Instance().GetTroops()) {
        const int id = tc.GetId();
        CharacterBehavior* c = scene->PlaceTroop(id, 1, TroopTemplates::ModelSide(id), {x, 0.f, 0.f});
        x += 4.f;
        ASSERT_NE(c, nullptr) << id;
        std::vector<std::string> children;
        for (const engine::Transform* t : c->transform().children()) children.push_back(t->entity().name());
        if (Breathes(*c)) {
            ++breathers;
            EXPECT_EQ(children, std::vector<std::string>{"BreathVolume"}) << id;
        } else {
            EXPECT_TRUE(children.empty()) << id << ": " << (children.empty() ? "" : children.front());
        }
    }
    EXPECT_GT(breathers, 0);  // the list holds breathing troops: the exception is exercised
}

// Each template's effects are on the troop itself, at the offsets its parts had, and the first
// start leaves the hidden ones (the shield and the speed icon) hidden.
TEST_F(TroopObjectsTest, EffectsHangOnTheTroopAtTheirOffsets) {
    CharacterBehavior* c = scene->PlaceTroop(0, 1, CELL, {2.f, 0.f, 3.f});
    Step(1);
    ASSERT_TRUE(c->mIgnoreIcon);
    ASSERT_TRUE(c->mBufSpdIcon);
    EXPECT_EQ(c->mIgnoreIcon.local_offset(), glm::vec3(0.f, 2.6f, 0.f));
    EXPECT_EQ(c->mBufSpdIcon.local_offset(), glm::vec3(0.f, 2.9f, 0.f));
    EXPECT_FALSE(c->mIgnoreIcon.active());
    EXPECT_FALSE(c->mBufSpdIcon.active());
    EXPECT_EQ(c->mBufSpdIcon.position(), c->transform().transform_point({0.f, 2.9f, 0.f}));
    auto* k = c->entity().get_component<CharSkillCtrl>();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(k->mDamagePos);
    ASSERT_TRUE(k->mSkillVFX);
    EXPECT_EQ(k->mSkillVFX.local_offset(), *k->mDamagePos);  // the skill's burst sits on its point
}

}  // namespace
