/*
 * Checks that a scene catalogue refuses a name it already holds, that its start scene is the first
 * one added until another is set, and that scenes installed in an engine can be loaded by name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"

TEST(SceneCatalogueTest, ANameAddedTwiceIsRefusedAndNamed) {
    engine::SceneCatalogue scenes;
    scenes.add("Main", [](engine::Engine&) {});
    try {
        scenes.add("Main", [](engine::Engine&) {});
        FAIL() << "the second \"Main\" was taken";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Main\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(scenes.entries().size(), 1u);
}

TEST(SceneCatalogueTest, InstalledScenesBuildOnLoadAndTheFirstIsTheStart) {
    engine::SceneCatalogue scenes;
    int built = 0;
    scenes.add("First", [&](engine::Engine&) { ++built; });
    scenes.add("Second", [](engine::Engine&) {});
    EXPECT_EQ(scenes.start(), "First");
    scenes.set_start("Second");
    EXPECT_EQ(scenes.start(), "Second");

    engine::Engine e;
    scenes.install(e);
    e.scenes().load("First");
    // A count of one after both install and load shows that the builder did not run twice.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(e.scenes().active_scene(), "First");
}
