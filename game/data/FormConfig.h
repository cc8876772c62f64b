#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConfigJson.h"
#include "game/data/FormAttribute.h"

// One formation: texts and the bonuses of each level (index 0 = level 1).
class FormConfig {
public:
    // Parses one element of "Forms" and appends its levels in array order.
    void Init(std::string_view data);
    void Init(const ConfigNode& form);

    // nullptr when the formation has no such level.
    const FormAttribute* GetAttributeByLevel(int level) const;
    int GetLevelCount() const { return static_cast<int>(mListLevel.size()); }

    const std::string& GetName() const { return mNane; }
    const std::string& GetDesc() const { return mDesc; }
    int GetId() const { return mId; }

private:
    int mId = -1;
    std::string mNane = "unKnow";
    std::string mDesc;
    std::vector<FormAttribute> mListLevel;
};
