#pragma once
// An element with its instruction, kept for a data-driven tutorial; the tutorial logic reads its
// texts from TutMng's own table.
#include "engine/core/Entity.h"

#include <string>

struct TutorialStep {
    engine::Ref<engine::Entity> mUI;
    std::string Text;
};
