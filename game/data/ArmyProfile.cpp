/*
 * Keeps the player's troops, formations and portals as plain lists and changes them by id; an
 * upgrade or unlock does not charge cards or money here. Level-ups ask the current ArmyConfig
 * whether the next level exists, so its tables must be loaded first, or nothing rises. Portals
 * differ from the other lists: they are rebuilt from the profile resource, with the bought values
 * carried over.
 */
#include "game/data/ArmyProfile.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"

ArmyDefine* ArmyProfile::GetArmyDefineById(int id) {
    for (auto& a : mListArmies) {
        if (a.ArmyId == id) return &a;
    }
    return nullptr;
}

const ArmyDefine* ArmyProfile::GetArmyDefineById(int id) const { return const_cast<ArmyProfile*>(this)->GetArmyDefineById(id); }

void ArmyProfile::UnlockTroop(int id) {
    if (ArmyDefine* a = GetArmyDefineById(id)) a->ArmyLevel = 1;
}

void ArmyProfile::AddTroopCards(int troopId, int numOfCard) {
    if (ArmyDefine* a = GetArmyDefineById(troopId)) {
        // Added as double, because the int sum could overflow; TruncToInt then clamps, so
        // 2147483647 cards plus 10 stay 2147483647.
        a->NumOfCards = TruncToInt(static_cast<double>(a->NumOfCards) + numOfCard);
        return;
    }
    // The first cards of a troop create its entry at level 0, which UnlockTroop later raises to 1.
    mListArmies.emplace_back(troopId, 0, numOfCard);
}

void ArmyProfile::LevelUpTroop(int troopId) {
    for (auto it = mListArmies.rbegin(); it != mListArmies.rend(); ++it) {
        if (it->ArmyId != troopId) continue;
        const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(troopId);
        // The table sets the top level: level 3 becomes 4 only if the troop has an entry for level
        // 4, otherwise the call changes nothing.
        if (cfg && cfg->GetConfigBylevel(it->ArmyLevel + 1)) ++it->ArmyLevel;
        return;
    }
}

void ArmyProfile::UnlockForm(int id) { mListForm.emplace_back(id, 1); }

void ArmyProfile::LevelUpForm(int id) {
    for (auto it = mListForm.rbegin(); it != mListForm.rend(); ++it) {
        if (it->FormId != id) continue;
        const FormConfig* cfg = ArmyConfig::Instance().GetFormConfigById(id);
        if (cfg && cfg->GetAttributeByLevel(it->FormLevel + 1)) ++it->FormLevel;
        return;
    }
}

FormDefine* ArmyProfile::GetFormDefineById(int id) {
    for (auto& f : mListForm) {
        if (f.FormId == id) return &f;
    }
    return nullptr;
}

const FormDefine* ArmyProfile::GetFormDefineById(int id) const { return const_cast<ArmyProfile*>(this)->GetFormDefineById(id); }

void ArmyProfile::UpGradePortal(int id, int level, float speed, int cost) {
    for (auto& p : mListPortal) {
        if (p.mID != id) continue;
        p.mLevel = level;
        p.mSpeed = speed;
        p.unlockCost = cost;
        return;
    }
}

void ArmyProfile::InitArmyData(std::string_view jData) { InitArmyData(ConfigNode::Parse(jData, "ArmyProfile")); }

void ArmyProfile::InitArmyData(const ConfigNode& army) {
    // The portals come from the profile resource, not from the object passed in.
    InitPortalData();
    mSelectedFormId = army["selectedFormID"].Int();
    for (const ConfigNode& a : army["armies"].Items()) {
        mListArmies.emplace_back(a["troopId"].Int(), a["troopLevel"].Int(), a["numOfCards"].Int());
    }
}

void ArmyProfile::InitPortalData(std::string_view /*dataOld*/) {
    // The old list is set aside because its bought values are merged in below and the catch block
    // may need it whole. A portal saved at level 3 that the resource lists at level 1 comes out at
    // level 3, but with the resource's levelUnlock; a saved portal the resource no longer lists is
    // dropped.
    const std::vector<PortalDef> saved = std::move(mListPortal);
    mListPortal.clear();
    const std::string file = std::string(GlobalDefine::PLAYER_PROFILE_FILE) + ".json";
    try {
        const ConfigNode root = ConfigNode::Parse(engine::resources::text(GlobalDefine::PLAYER_PROFILE_FILE), file);
        for (const ConfigNode& p : root["ArmyProfile"]["portals"].Items()) {
            PortalDef def(p["id"].Int(), p["level"].Int(), p["levelUnlock"].Int(), p["speed"].Float(), p["unlockCost"].Int());
            for (const PortalDef& old : saved) {
                if (old.mID != def.mID) continue;
                def.mLevel = old.mLevel;
                def.mSpeed = old.mSpeed;
                def.unlockCost = old.unlockCost;
                break;
            }
            mListPortal.push_back(def);
        }
    } catch (const std::exception& e) {
        // Without the resource the saved portals are all we know; keep them rather than none.
        engine::log::error("portals: ", e.what());
        mListPortal = saved;
    }
}

void ArmyProfile::InitFormData(std::string_view data) {
    // A syntax error is thrown to the caller here, unlike in InitPortalData.
    const ConfigNode root = ConfigNode::Parse(data, "Forms");
    for (const ConfigNode& f : root["Forms"].Items()) mListForm.emplace_back(f["formId"].Int(), f["formLevel"].Int());
}
