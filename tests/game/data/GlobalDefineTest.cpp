/*
 * Pins down the lookup and encoding helpers of GlobalDefine: icon paths by id, Base64 in both
 * directions, and the table of preference keys with their defaults.
 */
#include <gtest/gtest.h>

#include "game/data/GlobalDefine.h"

namespace {

// Boss ids 0 and 1 share a portrait; ids just outside the range, 6 and -1, give an empty path.
TEST(GlobalDefineTest, BossPortraitsAndItemIcons) {
    EXPECT_EQ(GlobalDefine::GetSpriteFromBossID(0), GlobalDefine::GetSpriteFromBossID(1));
    EXPECT_EQ(GlobalDefine::GetSpriteFromBossID(5), "Charactors/Orcs/Icon/Orc_DrakeFly");
    EXPECT_EQ(GlobalDefine::GetSpriteFromBossID(6), "");
    EXPECT_EQ(GlobalDefine::GetSpriteFromBossID(-1), "");
    EXPECT_EQ(GlobalDefine::GetIconPathByID(ITEM_BOOK), "UI/ItemsIcon/icon_book");
    EXPECT_EQ(GlobalDefine::GetIconPathByID(ITEM_CASH), "UI/ItemsIcon/icon_gem");
    EXPECT_EQ(GlobalDefine::GetIconPathByID(ITEM_CARD_TROOP_MAGE), "UI/ItemsIcon/icon_gold");
}

TEST(GlobalDefineTest, Base64RoundTripsAnyTextAndRejectsNonBase64) {
    // Lengths 0 to 3 cover each padding case: "a" needs two '=', "ab" one, "abc" none. The last
    // sample adds multi-byte characters.
    for (const std::string s : {"", "a", "ab", "abc", "{\"mArmy\":{}}", "Kriegsbär — 戦士 ✓"}) {
        const std::string enc = GlobalDefine::Base64Encode(s);
        EXPECT_EQ(enc.find('\n'), std::string::npos);
        EXPECT_EQ(GlobalDefine::Base64Decode(enc), s);
    }
    EXPECT_EQ(GlobalDefine::Base64Encode("ab"), "YWI=");
    // Rejected in turn: a character outside the alphabet, a length that is no multiple of four,
    // and padding in the middle, where the Try variant returns nullopt instead of throwing.
    EXPECT_THROW(GlobalDefine::Base64Decode("Y*I="), Base64Error);
    EXPECT_THROW(GlobalDefine::Base64Decode("YWI"), Base64Error);
    EXPECT_FALSE(GlobalDefine::TryBase64Decode("Y=WI").has_value());
}

TEST(GlobalDefineTest, PreferenceTableKnowsEveryKeyAndItsDefault) {
    // Adding or removing a key means changing this count.
    EXPECT_EQ(GlobalDefine::PreferenceKeys().size(), 21u);
    EXPECT_EQ(GlobalDefine::PortalSaveKey(3), "PortalSave_3");
    EXPECT_EQ(GlobalDefine::FirstLvlKey(10), "FirsLvl_10");
    const PrefKeyDef* portal = GlobalDefine::FindPreferenceKey("PortalSave_3");
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->intDefault, 0);  // an unsaved portal starts with troop type 0
    EXPECT_EQ(GlobalDefine::FindPreferenceKey("PortalSave_"), nullptr);
    // A leading zero is refused, so portal 3 has a single spelling.
    EXPECT_EQ(GlobalDefine::FindPreferenceKey("PortalSave_03"), nullptr);
    // The stored spelling is "MusicVolum"; the lookup is exact, so "MusicVolume" below finds
    // nothing.
    EXPECT_EQ(GlobalDefine::FindPreferenceKey("MusicVolum")->floatDefault, 1.0f);
    EXPECT_EQ(GlobalDefine::FindPreferenceKey("LoginGPS")->intDefault, 1);
    EXPECT_EQ(GlobalDefine::FindPreferenceKey("IdleRewardTime")->stringDefault, "null");
    EXPECT_EQ(GlobalDefine::FindPreferenceKey("PlayerStage")->intDefault, 1);
    EXPECT_EQ(GlobalDefine::FindPreferenceKey("MusicVolume"), nullptr);
}

}  // namespace
