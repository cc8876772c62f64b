#pragma once
// Everything a run of the game keeps beyond one scene: the profile, the tables, the services and
// the meta features, in one object with one lifetime. The window, each headless battle and each
// test make their own; while it lives it is the current one (the floors' Instance() accessors read
// it), and when it goes the previous one is current again. It also wires the data's events to
// their listeners on the floors above, so the data never includes them.
#include <memory>

#include "game/data/DataContext.h"
#include "game/features/FeatureContext.h"
#include "game/services/ServiceContext.h"

#include "game/services/AppServices.h"

class GameContext {
public:
    // `appServices` stands in for the outside services (tests); the local ones when empty.
    explicit GameContext(std::unique_ptr<AppServices> appServices = nullptr);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    DataContext& Data() { return mData; }
    ServiceContext& Services() { return mServices; }
    FeatureContext& Features() { return mFeatures; }

private:
    // Declaration order is the order of making; they go in reverse.
    DataContext mData;
    ServiceContext mServices;
    FeatureContext mFeatures;
};
