#pragma once
// The energy upgrade panel of the castle-defence map: coins buy a higher starting energy and a
// faster base fill, one level at a time, each level priced at 50 coins times the level it is bought
// from. Both levels live in the preference store and index the two lists below.
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class EnergyMenuCtrl : public engine::Behaviour {
public:
    static constexpr int PRICE_PER_LEVEL = 50;

    engine::Ref<engine::ui::Text> mEnInitValueTxt, mEnSpdTxt;
    // Each button's price label is the second child of its first child.
    engine::Ref<engine::ui::Button> mInitBtn, mSpdBtn;
    // Scene data: starting energy and fill rate by level (index 0 is below the first level).
    std::vector<int> mListInitValue{30, 50, 70, 90, 110, 130, 150, 180, 210, 250};
    std::vector<float> mListSpdValue{3.f, 4.f, 4.5f, 5.f, 5.5f, 6.f, 6.5f, 7.f, 7.5f, 8.f};
    int mCurrentInitLvl = 1;
    int mCurrentSpdLvl = 1;

    void OnEnter();
    void OnExit();
    void OnUpdateInit();
    void OnUpdateSpd();

    static int Price(int level) { return level * PRICE_PER_LEVEL; }
    // The saved levels, kept inside their lists (a damaged key never indexes past them).
    int SavedInitLvl() const;
    int SavedSpdLvl() const;
    int InitValue(int level) const;
    float SpdValue(int level) const;
    bool InitAtTop() const { return static_cast<int>(mListInitValue.size()) <= mCurrentInitLvl + 1; }
    bool SpdAtTop() const { return static_cast<int>(mListSpdValue.size()) <= mCurrentSpdLvl + 1; }

    // The coins changed (the mode's coin display follows).
    engine::Event<> coinsChanged;

protected:
    void on_start() override;

private:
    void ReadLevels();
    void Buy(bool init);
    void ShowPrices();
    static void SetPriceLabel(engine::ui::Button* btn, int price);
};
