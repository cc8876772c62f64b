#pragma once
// The player's troops, formations and portals.
#include <string_view>
#include <vector>

#include "engine/io/Serializer.h"
#include "game/data/ArmyDefine.h"
#include "game/data/ConfigJson.h"
#include "game/data/FormDefine.h"
#include "game/data/PortalDef.h"

class ArmyProfile {
public:
    std::vector<ArmyDefine>& GetListArmies() { return mListArmies; }
    const std::vector<ArmyDefine>& GetListArmies() const { return mListArmies; }
    std::vector<PortalDef>& GetListPortal() { return mListPortal; }
    const std::vector<PortalDef>& GetListPortal() const { return mListPortal; }
    std::vector<FormDefine>& GetListForm() { return mListForm; }
    const std::vector<FormDefine>& GetListForm() const { return mListForm; }

    ArmyDefine* GetArmyDefineById(int id);
    const ArmyDefine* GetArmyDefineById(int id) const;
    void UnlockTroop(int id);
    void AddTroopCards(int troopId, int numOfCard);
    void LevelUpTroop(int troopId);

    void UnlockForm(int id);
    void LevelUpForm(int id);
    FormDefine* GetFormDefineById(int id);
    const FormDefine* GetFormDefineById(int id) const;
    void SetSelectedForm(int formId) { mSelectedFormId = formId; }
    int GetSelectedFormId() const { return mSelectedFormId; }

    void UpGradePortal(int id, int level, float speed, int cost);

    // The "ArmyProfile" object of the initial profile resource: portals, selected formation, troops
    // (appended; existing lists are kept).
    void InitArmyData(std::string_view jData);
    void InitArmyData(const ConfigNode& army);
    // Rebuilds the portal list from the initial profile resource, which decides which portals exist
    // and when they open. A portal already in the list keeps its bought level, speed and price, so
    // an upgrade paid for survives the next load. The argument is not used.
    void InitPortalData(std::string_view dataOld = {});
    // Appends one formation per element of "Forms" ("formId", "formLevel").
    void InitFormData(std::string_view data);

private:
    std::vector<ArmyDefine> mListArmies;
    std::vector<FormDefine> mListForm;
    std::vector<PortalDef> mListPortal;
    int mSelectedFormId = 0;

public:
    PL_SERIALIZE(ArmyProfile, mListArmies, mListForm, mListPortal, mSelectedFormId)
};
