/*
 * Reads the Infinity tables from JSON over the defaults of a fresh InfinityConfig. Parse walks the
 * sections in turn, and the field helpers leave a default alone when its key is absent. Faults are
 * raised on the JSON value concerned; depending on the document's mode they throw or are
 * collected, so the code after a fault call must also cope with going on. A few limits are values
 * read just before, which fixes the order of those reads.
 */
#include "game/infinity/InfinityConfig.h"

#include <set>
#include <sstream>

#include "engine/io/Resources.h"
#include "game/data/eITEM_ID.h"

namespace {
using engine::json::Value;

// A whole number read over its default and kept within min .. max.
void Int(const Value& parent, std::string_view key, int& out, int min, int max = std::numeric_limits<int>::max()) {
    // An absent key is no fault and keeps the default. When a fault is collected instead of
    // thrown, the number out of range is dropped here and the default stays.
    const Value v = parent[key];
    if (!v.present()) return;
    const int n = v.as_int(out);
    if (n < min || n > max) {
        v.fault("must be from " + std::to_string(min) + (max == std::numeric_limits<int>::max() ? " on" : " to " + std::to_string(max)));
        return;
    }
    out = n;
}

// Reads a decimal with a lower limit only. T follows from the field, so the limit must be written
// in the same type: 0.f for a float, 0.0 for a double.
template <class T>
void Number(const Value& parent, std::string_view key, T& out, T min) {
    const Value v = parent[key];
    if (!v.present()) return;
    const T f = static_cast<T>(v.as_double(out));
    // Written as a negated >= so that NaN, which fails the comparison, is refused too.
    if (!(f >= min)) {
        // A stream prints the limit briefly, 0.01 as "0.01", where std::to_string would give
        // "0.010000".
        std::ostringstream s;
        s << min;
        v.fault("must be " + s.str() + " or more");
        return;
    }
    out = f;
}

// Keeps the ids in file order. A missing list comes back empty without a fault, which is why both
// callers test for empty again.
std::vector<int> Troops(const Value& v) {
    std::vector<int> out;
    for (const Value& t : v.items()) out.push_back(t.as_int());
    if (out.empty() && v.present()) v.fault("needs at least one troop id");
    return out;
}

// Builds the bands aside and replaces the old ones only when the last reaches 100, so that every
// draw up to 100 finds a band. Limits must rise strictly: 40, 70, 90, 100 passes, while 40, 40
// faults at the second. An empty list leaves last at 0 and is refused as well.
void Kinds(const Value& parent, std::string_view key, std::vector<InfinityConfig::KindBand>& out) {
    const Value list = parent[key];
    if (!list.present()) return;
    std::vector<InfinityConfig::KindBand> bands;
    int last = 0;
    for (const Value& b : list.items()) {
        InfinityConfig::KindBand band;
        band.upTo = b["up_to"].as_int();
        if (band.upTo <= last || band.upTo > 100) b["up_to"].fault("bands rise from 1 to 100");
        last = band.upTo;
        band.troops = Troops(b["troops"]);
        if (band.troops.empty()) b["troops"].fault("needs at least one troop id");
        bands.push_back(std::move(band));
    }
    if (last != 100) {
        list.fault("the last band must reach 100");
        return;
    }
    out = std::move(bands);
}

// Entries go by position, one for each chest type, so the count must match the array exactly; with
// another count none of the defaults is touched.
template <std::size_t N>
void Factors(const Value& parent, std::string_view key, std::array<double, N>& out) {
    const Value v = parent[key];
    if (!v.present()) return;
    if (v.size() != N) {
        v.fault("needs " + std::to_string(N) + " values");
        return;
    }
    for (std::size_t i = 0; i < N; ++i) {
        const double f = v.at(i).as_double();
        if (!(f > 0.0)) v.at(i).fault("must be above 0");
        out[i] = f;
    }
}
}  // namespace

// The ".json" goes only into the file name that faults report; the resource itself is asked for
// without it. No mode is passed, so Parse's default applies and a fault throws.
InfinityConfig InfinityConfig::Load(std::string_view resource) {
    return Parse(engine::resources::text(resource), std::string(resource) + ".json");
}

