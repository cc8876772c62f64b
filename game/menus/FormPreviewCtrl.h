#pragma once
// The formation viewer behind the formation page: a squad of 27 troops on a drill ground that walk
// into the formation on display. Each formation is a layout of slots (the children of "ListForm",
// one per formation id, one slot object per position, the battle's own slot pattern); troop i takes
// slot i mod n, standing 2.5 units further back for every full round of the slots. The short-range
// fighters take the front slots, the ranged ones the rest.
//
// The squad are the troops' own models and state machines walking at the troop's pace, not battle
// units: a viewer has no enemies, no crowd and no navigation mesh to steer by, and a battle unit
// would carry its commander, target search and physics into a menu that outlives the battles.
// One for the process: it survives scene loads and a later copy removes itself.
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/data/ArmyType.h"

class FormPreviewCtrl : public engine::Behaviour {
public:
    static constexpr std::string_view TEXTURE = "FormPreview";
    static constexpr int SQUAD_SIZE = 27;
    static constexpr float ROW_SPACING = 2.5f;  // back along z for each full round of the slots
    static constexpr float TROOP_SCALE = 0.8f;
    static constexpr float ARRIVE_DISTANCE = 0.05f;

    struct PreviewTroop {
        engine::Ref<engine::Entity> object;
        eTroopAtkType atkType = TROOP_ATK_SHORT;
        float moveSpd = 2.f;
        glm::vec3 target{0.f};  // local to "Troop"
        bool walking = false;
    };

    static FormPreviewCtrl* Instance();

    // Builds the squad of troop 0, collects the layouts and stands the squad in formation 0.
    void Initial();
    // 27 preview troops of troop type `id` at the squad's starting point, under "Troop".
    void SetupTroop(int id);
    // Sends the squad into formation `formId`: short-range fighters first, in list order.
    void ActiveFrom(int formId);
    // Sends one troop to its place in formation `formId`.
    void InsertTroopToForm(PreviewTroop& troop, int troopIndex, int formId);

    // Where troop `troopIndex` stands in a layout of `slots` (positions local to "Troop"); a
    // layout without slots is not allowed.
    static glm::vec3 PlaceInForm(const std::vector<glm::vec3>& slots, int troopIndex);
    std::vector<glm::vec3> SlotsOf(int formId) const;

    const std::vector<PreviewTroop>& Troops() const { return mListTroop; }
    int FormShown() const { return mFormShown; }
    bool AnyWalking() const;

    // Scene-set: the layouts' parent ("ListForm") and the squad's parent ("Troop"); found by name
    // among the children when empty.
    engine::Ref<engine::Entity> mListFormRoot, mTroopRoot;

protected:
    void on_create() override;
    void on_destroy() override;
    void tick() override;

private:
    void Collect();

    std::vector<engine::Ref<engine::Entity>> mListForm;
    std::vector<PreviewTroop> mListTroop;
    int mFormShown = -1;
    bool mIsDuplicate = false;
};
