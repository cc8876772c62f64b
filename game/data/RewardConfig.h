#pragma once
#include <utility>
#include <vector>

// A stage's victory reward: base amounts by item id, in the order the ids first appear.
class RewardConfig {
public:
    // A repeated id keeps its first place and takes the later quantity.
    void Set(int itemId, int quantity);
    // 0 for an item the reward does not hold.
    int GetBase(int itemId) const;
    const std::vector<std::pair<int, int>>& GetRewards() const { return mRewards; }

    // What the player is shown and paid: coins at 5.5 per unit truncated toward zero, every other
    // item at its base amount.
    static int ShownAmount(int itemId, int baseAmount);

private:
    std::vector<std::pair<int, int>> mRewards;
};