InfinityConfig InfinityConfig::Parse(std::string_view text, const std::string& file, engine::json::OnWrongType mode,
                                     std::vector<engine::ContentError>* faults) {
    const engine::json::Document doc = engine::json::Document::parse(text, file, mode);
    const Value root = doc.root();
    InfinityConfig c;

    // Sections are not tested for presence, only the keys inside them: a missing section is relied
    // on to give missing keys, which keep their defaults.
    const Value enemy = root["enemy"];
    if (const Value ranks = enemy["rank_lists"]; ranks.present()) {
        if (ranks.size() != 3) {
            ranks.fault("needs three lists, ranks 1 to 3");
        } else {
            for (std::size_t r = 0; r < 3; ++r) {
                std::vector<int> ids = Troops(ranks.at(r));
                if (ids.empty()) ranks.at(r).fault("needs at least one troop id");
                c.rankLists[r] = std::move(ids);
            }
        }
    }
    Int(enemy, "rank_cycle", c.rankCycle, 1);
    if (const Value bands = enemy["rank_chances"]; bands.present()) {
        std::vector<RankBand> out;
        // Starts at -1 so that a first band ending at 0 still counts as rising.
        int last = -1;
        for (const Value& b : bands.items()) {
            RankBand band;
            // Without "up_to" a band reaches the largest int. No later band can rise above that,
            // so only the last one may leave it out.
            band.upTo = b["up_to"].as_int(std::numeric_limits<int>::max());
            band.rank2 = b["rank2"].as_int();
            band.rank3 = b["rank3"].as_int();
            if (band.upTo <= last) b["up_to"].fault("bands rise through the cycle");
            if (band.rank2 < 0 || band.rank3 < 0 || band.rank2 + band.rank3 > 100)
                b.fault("the two chances are percentages adding up to 100 at most");
            last = band.upTo;
            out.push_back(band);
        }
        if (out.empty()) {
            bands.fault("needs at least one band");
        } else {
            // The last band covers the rest of the cycle, whatever it says.
            out.back().upTo = std::numeric_limits<int>::max();
            c.rankBands = std::move(out);
        }
    }
    if (const Value rates = enemy["coin_rates"]; rates.present()) {
        if (rates.size() != 3) rates.fault("needs three rates, ranks 1 to 3");
        // Both limits are needed: a collected size fault does not stop the loop, and a list of two
        // rates then fills ranks 1 and 2 and leaves rank 3 at its default.
        for (std::size_t r = 0; r < 3 && r < rates.size(); ++r) {
            c.coinRates[r] = rates.at(r).as_int();
            if (c.coinRates[r] < 0) rates.at(r).fault("must be 0 or more");
        }
    }
    Int(enemy, "level_coins", c.levelCoins, 0);
    // The rules divide the level by this, so its minimum is 1, as for the other "every" values and
    // the surplus divisor; a 0 would mean dividing by zero.
    Int(enemy, "troop_level_every", c.enemyLevelEvery, 1);
    Int(enemy, "max_troop_level", c.maxTroopLevel, 1);
    Int(enemy, "first_base", c.firstBase, 1);
    Int(enemy, "next_base", c.nextBase, 0);
    Int(enemy, "count_every", c.countEvery, 1);
    Int(enemy, "surplus_from", c.surplusFrom, 0);
    Int(enemy, "surplus_divisor", c.surplusDivisor, 1);
    // Growth ranges are checked one by one, not against each other, so they may overlap or leave
    // gaps. A missing "to" means no upper end, and an empty list removes all the default ranges.
    if (const Value growth = enemy["growth"]; growth.present()) {
        std::vector<Growth> out;
        for (const Value& g : growth.items()) {
            Growth band;
            band.from = g["from"].as_int();
            band.to = g["to"].as_int(std::numeric_limits<int>::max());
            band.factor = g["factor"].as_double(1.0);
            if (band.to < band.from) g["to"].fault("must not lie before \"from\"");
            if (!(band.factor > 0.0)) g["factor"].fault("must be above 0");
            out.push_back(band);
        }
        c.growth = std::move(out);
    }
    Int(enemy, "milestone_every", c.milestoneEvery, 1);
    Number(enemy, "milestone_factor", c.milestoneFactor, 0.0);
    Int(enemy, "two_wave_draws", c.twoWaveDraws, 1);
    Number(enemy, "spawn_interval", c.spawnInterval, 0.f);
    Number(enemy, "wave_pause", c.wavePause, 0.f);

    const Value rewards = root["rewards"];
    Int(rewards, "gem_star_step", c.gemStarStep, 1);
    // The limit above 0 keeps the gem formula from dividing by zero.
    Number(rewards, "gem_divisor", c.gemDivisor, 0.01);
    const Value chest = rewards["chest"];
    Int(chest, "chance", c.chestChance, 0, 100);
    Int(chest, "normal_up_to", c.chestNormalUpTo, 0, 100);
    // The lower limit is the normal chest's value, so that one must be read first. With 60 there,
    // 60 to 100 is accepted: at 60 no draw is left for a rare chest, at 100 none for an epic one.
    Int(chest, "rare_up_to", c.chestRareUpTo, c.chestNormalUpTo, 100);
    Int(chest, "coins_per_level", c.chestCoinsPerLevel, 0);
    Int(chest, "coins_spread", c.chestCoinsSpread, 1);
    Int(chest, "coins_factor", c.chestCoinsFactor, 0);
    Int(chest, "cash_per_level", c.chestCashPerLevel, 0);
    Int(chest, "cash_spread", c.chestCashSpread, 1);
    Number(chest, "cash_factor", c.chestCashFactor, 0.0);
    Factors(chest, "coins_by_type", c.chestCoinsByType);
    Factors(chest, "cash_by_type", c.chestCashByType);
    Number(chest, "menu_delay", c.chestMenuDelay, 0.f);
    Number(chest, "height", c.chestHeight, 0.f);

    const Value roster = root["roster"];
    if (const Value base = roster["base_troops"]; base.present()) {
        if (base.size() != c.baseTroops.size()) base.fault("needs one count for each of the five base troops");
        for (std::size_t i = 0; i < c.baseTroops.size() && i < base.size(); ++i) {
            c.baseTroops[i] = base.at(i).as_int();
            if (c.baseTroops[i] < 1) base.at(i).fault("must be 1 or more");
        }
    }
    Int(roster, "other_base_troops", c.otherBaseTroops, 1);
    const Value roll = roster["roll"];
    Int(roll, "count_every", c.rollCountEvery, 1);
    Int(roll, "count_base", c.rollCountBase, 1);
    Int(roll, "count_cap", c.rollCountCap, 1);
    Int(roll, "min", c.rollMin, 1);
    // Must follow "min", whose value is the lower limit here: a min of 5 refuses a max of 4, which
    // would turn the clamp range upside down.
    Int(roll, "max", c.rollMax, c.rollMin);
    Int(roll, "level_every", c.rollLevelEvery, 1);
    Int(roll, "level_cap", c.rollLevelCap, 1);
    Kinds(roll, "kinds", c.rollKinds);
    Int(roll, "free", c.freeRolls, 0);
    Int(roll, "reroll_cost", c.rerollCost, 0);
    Int(roll, "reroll_item", c.rerollItem, 0, ITEM_COUNT - 1);
    Number(roster, "form_up_delay", c.formUpDelay, 0.f);

    const Value re = roster["reinforcements"];
    Int(re, "from_level", c.reinforceFromLevel, 1);
    Int(re, "skip_above", c.reinforceSkipAbove, 0, 100);
    Int(re, "skip_army_above", c.reinforceSkipArmyAbove, 0);
    Int(re, "count_every", c.reinforceCountEvery, 1);
    // The draw for the count starts at 3, so a lower cap would cut even the smallest draw. Since
    // the count is doubled, at least 6 troops come.
    Int(re, "count_cap", c.reinforceCountCap, 3);
    Int(re, "level_every", c.reinforceLevelEvery, 1);
    Int(re, "level_cap", c.reinforceLevelCap, 1);
    Kinds(re, "kinds", c.reinforceKinds);
    Number(re, "delay", c.reinforceDelay, 0.f);

    const Value slider = root["slider"];
    Int(slider, "tap_points", c.tapPoints, 0, 100);
    Int(slider, "drain_seconds", c.drainSeconds, 1);

    if (const Value shop = root["shop"]; shop.present()) {
        std::vector<ShopItem> items;
        for (const Value& s : shop.items()) {
            // The braces fill ShopItem in its declared order: cost, value, item. Reordering that
            // struct would silently swap these numbers.
            ShopItem item{s["cost"].as_int(), s["value"].as_int(), s["item"].as_int()};
            if (item.cost < 1) s["cost"].fault("an item costs at least 1 Infinity gem");
            if (item.value < 1) s["value"].fault("an item brings at least 1");
            // Infinity gems are what the shop is paid in, so they cannot be among its goods.
            if (item.item < 0 || item.item >= ITEM_COUNT || item.item == ITEM_INFINITY_GEM)
                s["item"].fault("item " + std::to_string(item.item) + " is not something the shop can sell");
            items.push_back(item);
        }
        c.shop = std::move(items);
    }
    // Reached with faults only when they are collected; in Throw mode the first one has already
    // left Parse.
    if (faults) *faults = doc.faults();
    return c;
}

// The set drops repeats and sorts the ids. With the default tables, 0 to 4 appear once although
// both kinds lists name them, followed by 100 to 104, 200 to 203 and 300 to 303.
std::vector<int> InfinityConfig::TroopIds() const {
    std::set<int> ids;
    for (const auto& list : rankLists) ids.insert(list.begin(), list.end());
    for (const auto* kinds : {&rollKinds, &reinforceKinds})
        for (const KindBand& b : *kinds) ids.insert(b.troops.begin(), b.troops.end());
    return {ids.begin(), ids.end()};
}
