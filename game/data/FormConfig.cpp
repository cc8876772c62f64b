/*
 * Fills a formation from its JSON node and hands out the bonuses of a level by its number, counted
 * from 1.
 */
#include "game/data/FormConfig.h"

void FormConfig::Init(std::string_view data) { Init(ConfigNode::Parse(data, "formation")); }

void FormConfig::Init(const ConfigNode& form) {
    mId = form["ID"].Int();
    mNane = form["name"].String(mNane);
    mDesc = form["Desc"].String();
    for (const ConfigNode& l : form["leve"].Items()) {
        mListLevel.emplace_back(l["cost"].Int(), l["atk"].Int(), l["def"].Int(), l["atk_spd"].Int(), l["atk_range"].Float());
    }
}

const FormAttribute* FormConfig::GetAttributeByLevel(int level) const {
    // Level 1 reads index 0; with three levels, 0 and 4 both give nullptr.
    if (level < 1 || level - 1 >= static_cast<int>(mListLevel.size())) return nullptr;
    return &mListLevel[static_cast<std::size_t>(level - 1)];
}
