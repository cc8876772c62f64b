#pragma once
// The first opening's tutorial on the main map: the first time the map shows, it points at the
// PLAY button and then at the stage popup's FIGHT button, so a new player goes straight into a
// battle; the preference "FirstOpen" then holds 1 and the map opens the idle chest by itself on
// later visits.
#include "engine/core/Engine.h"

class TutMng;

struct FirstOpenTutorial {
    static constexpr const char* OBJECT_NAME = "FirstOpenTutorial";
    // Over the map page and its panels, inside `canvas`.
    static TutMng* Build(engine::Engine& e, engine::Transform* canvas, engine::Entity* playButton, engine::Entity* fightButton);
};
