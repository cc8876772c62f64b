#pragma once
// The new-skill popup shown once after stage 4 ("MainUI"/"SkillUnlock"): its OK button closes it
// and lets the battle end.
#include "engine/core/Behaviour.h"

class NewSkillUnlockedCtrl : public engine::Behaviour {
public:
    void OnOKClick();
};
